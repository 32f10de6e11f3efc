#include "controls/slidergrip.h"

#include "controls/pressseen.h"
#include "controls/seenbyoperator.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <utility>

namespace {

struct SliderAccess : QSlider {
    using QSlider::initStyleOption;
    using QSlider::mouseReleaseEvent;
};

// A point's coordinate along the slider's groove.
int along(const QSlider* slider, const QPoint& p) { return slider->orientation() == Qt::Horizontal ? p.x() : p.y(); }

// Where along the groove the slider draws its handle for `value`.
int handleAlong(const QSlider* slider, int value) { return along(slider, sliderHandleRect(slider, value).topLeft()); }

// The value whose handle is drawn nearest to `target` along the groove; of
// several drawn there, the one nearest to `from`. Qt reads a pointer through
// the groove's rectangle, which a style sheet can draw the handle apart from
// by a pixel or two: read so, a step right could lower the value.
int valueDrawnNearest(const QSlider* slider, int target, int from)
{
    int lo = slider->minimum();
    int hi = slider->maximum();
    const bool rising = handleAlong(slider, hi) >= handleAlong(slider, lo);
    auto before
        = [&](int value) { return rising ? handleAlong(slider, value) < target : handleAlong(slider, value) > target; };
    // The first value drawn at or past the target.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    int best = lo;
    if (lo > slider->minimum()) {
        const int below = qAbs(handleAlong(slider, lo - 1) - target);
        const int past = qAbs(handleAlong(slider, lo) - target);
        if (below < past || (below == past && qAbs(lo - 1 - from) < qAbs(lo - from)))
            best = lo - 1;
    }
    // Values drawn at the same pixel: the one nearest where the drag began.
    const int at = handleAlong(slider, best);
    while (best < from && best < slider->maximum() && handleAlong(slider, best + 1) == at)
        ++best;
    while (best > from && best > slider->minimum() && handleAlong(slider, best - 1) == at)
        --best;
    return best;
}

// Filters the mouse input of the sliders it is installed on. A press is
// delivered as a copy moved from the handle as painted to the handle as it
// is; the copy goes through every filter and up to the parents as the press
// would have. Once the press has taken the handle, the grip places it itself
// as the pointer moves; any other press goes on as Qt has it, moved alike.
class Grip : public QObject
{
public:
    using QObject::QObject;

    // The slider painted its handle at `handle`.
    void saw(QSlider* slider, const QRect& handle)
    {
        auto it = m_seen.find(slider);
        if (it == m_seen.end()) {
            slider->installEventFilter(this);
            connect(slider, &QObject::destroyed, this, [this, slider] { m_seen.remove(slider); });
            it = m_seen.insert(slider, handle);
        }
        *it = handle;
    }

