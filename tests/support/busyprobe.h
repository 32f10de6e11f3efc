#pragma once

// Watches every event the program handles while the model's busy value holds
// mouse input off, which are the only moments the main window can swallow a
// click: the operator must see the busy cursor at each of them.
//
//   BusyProbe probe;                  // before the operation
//   QTest::mouseClick(button, Qt::LeftButton);
//   QVERIFY(probe.heldEvents > 0);    // the operation did hold input off
//   QCOMPARE(probe.unseenEvents, 0);  // and never without the cursor

#include "device/idevice.h"
#include "device/topdevice.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Whether the operator sees the program busy: an override cursor of a busy
// or wait shape.
inline bool busyCursorShown()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && (cursor->shape() == Qt::BusyCursor || cursor->shape() == Qt::WaitCursor);
}

class BusyProbe : public QObject
{
public:
    BusyProbe() { qApp->installEventFilter(this); }
    ~BusyProbe() override { qApp->removeEventFilter(this); }

    int heldEvents = 0;     // events handled while input was held off
    int unseenEvents = 0;   // of those, events without the busy cursor

    // Runs `act` once, from the event loop, as soon as input is held off.
    void whenHeld(std::function<void()> act) { m_act = std::move(act); }

    bool eventFilter(QObject*, QEvent*) override
    {
        if (!busyHoldsInput(g_pTop->device->getUiBusy()))
            return false;
        ++heldEvents;
        if (!busyCursorShown())
            ++unseenEvents;
        if (m_act)
            QTimer::singleShot(0, std::exchange(m_act, nullptr));
        return false;
    }

private:
    std::function<void()> m_act;
};
