#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QTimerEvent>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "shell/connectflow.h"
#include "shell/formtoolbutton.h"
#include "shell/widgetdevice.h"

CMainWindow::CMainWindow()
    : QMainWindow(nullptr)
{
    setupUi();
    qApp->installEventFilter(this);
    m_tickTimer = startTimer(kTickMs);
}

CMainWindow::~CMainWindow()
{
    qApp->removeEventFilter(this);
    if (m_tickTimer)
        killTimer(m_tickTimer);
    // Tear the pages down while this object is still whole: the container's
    // destroyed() reaches the slots below.
    delete takeCentralWidget();
    centralwidget = nullptr;
    widget = nullptr;
}

void CMainWindow::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);

    auto makeAction = [this](const char* name) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    actionSearch = makeAction("actionSearch");
    actionSave = makeAction("actionSave");
    actionOpen = makeAction("actionOpen");
    actionExit = makeAction("actionExit");
    actionOpen_Device = makeAction("actionOpen_Device");

    centralwidget = new QWidget(this);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    widget = new CWidgetDevice(centralwidget);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, kWidth, 708);
    widget->setMinimumSize(kWidth, 708);
    widget->setMaximumSize(kWidth, 708);
    setCentralWidget(centralwidget);

    setWindowTitle(QCoreApplication::translate("MainWindow", "4通道专业级卡拉OK处理器"));
    actionSearch->setText(QCoreApplication::translate("MainWindow", "Search"));
    actionSave->setText(QCoreApplication::translate("MainWindow", "Save"));
    actionOpen->setText(QCoreApplication::translate("MainWindow", "Open"));
    actionExit->setText(QCoreApplication::translate("MainWindow", "Exit"));
    actionOpen_Device->setText(QCoreApplication::translate("MainWindow", "Add Device"));

    QMetaObject::connectSlotsByName(this);
}

void CMainWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_tickTimer) {
        QMainWindow::timerEvent(event);
        return;
    }
    IDEVICE* device = g_pTop->device;
    device->broadcastTimeOut();
    setFixedSize(kWidth, device->getCurrentChannel() > 1 ? kShortHeight : kHeight);
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (static_cast<unsigned>(g_pTop->device->getUiBusy()) > 2u)
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    // An operation that waits with events running may lie below this
    // handler: from here on it stops at its next step and its waits return
    // at once.
    setClosing(true);
    event->accept();

    // A running connect press logs off itself as it returns.
    FormToolButton* bar = widget ? widget->form().formtoolbutton : nullptr;
    if (!bar || !bar->connectFlow()->isRunning()) {
        IDEVICE* device = g_pTop->device;
        if (device->isOnline() > 0) {
            device->closeLink();
            // The disconnect goes out on the protocol worker: wait (bounded)
            // until the engine has sent it, so the unit is really logged off.
            g_pTop->waitLinkIdle(kLogOffWaitMs);
        }
    }
    emit closed();
}

void CMainWindow::showEvent(QShowEvent* event)
{
    setClosing(false);
    QMainWindow::showEvent(event);
}

void CMainWindow::on_widget_destroyed()
{
}

void CMainWindow::on_widget_destroyed(QObject*)
{
}
