#pragma once

#include <QObject>
#include <QString>

class QProgressDialog;
class QWidget;
class IDEVICE;

// The progress dialog of the tool bar's long reads: no parent, no cancel
// button, window-modal, a title-less tool-tip window, range 0 to 100; the
// main window is activated again when it hides.
void setUpOnlineProgress(QProgressDialog &dialog, bool chinese);

// What the connect flow drives on the tool bar that starts it.
class IConnectHost
{
public:
    virtual ~IConnectHost() = default;

    // The connect button: off for the whole press.
    virtual void setConnectEnabled(bool enabled) = 0;
    // The button's connected look when true, its not-connected look otherwise.
    virtual void showConnected(bool connected) = 0;
    // A press begins: forget a damaged program image and read the program
    // information at the next program-management press.
    virtual void pressStarted() = 0;
    // Whether a damaged program image was reported since the press began.
    virtual bool imageDamaged() const = 0;
    // Parent of the flow's message boxes.
    virtual QWidget *messageParent() = 0;
};

// What the connect button does: find the unit, log on, check the product,
// read the setup block, both code tables and program 0; or log off when the
// link is up. Runs on the GUI thread inside the button's slot and waits with
// delayMs, learning of each arrived block through the facade's reply
// handshake. Once the program is closing (isClosing) the press asks for
// nothing more, shows no message and leaves the unit logged off.
class CConnectFlow : public QObject
{
    Q_OBJECT

public:
    // Times the log-on retries opening the main port before giving up: the
    // port may have vanished between the search and the log-on.
    static constexpr int kOpenRetries = 20;
    // Longest a log-off waits for the engine to send the disconnect.
    static constexpr int kIdleWaitMs = 1500;
    // The only product code this editor accepts in the log-on reply.
    static constexpr int kProductCode = 10;
    // Fixed wait for each block after its request.
    static constexpr int kBlockWaitMs = 200;
    // Busy value for the whole press: the main window drops mouse input, so
    // no other button acts while the flow waits with events running.
    static constexpr int kBusy = 100;

    CConnectFlow(IConnectHost *host, QObject *parent);

    // One press of the connect button.
    void run();

    // True while a press runs.
    bool isRunning() const { return m_running; }

signals:
    // Every value given to the progress dialog, in order.
    void progressChanged(int value);

private:
    enum class Message { NoPort, NoDevice, WrongProduct, DamagedImage };
    enum class End { Plain, WrongProduct, NoReply };

    IDEVICE *device() const;
    bool chinese() const;
    QString text(const char *zh, const char *en) const;
    void buildProgress();
    void setProgress(int value);
    void setLabel(bool searching);
    void discardProgress();
    void restoreCursor();
    void showMessage(Message which);

    // Main port operations, each between exchanges of the main engine.
    void portSetNumber(int number);
    bool portOpen();
    bool portIsOpen();
    void portClose();

    // The steps of a press; returns at one of the ends or as soon as the
    // program is seen closing after a wait.
    void press();
    bool pause(int ms);
    bool waitForUnit();
    bool openMainPort();
    bool readBlock(quint8 reply, void (IDEVICE::*request)(), bool ask, int progress);

    void waitForLinkIdle();
    void logOff(bool clearLocks);
    void secondLogOff();
    void noPortEnd();
    void noDeviceEnd();
    void commonEnd(End how);
    void stoppedEnd();

    IConnectHost *m_host = nullptr;
    QProgressDialog *m_progress = nullptr;
    int m_foundPort = 0;
    bool m_cursorSet = false;
    bool m_running = false;
    // This press sent a log-on and no log-off since: the unit may count as
    // logged on.
    bool m_logOnSent = false;
};
