#include "shell/mainwindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimerEvent>

#include "controls/seenbyoperator.h"
#include "device/closing.h"
#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/editcycle.h"
#include "shell/connectflow.h"
#include "shell/formtoolbutton.h"
#include "shell/widgetdevice.h"

namespace {

// The spin box that holds the focus (itself or through its line edit).
QAbstractSpinBox* focusedSpinBox()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
            return box;
    return nullptr;
}

bool isEnterKey(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool takesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled()
        && seenByOperator(w);
}

} // namespace

CMainWindow::CMainWindow()
    : QMainWindow(nullptr)
{
    setupUi();
    qApp->installEventFilter(this);
    IDEVICE* device = g_pTop->device;
    device->setBusyWatch(this);
    busyChanged(busyHoldsInput(device->getUiBusy()));
    m_tickTimer = startTimer(kTickMs);
}

CMainWindow::~CMainWindow()
{
    qApp->removeEventFilter(this);
    g_pTop->device->setBusyWatch(nullptr);
    busyChanged(false);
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
    tick();
    setFixedSize(kWidth, g_pTop->device->getCurrentChannel() > 1 ? kShortHeight : kHeight);
}

void CMainWindow::tick()
{
    if (m_ticking)
        return;
    m_ticking = true;
    g_pTop->device->broadcastTimeOut();
    m_ticking = false;
}

void CMainWindow::serveTypedNumber(QAbstractSpinBox* box)
{
    // Served at once: the unit and every control have the number before
    // whatever the press, key or new focus does next acts on it.
    if (takeTypedNumber(box) && !isClosing())
        tick();
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (busyHoldsInput(g_pTop->device->getUiBusy()))
            return true;
        // A press anywhere ends a typed, unfinished value before it acts, as
        // a click on another control does by taking the focus: a drag on the
        // graph then comes after it, and wins. A press on the box itself
        // goes on typing (or steps from the typed number).
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            QAbstractSpinBox* box = focusedSpinBox();
            auto* pressed = static_cast<QWidget*>(watched);
            if (box && pressed != box && !box->isAncestorOf(pressed))
                serveTypedNumber(box);
        }
        break;
    // A press on a control that takes the focus moves it before the press
    // is delivered; Enter and Tab end the number in the box.
    case QEvent::FocusOut:
        if (auto* box = qobject_cast<QAbstractSpinBox*>(watched))
            serveTypedNumber(box);
        break;
    case QEvent::KeyPress:
        if (auto* box = qobject_cast<QAbstractSpinBox*>(watched); box && isEnterKey(event))
            serveTypedNumber(box);
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Input the window swallows must not look ignored: the busy cursor stands for
// the whole time, whichever operation holds the busy value.
void CMainWindow::busyChanged(bool holdsInput)
{
    if (holdsInput == m_busyCursor)
        return;
    m_busyCursor = holdsInput;
    if (holdsInput)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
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

bool CMainWindow::focusNextPrevChild(bool next)
{
    // The container keeps pages it never shows (clipped to a few pixels, or
    // with controls beyond their own area) visible and in the focus chain;
    // Qt would tab into them, and a table among them keeps Tab for itself.
    QWidget* from = focusWidget();
    if (!from)
        from = this;
    for (QWidget* w = from;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == from)
            return false;
        if (w->window() == this && takesTabFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void CMainWindow::on_widget_destroyed()
{
}

void CMainWindow::on_widget_destroyed(QObject*)
{
}
