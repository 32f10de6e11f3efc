#pragma once

// The edit cycle every page runs over its table of controls.
//
// An operator edit (a value slot whose control has keyboard focus) stores the
// raw value, mirrors it into the paired control and counts one pending edit.
// Each 50 ms tick serves the values in the page's send order: a pending count
// above 2 becomes 2, then one is taken and the value current at this tick is
// sent once. A burst of edits is therefore sent on at most two ticks. Values
// the program sets (mirrors, reloads, new maxima) reach slots whose control
// has no focus and count nothing. Mute buttons count every click (no focus
// test) and disable their pair on every tick while set. Lock covers follow
// the status record's lock bits; REFRESH_MAX_LEVEL changes maxima only.
//
//   m_music = &m_cycle.add(21, groupSender(&IDEVICE::setMusicParam, MUSIC_IN_VOL));
//   m_cycle.bindPair(*m_music, ui.sldrmusicvol, ui.spinBox_musicvol);
//   m_cycle.followMaxLevel(1, ui.sldrmusicvol, ui.spinBox_musicvol);
//   m_cycle.addCover(this, "THR_music", {-90, 0, 281, 26}, LOCK_MUSIC_VOL);
//   ...
//   void onRefresh(int cmd, int a1, int a2) { m_cycle.handleRefresh(cmd, a1, a2); }
//   void onTimeOut() { m_cycle.tick(); }
//
// Everything here runs on the GUI thread.

#include <QList>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <vector>

class CRawDoubleSpinBox;
class IDEVICE;
class QAbstractButton;
class QAbstractSpinBox;
class QAbstractSlider;
class QComboBox;
class QSpinBox;
class QWidget;

// One parameter a page edits: the unit's raw code, which only the page holds,
// and the operator edits not yet sent. Most codes are one byte; equaliser
// frequencies and gains are wider (CEditValueOf<int>).
template<class Raw>
class CEditValueOf
{
public:
    Raw raw = 0;
    quint8 pending = 0;

    // Counts edits; saturates rather than wrapping after 255 in one tick.
    void count(int times = 1) { pending = quint8(qBound(0, int(pending) + times, 255)); }
    // Counts one edit only while fewer than `limit` are pending.
    void countBelow(int limit)
    {
        if (pending < limit)
            ++pending;
    }
    void edit(Raw value, int times = 1)
    {
        raw = value;
        count(times);
    }
    // What a control shows: this edit while it is not yet served, else the
    // value the model holds.
    int shownOr(int stored) const { return pending > 0 ? int(raw) : stored; }
    // One tick: true when the value is to be sent now.
    bool takeDue()
    {
        if (pending == 0)
            return false;
        if (pending > 2)
            pending = 2;
        --pending;
        return true;
    }
};

using CEditValue = CEditValueOf<quint8>;

using ValueSender = std::function<void(quint8 raw)>;

// The usual sender: one parameter-group setter of the model with a fixed
// index, e.g. groupSender(&IDEVICE::setMikeParam, MIKE_FX_LEVEL).
ValueSender groupSender(void (IDEVICE::*setter)(quint8, quint8), quint8 index);

// A sender that never puts a value above `max` on the wire (a reloaded byte
// its control cannot show); the pending edit is consumed all the same.
ValueSender upTo(quint8 max, ValueSender send);

// A value slot acts only for the operator's own edit: its control has focus,
// or, while the operator's mouse, wheel or key input is being delivered (the
// window need not be active), it is its window's focus child or takes that
// input itself, or it is a spin box taking the number typed into it as it
// loses focus. Values the program sets outside such input count nothing.
bool operatorEdit(const QWidget* control);
// Starts noting the operator's input; the page base calls it, so the first
// click on a page is seen. Needs the application object.
void watchOperatorInput();
// Takes the number typed into `box` and not yet ended (no Enter, no focus
// change) as the operator's own edit, as leaving the box does. False when
// nothing typed was pending.
bool takeTypedNumber(QAbstractSpinBox* box);

class CEditCycle
{
public:
    // Slot behaviour that differs between pages.
    enum PairFlag {
        // After the spin box moved the slider, the spin box is set again from
        // the slider, so it shows what the slider accepted.
        SetBoxBack = 1
    };
    enum class LockMode { Cover, Disable };
    // Whether a button's click counts only while the button has focus.
    enum class Gate { Focus, Click };

    // While one lives, values the page shows itself (a reload, values derived
    // from an edit, refilled lists) are no edits, even in the focused control.
    class Showing
    {
    public:
        explicit Showing(CEditCycle& cycle)
            : m_cycle(cycle)
        {
            ++m_cycle.m_showing;
        }
        ~Showing() { --m_cycle.m_showing; }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        CEditCycle& m_cycle;
    };
    [[nodiscard]] Showing showing() { return Showing(*this); }

