#pragma once

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

// What a press on a control was aimed at: what the control showed when the
// press came. The second click of a double-click arrives after the first has
// acted and the control has redrawn that; the operator aimed it at what the
// first click saw, so it is given that.
template<class Seen>
class CPressSeen
{
public:
    // What `event`, a press or double-click on `receiver`, is aimed at, given
    // what `receiver` shows now.
    const Seen& aimedAt(const QObject* receiver, const QMouseEvent* event, const Seen& shownNow)
    {
        const bool secondClick = event->type() == QEvent::MouseButtonDblClick && receiver == m_receiver
            && event->timestamp() - m_time <= ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (!secondClick) {
            m_receiver = receiver;
            m_time = event->timestamp();
            m_seen = shownNow;
        }
        return m_seen;
    }

private:
    const QObject* m_receiver = nullptr;
    ulong m_time = 0;
    Seen m_seen{};
};
