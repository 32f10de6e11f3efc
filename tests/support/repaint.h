#pragma once

// Waits for a widget to paint what it holds now, as the operator then sees it.

#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

// Asks `w` to repaint and waits for the paint; false when none came.
inline bool waitForRepaint(QWidget* w)
{
    struct PaintSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                seen = true;
            return false;
        }
    } paint;
    w->installEventFilter(&paint);
    w->update();
    const bool painted = QTest::qWaitFor([&] { return paint.seen; });
    w->removeEventFilter(&paint);
    return painted;
}
