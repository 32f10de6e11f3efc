#pragma once

#include "pages/page.h"
#include "shell/connectflow.h"

#include <QWidget>

namespace Ui {
class FormToolButton;
}

class CWidgetStatus;
class QPushButton;

// The strip of image buttons along the top of the main window: connect,
// device setup, program management, system setup, lock, about and help, and
// the status line that the link layer writes to. Also holds the little state
// that the connect flow and the first program-management press share.
class FormToolButton : public CPage, private IConnectHost
{
    Q_OBJECT

public:
    explicit FormToolButton(QWidget *parent = nullptr);
    ~FormToolButton() override;

    // The tick's work: the lock button's text, the connect button's style.
    void timeOut();

    // Connected style when `connected` is non-zero, not-connected otherwise.
    void restyleConnectButton(int connected);

    CWidgetStatus *statusLine() const;
    QPushButton *connectButton() const;
    CConnectFlow *connectFlow() const { return m_flow; }

    // kProgramInfoDue after a connect press: the next program-management
    // press reads the program information; kProgramInfoDone once it did (or
    // was pressed offline).
    static constexpr int kProgramInfoDue = 15;
    static constexpr int kProgramInfoDone = 112;
    int programInfoState = 0;
    // The last language value the tick saw.
    quint8 languageCache = 1;
    // 100 once the program page reported a damaged program image; the
    // connect flow takes 50 or more as damage seen during the press.
    quint8 imageBad = 0;

    // A damaged program image is one reported with imageBad of 50 or more.
    static constexpr quint8 kImageBadFrom = 50;

private slots:
    void on_btnConnect_clicked(bool checked);
    void on_btnlanguage_clicked();
    void on_btnConnect_clicked();
    void on_btnsystemsetup_clicked();
    void on_btnabout_clicked();
    void on_btnlock_clicked();
    void on_btnDevice_clicked();
    void on_btnFile_clicked();
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the connect flow drives here.
    void setConnectEnabled(bool enabled) override;
    void showConnected(bool connected) override;
    void pressStarted() override;
    bool imageDamaged() const override;
    QWidget *messageParent() override;

    Ui::FormToolButton *ui = nullptr;
    CConnectFlow *m_flow = nullptr;
};