    // The gate of this cycle's value slots: the operator's own edit, and
    // not a value the page is showing.
    bool operatorEdit(const QWidget* control) const { return m_showing == 0 && ::operatorEdit(control); }

    CEditCycle();
    ~CEditCycle();
    CEditCycle(const CEditCycle&) = delete;
    CEditCycle& operator=(const CEditCycle&) = delete;

    // A value, served after every value added before it.
    CEditValue& add(quint8 start, ValueSender send);

    // A slider or knob and the spin box that shows the same raw value.
    void bindPair(CEditValue& value, QAbstractSlider* slider, QSpinBox* box, int flags = 0);
    void bindPair(CEditValue& value, QAbstractSlider* slider, CRawDoubleSpinBox* box, int flags = 0);
    // A single control holding the raw value.
    void bindSlider(CEditValue& value, QAbstractSlider* slider);
    // A slider and a list showing the same raw value as its index.
    void bindPair(CEditValue& value, QAbstractSlider* slider, QComboBox* combo);
    // A list whose index is the raw value. No item (index -1) is no value.
    void bindCombo(CEditValue& value, QComboBox* combo);
    // Exclusive buttons: the raw value is the index of the checked one, and
    // each counted click is one edit (by default with no focus test). Shown:
    // value 0 checks the first button, any other value the one at its index
    // (the last beyond the end: any non-zero phase is 180 degrees).
    void bindChoice(CEditValue& value, const QList<QAbstractButton*>& buttons, Gate gate = Gate::Click);
    // Something else that shows the value (a curve): told after every
    // operator edit through a bound control and on every push.
    void bindView(CEditValue& value, std::function<void(quint8 raw)> show);
    // A spin box alone: one showing raw + zero (zero 0: the raw code itself),
    // or one that converts the raw code itself.
    void bindBox(CEditValue& value, QSpinBox* box, int zero = 0);
    void bindBox(CEditValue& value, CRawDoubleSpinBox* box);
    // A check box: 1 while checked, else 0.
    void bindCheck(CEditValue& value, QAbstractButton* box);
    // A checkable mute button: each click sets the flag from the checked state
    // and counts `countPerClick` edits; while the flag is 1 the tick disables
    // `controls`, otherwise it enables them.
    void bindMute(CEditValue& flag, QAbstractButton* button, const QList<QWidget*>& controls,
                  int countPerClick = 1);

    // REFRESH_MAX_LEVEL for `target` sets the maximum of both controls to the
    // raw arg1 (the box in its own units), at most `ceiling`. Minimums and raw
    // values stay.
    void followMaxLevel(int target, QAbstractSlider* slider, QWidget* box, int ceiling = 255);

    // A THR_ cover over the controls of one lockable function, made after
    // them so it lies above, hidden until its lock bit (a LOCK_ mask) is set.
    QWidget* addCover(QWidget* parent, const QString& name, const QRect& geometry, quint16 lockMask);
    // Shows `widget` (a cover) or disables it while the lock bit is set.
    void followLock(QWidget* widget, quint16 lockMask, LockMode mode);

    // REFRESH_STATUS and REFRESH_MAX_LEVEL; every other code is left to the page.
    void handleRefresh(int cmd, int arg1, int arg2);
    // Mute states, then the sends in order.
    void tick();
    // Mute states only, and the sends only, for pages whose tick puts
    // other work between them.
    void applyMutes();
    void serve();
    // Every bound control := its value (after defaults or a reload).
    void push();

private:
    template<class Box>
    void bindPairOf(CEditValue& value, QAbstractSlider* slider, Box* box, int flags);
    void keepConnection(const QMetaObject::Connection& connection);
    // An operator edit: store, count, tell the views.
    void edited(CEditValue& value, quint8 raw, int times = 1);

    struct Entry
    {
        CEditValue value;
        ValueSender sender;
    };
    struct Mute
    {
        CEditValue* flag;
        QList<QWidget*> controls;
    };
    struct MaxRoute
    {
        int target;
        std::function<void(int)> apply;
    };
    struct View
    {
        const CEditValue* value;
        std::function<void(quint8)> display;
    };
    struct Lock
    {
        QWidget* widget;
        quint16 mask;
        LockMode mode;
    };

    std::deque<Entry> m_entries; // stable addresses for the pages' pointers
    std::vector<Mute> m_mutes;
    std::vector<MaxRoute> m_maxRoutes;
    std::vector<Lock> m_locks;
    std::vector<View> m_views;
    std::vector<std::function<void()>> m_pushers;
    std::vector<QMetaObject::Connection> m_connections;
    int m_showing = 0;
};