    // Lets go of a hold on `page`, or on a slider within it: the slider is
    // released as the button's release would, and the moves and the release
    // that follow pass it by.
    void end(const QWidget* page)
    {
        QSlider* slider = m_hold.slider;
        if (!slider || (slider != page && !page->isAncestorOf(slider)))
            return;
        const Hold hold = std::exchange(m_hold, Hold{});
        if (hold.kind == Hold::Groove)
            return;
        // Straight to the slider's handler: no filter may take this release
        // for the operator's input.
        const QPointF at = sliderHandleRect(slider).center();
        QMouseEvent release(QEvent::MouseButtonRelease, at, slider->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        (slider->*(&SliderAccess::mouseReleaseEvent))(&release);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* slider = qobject_cast<QSlider*>(watched);
        if (m_delivering || !slider)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return press(slider, static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove: return move(slider, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease: return release(slider, static_cast<QMouseEvent*>(event));
        case QEvent::Hide: end(slider); return false;
        default: return false;
        }
    }

private:
    bool press(QSlider* slider, QMouseEvent* event)
    {
        const QPoint pos = event->position().toPoint();
        // Another button pressed during a hold goes where the hold's do.
        if (m_hold.slider != slider || (event->buttons() & ~event->button()) == Qt::NoButton) {
            const QRect now = sliderHandleRect(slider);
            const QRect seen = m_pressSeen.aimedAt(slider, event, m_seen.value(slider, now));
            if (!seen.contains(pos) && now.contains(pos) && pages(slider, event->button())) {
                // The groove was seen there: paging would bring the handle to
                // the pointer, and it is there already.
                m_hold = Hold{slider, QPoint(), Hold::Groove};
                event->accept();
                return true;
            }
            m_hold = Hold{slider, seen.contains(pos) ? now.topLeft() - seen.topLeft() : QPoint()};
            deliver(slider, event, pos + m_hold.shift);
            if (m_hold.slider && slider->isSliderDown()) {
                m_hold.takenAt = along(slider, pos + m_hold.shift);
                m_hold.value = slider->sliderPosition();
                m_hold.handleAt = handleAlong(slider, m_hold.value);
                m_hold.kind = Hold::Handle;
            }
            return true;
        }
        if (m_hold.kind == Hold::Groove) {
            event->accept();
            return true;
        }
        deliver(slider, event, pos + m_hold.shift);
        return true;
    }

    bool move(QSlider* slider, QMouseEvent* event)
    {
        if (m_hold.slider != slider)
            return false;
        // Another page shown over the slider, or hiding it, lets go of it:
        // the operator no longer sees what the pointer holds.
        if (!seenByOperator(slider))
            end(slider);
        if (m_hold.slider != slider || m_hold.kind == Hold::Groove) {
            event->accept();
            return true;
        }
        const QPoint at = event->position().toPoint() + m_hold.shift;
        // The handle goes as far as the pointer, to the value drawn there.
        // A pixel can stand for several values: back where it took hold, it
        // holds what it held then.
        if (m_hold.kind == Hold::Handle && slider->isSliderDown()) {
            const int moved = along(slider, at) - m_hold.takenAt;
            slider->setSliderPosition(moved == 0 ? m_hold.value
                                                 : valueDrawnNearest(slider, m_hold.handleAt + moved, m_hold.value));
            event->accept();
            return true;
        }
        if (m_hold.shift.isNull())
            return false;
        deliver(slider, event, at);
        return true;
    }

    bool release(QSlider* slider, QMouseEvent* event)
    {
        if (m_hold.slider != slider)
            return false;
        const Hold hold = m_hold;
        if (event->buttons() == Qt::NoButton)
            m_hold = Hold{};
        if (hold.kind == Hold::Groove) {
            event->accept();
            return true;
        }
        const QPoint shift = hold.shift;
        if (shift.isNull())
            return false;
        deliver(slider, event, event->position().toPoint() + shift);
        return true;
    }

    void deliver(QSlider* slider, QMouseEvent* event, const QPoint& at)
    {
        const QPointF shift = QPointF(at) - event->position();
        QMouseEvent copy(event->type(), QPointF(at), event->scenePosition() + shift, event->globalPosition() + shift,
                         event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        copy.setTimestamp(event->timestamp());
        {
            QScopedValueRollback<bool> delivering(m_delivering, true);
            QCoreApplication::sendEvent(slider, &copy);
        }
        // The copy has been offered to the parents already.
        event->accept();
    }

    struct Hold {
        // What the press took: the handle, the groove where Qt pages, or the
        // groove where nothing is left to page (the press does nothing).
        enum Kind { Passed, Groove, Handle };
        QPointer<QSlider> slider;
        QPoint shift; // from the pointer to where it acts
        Kind kind = Passed;
        int takenAt = 0; // along the groove, where it acts
        int value = 0;
        int handleAt = 0; // along the groove, where the handle was then
    };
    // Whether a press of `button` in the groove pages.
    static bool pages(const QSlider* slider, Qt::MouseButton button)
    {
        QStyleOptionSlider option;
        (slider->*(&SliderAccess::initStyleOption))(&option);
        const int buttons = slider->style()->styleHint(QStyle::SH_Slider_PageSetButtons, &option, slider);
        return (buttons & button) == button;
    }

    Hold m_hold;
    QHash<const QSlider*, QRect> m_seen; // handles as last painted
    CPressSeen<QRect> m_pressSeen;
    bool m_delivering = false;
};

// Notes every slider's handle as it is painted; the grip takes the slider's
// mouse input as an event filter of its own, after the application's filters
// (which may move the handle as the press begins) have had it.
class Watcher : public QObject
{
public:
    static Watcher* install()
    {
        static QPointer<Watcher> watcher; // goes with the application
        if (!watcher) {
            watcher = new Watcher;
            qApp->installEventFilter(watcher);
        }
        return watcher;
    }

    Grip* grip() const { return m_grip; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* slider = qobject_cast<QSlider*>(receiver))
                m_grip->saw(slider, sliderHandleRect(slider));
        return false;
    }

private:
    Watcher()
        : QObject(qApp)
    {
    }

    Grip* m_grip = new Grip(this);
};

} // namespace

void keepSliderGrips()
{
    if (qApp)
        Watcher::install();
}

void endSliderDrag(const QWidget* page)
{
    if (qApp && page)
        Watcher::install()->grip()->end(page);
}

QRect sliderHandleRect(const QSlider* slider) { return sliderHandleRect(slider, slider->sliderPosition()); }

QRect sliderHandleRect(const QSlider* slider, int value)
{
    QStyleOptionSlider option;
    (slider->*(&SliderAccess::initStyleOption))(&option);
    option.sliderPosition = value;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}
