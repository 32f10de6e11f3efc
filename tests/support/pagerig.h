#pragma once

// Test rig for one page against the real model: the facade behind g_pTop
// with a recording engine in place of the line, the model online, the tick
// driven by hand and keyboard focus given the way a focus-gated slot needs it.
//
//   PageRig rig;                              // after kdsp::prepareStartup()
//   FormSubVol page;  rig.show(&page);
//   QVERIFY(rig.focus(page.findChild<QSpinBox*>("spinBox_sub")));
//   spin->setValue(40);
//   rig.tick();
//   QCOMPARE(rig.takeSent(), QStringList{"72: 05 28"});   // "cmd: payload", hex

#include "remotefixtures.h"

#include "device/idevice.h"
#include "device/localdevice.h"
#include "device/remotedevice.h"
#include "device/topdevice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <thread>

// The child `name` of `parent`, as the operator finds a control on a page;
// a missing one ends the test run, since nothing after it could mean anything.
template<class W = QWidget>
W* requireChild(const QObject* parent, const char* name)
{
    W* w = parent->findChild<W*>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

class PageRig
{
public:
    PageRig()
    {
        m_remote = dynamic_cast<CRemoteDevice*>(g_pTop->device);
        Q_ASSERT(m_remote);
        m_remote->setProtocol(&m_engine);
        setOnline(true);
    }
    ~PageRig()
    {
        setOnline(false);
        m_remote->setProtocol(g_pTop->protocol);
    }
    PageRig(const PageRig&) = delete;
    PageRig& operator=(const PageRig&) = delete;

    IDEVICE* model() const { return g_pTop->device; }
    void setOnline(bool online) { m_remote->localDevice()->setOnline(online ? 1 : 0); }

    // One 50 ms tick, as the main window's timer gives it.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            model()->broadcastTimeOut();
    }

    // A refresh as the connect flow or a page raises it (GUI thread).
    void broadcast(int cmd, int arg1 = 0, int arg2 = 0) { model()->broadcastRefresh(cmd, arg1, arg2); }

    // A refresh as a reply raises it (protocol worker), then the events that
    // carry it to the pages.
    void broadcastFromWorker(int cmd, int arg1 = 0, int arg2 = 0)
    {
        std::thread worker([=] { g_pTop->device->broadcastRefresh(cmd, arg1, arg2); });
        worker.join();
        QCoreApplication::processEvents();
    }

    // Shows the page's window and makes it the active one.
    bool show(QWidget* page)
    {
        QWidget* window = page->window();
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // Gives `control` keyboard focus in an active window; true when it has it.
    bool focus(QWidget* control)
    {
        if (!control || !show(control))
            return false;
        control->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return control->hasFocus();
    }

    // Leaves no control with focus, as after a click on the bare window.
    void clearFocus()
    {
        if (QWidget* w = QApplication::focusWidget())
            w->clearFocus();
        QCoreApplication::processEvents();
    }

    // What the pages sent since the last take, one "cmd: payload" per
    // message in hex, e.g. "70: 03 28".
    QStringList takeSent()
    {
        QStringList out;
        for (const PostedMessage& m : m_engine.posted())
            out << QStringLiteral("%1: %2")
                       .arg(m.cmd, 2, 16, QLatin1Char('0'))
                       .arg(QString::fromLatin1(m.payload.toHex(' ')));
        m_engine.clear();
        return out;
    }

    RecordingProtocol& engine() { return m_engine; }

private:
    RecordingProtocol m_engine;
    CRemoteDevice* m_remote = nullptr;
};

// Sets a control through its own value, as the operator's edit does when
// `withFocus`, as the program does otherwise.
inline void setControl(PageRig& rig, QWidget* w, double value, bool withFocus)
{
    if (withFocus)
        QVERIFY2(rig.focus(w), qPrintable(w->objectName()));
    else
        rig.clearFocus();
    if (auto* slider = qobject_cast<QSlider*>(w))
        slider->setValue(int(value));
    else if (auto* box = qobject_cast<QDoubleSpinBox*>(w))
        box->setValue(value);
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(int(value));
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(int(value));
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->click();
}
