#pragma once

#include <QWidget>

#include "pages/page.h"

class CWidgetStatus;
class QAction;
class QMenu;
class QPushButton;

// A second panel of commands: connect, the output-channel and input-link
// buttons, the lock, program manager, channel copy, communication test and
// about dialogs, the user manual, and menus for program files and the device
// search. Every refresh re-derives the buttons' states from the model. Each
// dialog is built for one opening and destroyed when it closes, so the ones
// that follow the model stop following it then.
class CWidgetButtons : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetButtons(QWidget* parent = nullptr);
    ~CWidgetButtons() override;

    QAction* openAction() const { return m_actOpen; }
    QAction* saveAction() const { return m_actSave; }
    QAction* searchAction() const { return m_actSearch; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private slots:
    void on_btnConnect_clicked(bool checked);
    void on_btnLock_clicked();
    void on_btnProg_clicked();
    void on_btnChCopy_clicked();
    void on_btnInLink_clicked(bool checked);
    void on_btnOut1_clicked(bool checked);
    void on_btnOut2_clicked(bool checked);
    void on_btnOut3_clicked(bool checked);
    void on_btnOut4_clicked(bool checked);
    void on_btnOut5_clicked(bool checked);
    void on_btnOut6_clicked(bool checked);
    void on_btnHelp_clicked();
    void on_btnComm_clicked();
    void on_btnDeviceSetup_clicked();
    void on_btnProg_2_clicked();
    void on_btnSystemLock_clicked();
    void on_btnAbout_clicked();
    void openFile();
    void saveFile();
    void searchDevice();

private:
    void buildForm();
    void selectOutput();

    QMenu* m_fileMenu = nullptr;
    QMenu* m_deviceMenu = nullptr;
    QAction* m_actOpen = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actSearch = nullptr;
    QPushButton* btnConnect = nullptr;
    QPushButton* btnLock = nullptr;
    QPushButton* btnProg = nullptr;
    QPushButton* btnChCopy = nullptr;
    QPushButton* btnFile = nullptr;
    QPushButton* btnDevice = nullptr;
    QPushButton* btnInLink = nullptr;
    QPushButton* btnOut[6] = {};
    CWidgetStatus* widgetStatus = nullptr;
};
