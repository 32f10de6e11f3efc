#pragma once

#include <QObject>
#include <QString>

class FormToolButton;
class QProgressDialog;
class IDEVICE;

// The progress dialog of the tool bar's long reads: no parent, no cancel
// button, window-modal, a title-less tool-tip window, range 0 to 100.
void setUpOnlineProgress(QProgressDialog &dialog, bool chinese);

// What the connect button does: find the unit, log on, check the product,
// read the setup block, both code tables and program 0; or log off when the
// link is up. Runs on the GUI thread inside the button's slot and waits with
// delayMs, learning of arrived blocks through the facade's replyArrived.
class CConnectFlow : public QObject
{
    Q_OBJECT

public:
    // Times step 11 retries opening the main port before giving up: the port
    // may have vanished between the search and the log-on.
    static constexpr int kOpenRetries = 20;
    // Longest a log-off waits for the engine to send the disconnect.
    static constexpr int kIdleWaitMs = 1500;
    // The only product code this editor accepts in the log-on reply.
    static constexpr int kProductCode = 10;

    explicit CConnectFlow(FormToolButton *bar);

    // One press of the connect button.
    void run();

signals:
    // Every value given to the progress dialog, in order.
    void progressChanged(int value);

private:
    enum class Message { NoPort, NoDevice, WrongProduct, DamagedImage };
    enum class End { Plain, WrongProduct, NoReply };

    IDEVICE *device() const;
    bool chinese() const;
    void buildProgress();
    void setProgress(int value);
    void setLabel(bool searching);
    void discardProgress();
    void showMessage(Message which);

    // Main port operations, each between exchanges of the main engine.
    void portSetNumber(int number);
    bool portOpen();
    bool portIsOpen();
    void portClose();

    void waitForLinkIdle();
    void logOff(bool clearLocks);
    void secondLogOff();
    void noPortEnd();
    void noDeviceEnd();
    void commonEnd(End how);

    FormToolButton *m_bar = nullptr;
    QProgressDialog *m_progress = nullptr;
    int m_foundPort = 0;
    bool m_cursorSet = false;
};
