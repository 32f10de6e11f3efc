#pragma once

#include "device/idispwidget.h"

#include <QWidget>

namespace Ui {
class FormToolButton;
}

class CConnectFlow;
class CWidgetStatus;
class QPushButton;

// The strip of image buttons along the top of the main window: connect,
// device setup, program management, system setup, lock, about and help, and
// the status line that the link layer writes to. Also holds the little state
// that the connect flow and the first program-management press share.
class FormToolButton : public QWidget, public IDISPWIDGET
{
    Q_OBJECT

public:
    explicit FormToolButton(QWidget *parent = nullptr);
    ~FormToolButton() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

    // Connected style when `connected` is non-zero, not-connected otherwise.
    void restyleConnectButton(int connected);

    CWidgetStatus *statusLine() const;
    QPushButton *connectButton() const;
    CConnectFlow *connectFlow() const { return m_flow; }

    // 15 after a connect press: the next program-management press reads the
    // program information; 112 once it did (or was pressed offline).
    int programInfoState = 0;
    // The last language value the tick saw.
    quint8 languageCache = 1;
    // 100 once the program page reported a damaged program image; the
    // connect flow takes 50 or more as damage seen during the press.
    quint8 imageBad = 0;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

private slots:
    void on_btnConnect_clicked(bool checked);
    void on_btnlanguage_clicked();
    void on_btnConnect_clicked();
    void on_btnsystemsetup_clicked();
    void on_btnabout_clicked();
    void on_btnlock_clicked();
    void on_btnDevice_clicked();
    void on_btnFile_clicked();
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();

private:
    Ui::FormToolButton *ui = nullptr;
    CConnectFlow *m_flow = nullptr;
};
