#include "pages/editcycle.h"

#include "controls/rawspinbox.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

#include <utility>

ValueSender groupSender(void (IDEVICE::*setter)(quint8, quint8), quint8 index)
{
    return [setter, index](quint8 raw) {
        if (g_pTop && g_pTop->device)
            (g_pTop->device->*setter)(index, raw);
    };
}

ValueSender upTo(quint8 max, ValueSender send)
{
    return [max, send = std::move(send)](quint8 raw) {
        if (raw <= max)
            send(raw);
    };
}

namespace {

// Notes which widget the operator's mouse, wheel or key input is being
// delivered to. Qt reports no focus widget while the window is inactive (the
// click that activates it, or after a progress box closed), so focus alone
// would drop those edits.
class OperatorInput : public QObject
{
public:
    static OperatorInput& instance()
    {
        static QPointer<OperatorInput> input; // goes with the application
        if (!input) {
            input = new OperatorInput;
            qApp->installEventFilter(input);
        }
        return *input;
    }

    // Whether the operator's input is being delivered right now.
    bool underway() const { return m_underway; }
    // The widget it was last delivered to, if any.
    const QWidget* target() const { return m_target; }
    // The spin box whose loss of focus is being delivered, if any.
    const QWidget* losingFocus() const { return m_losingFocus; }
    // The spin box whose typed number is being taken, if any.
    const QWidget* taking() const { return m_taking; }
    void setTaking(QWidget* box) { m_taking = box; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        m_losingFocus = nullptr;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            // The window system delivers to a window, which passes the event
            // on to its widgets, in copies Qt does not always mark spontaneous.
            if (event->spontaneous())
                begin();
            if (m_underway && receiver->isWidgetType())
                m_target = static_cast<QWidget*>(receiver);
            break;
        // A spin box takes the number typed into it as it loses focus (to a
        // click elsewhere, another window): that value is the operator's,
        // whatever took the focus away. Its handler takes it first thing, so
        // the next event ends this.
        case QEvent::FocusOut:
            if (qobject_cast<QAbstractSpinBox*>(receiver))
                m_losingFocus = static_cast<QWidget*>(receiver);
            break;
        // A slider or spin box repeats its step on a timer while the operator
        // holds the mouse button on it.
        case QEvent::Timer:
            if (QGuiApplication::mouseButtons() != Qt::NoButton
                && (qobject_cast<QAbstractSlider*>(receiver) || qobject_cast<QAbstractSpinBox*>(receiver))) {
                begin();
                m_target = static_cast<QWidget*>(receiver);
                break;
            }
            end();
            break;
        // Other timers and queued calls never run inside an input delivery
        // (but in a nested event loop, where the input's own edits are over).
        case QEvent::MetaCall:
        case QEvent::SockAct:
            end();
            break;
        default:
            break;
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kDeliveryEnded)
            return QObject::event(event);
        m_endPosted = false;
        end();
        return true;
    }

private:
    OperatorInput()
        : QObject(qApp)
    {
    }

    void begin()
    {
        m_underway = true;
        // Posted events run only after this delivery has ended.
        if (!m_endPosted) {
            m_endPosted = true;
            QCoreApplication::postEvent(this, new QEvent(kDeliveryEnded));
        }
    }
    void end()
    {
        m_underway = false;
        m_target = nullptr;
    }

    static constexpr QEvent::Type kDeliveryEnded = QEvent::Type(QEvent::User + 0x6b);
    bool m_underway = false;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_losingFocus;
    QPointer<QWidget> m_taking;
    bool m_endPosted = false;
};

// The widget that has focus within `control`'s window, whether or not the
// window is active (hasFocus() asks the application, which has none then).
bool isFocusChild(const QWidget* control)
{
    const QWidget* w = control;
    while (w->focusProxy())
        w = w->focusProxy();
    return w->window()->focusWidget() == w;
}

} // namespace

void watchOperatorInput()
{
    if (qApp)
        OperatorInput::instance();
}

bool takeTypedNumber(QAbstractSpinBox* box)
{
    if (!box || box->isReadOnly() || !qApp)
        return false;
    // Only what the operator typed modifies the line edit; a shown value
    // resets it.
    const auto* edit = box->findChild<QLineEdit*>();
    if (!edit || !edit->isModified())
        return false;
    OperatorInput& input = OperatorInput::instance();
    input.setTaking(box);
    box->interpretText();
    input.setTaking(nullptr);
    return true;
}

bool operatorEdit(const QWidget* control)
{
    if (!control)
        return false;
    if (control->hasFocus())
        return true;
    if (!qApp)
        return false;
    if (control == OperatorInput::instance().losingFocus() || control == OperatorInput::instance().taking())
        return true;
    if (!OperatorInput::instance().underway())
        return false;
    // The focus child takes clicks and keys; the widget under the wheel or
    // the pointer (or the one it lies in, as a spin box holds its line edit)
    // takes what lands on it.
    const QWidget* target = OperatorInput::instance().target();
    return isFocusChild(control) || (target && (control == target || control->isAncestorOf(target)));
}

CEditCycle::CEditCycle()
{
    watchOperatorInput();
}

CEditCycle::~CEditCycle()
{
    // The controls may outlive the cycle while their page is torn down.
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
}

void CEditCycle::keepConnection(const QMetaObject::Connection& connection)
{
    m_connections.push_back(connection);
}

void CEditCycle::edited(CEditValue& value, quint8 raw, int times)
{
    value.edit(raw, times);
    for (const View& view : m_views)
        if (view.value == &value)
            view.display(value.raw);
}

CEditValue& CEditCycle::add(quint8 start, ValueSender send)
{
    m_entries.push_back(Entry{CEditValue{}, std::move(send)});
    CEditValue& value = m_entries.back().value;
    value.raw = start;
    return value;
}

namespace {

// The two kinds of spin box a pair can have: one holding the raw code itself,
// one showing it as a decimal number.
void setRawOn(QSpinBox* box, int raw) { box->setValue(raw); }
void setRawOn(CRawDoubleSpinBox* box, int raw) { box->setRaw(raw); }
quint8 rawFrom(QSpinBox*, int value) { return quint8(value); }
quint8 rawFrom(CRawDoubleSpinBox* box, double shown) { return box->rawOf(shown); }
auto valueSignal(QSpinBox*) { return qOverload<int>(&QSpinBox::valueChanged); }
auto valueSignal(CRawDoubleSpinBox*) { return qOverload<double>(&QDoubleSpinBox::valueChanged); }

} // namespace

template<class Box>
void CEditCycle::bindPairOf(CEditValue& value, QAbstractSlider* slider, Box* box, int flags)
{
    keepConnection(QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [this, &value, slider, box](int v) {
        if (!operatorEdit(slider))
            return;
        edited(value, quint8(v));
        setRawOn(box, value.raw);
    }));
    keepConnection(QObject::connect(box, valueSignal(box), box, [this, &value, slider, box, flags](auto shown) {
        if (!operatorEdit(box))
            return;
        edited(value, rawFrom(box, shown));
        {
            // The edit is the box's, even when the slider has just taken the
            // focus (a press on it took the number typed into the box).
            const Showing mirror = showing();
            slider->setValue(value.raw);
        }
        if (flags & SetBoxBack)
            setRawOn(box, slider->value());
    }));
    m_pushers.push_back([&value, slider, box] {
        slider->setValue(value.raw);
        setRawOn(box, value.raw);
    });
}

void CEditCycle::bindPair(CEditValue& value, QAbstractSlider* slider, QSpinBox* box, int flags)
{
    bindPairOf(value, slider, box, flags);
}

void CEditCycle::bindPair(CEditValue& value, QAbstractSlider* slider, CRawDoubleSpinBox* box, int flags)
{
    bindPairOf(value, slider, box, flags);
}

void CEditCycle::bindSlider(CEditValue& value, QAbstractSlider* slider)
{
    keepConnection(QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [this, &value, slider](int v) {
        if (operatorEdit(slider))
            edited(value, quint8(v));
    }));
    m_pushers.push_back([&value, slider] { slider->setValue(value.raw); });
}

void CEditCycle::bindPair(CEditValue& value, QAbstractSlider* slider, QComboBox* combo)
{
    keepConnection(QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [this, &value, slider, combo](int v) {
        if (!operatorEdit(slider))
            return;
        edited(value, quint8(v));
        combo->setCurrentIndex(value.raw);
    }));
    bindCombo(value, combo);
    m_pushers.back() = [&value, slider, combo] {
        slider->setValue(value.raw);
        combo->setCurrentIndex(value.raw);
    };
    keepConnection(QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), combo, [this, &value, slider, combo] {
        if (operatorEdit(combo))
            slider->setValue(value.raw);
    }));
}

void CEditCycle::bindCombo(CEditValue& value, QComboBox* combo)
{
    keepConnection(QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), combo,
                     [this, &value, combo](int index) {
                         if (index >= 0 && operatorEdit(combo))
                             edited(value, quint8(index));
                     }));
    m_pushers.push_back([&value, combo] { combo->setCurrentIndex(value.raw); });
}

void CEditCycle::bindBox(CEditValue& value, QSpinBox* box, int zero)
{
    keepConnection(QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), box, [this, &value, box, zero](int shown) {
        if (operatorEdit(box))
            edited(value, quint8(shown - zero));
    }));
    m_pushers.push_back([&value, box, zero] { box->setValue(value.raw + zero); });
}

void CEditCycle::bindBox(CEditValue& value, CRawDoubleSpinBox* box)
{
    keepConnection(QObject::connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), box, [this, &value, box](double shown) {
        if (operatorEdit(box))
            edited(value, box->rawOf(shown));
    }));
    m_pushers.push_back([&value, box] { box->setRaw(value.raw); });
}

void CEditCycle::bindCheck(CEditValue& value, QAbstractButton* box)
{
    keepConnection(QObject::connect(box, &QAbstractButton::clicked, box, [this, &value, box] {
        if (operatorEdit(box))
            edited(value, box->isChecked() ? 1 : 0);
    }));
    m_pushers.push_back([&value, box] { box->setChecked(value.raw != 0); });
}

void CEditCycle::bindChoice(CEditValue& value, const QList<QAbstractButton*>& buttons, Gate gate)
{
    for (QAbstractButton* button : buttons) {
        keepConnection(QObject::connect(button, &QAbstractButton::clicked, button, [this, &value, buttons, button, gate] {
            if (gate == Gate::Focus && !operatorEdit(button))
                return;
            for (int i = 0; i < buttons.size(); ++i)
                if (buttons.at(i)->isChecked()) {
                    edited(value, quint8(i));
                    return;
                }
        }));
    }
    m_pushers.push_back([&value, buttons] {
        if (buttons.isEmpty())
            return;
        const int chosen = qMin(int(value.raw), int(buttons.size()) - 1);
        // The chosen one first: an exclusive group keeps its checked button.
        buttons.at(chosen)->setChecked(true);
        for (int i = 0; i < buttons.size(); ++i)
            if (i != chosen)
                buttons.at(i)->setChecked(false);
    });
}

void CEditCycle::bindView(CEditValue& value, std::function<void(quint8)> show)
{
    m_views.push_back(View{&value, show});
    m_pushers.push_back([&value, show] { show(value.raw); });
}

void CEditCycle::bindMute(CEditValue& flag, QAbstractButton* button, const QList<QWidget*>& controls,
                          int countPerClick)
{
    keepConnection(QObject::connect(button, &QAbstractButton::clicked, button, [this, &flag, button, countPerClick] {
        edited(flag, button->isChecked() ? 1 : 0, countPerClick);
    }));
    m_mutes.push_back(Mute{&flag, controls});
    m_pushers.push_back([&flag, button] { button->setChecked(flag.raw != 0); });
}

void CEditCycle::followMaxLevel(int target, QAbstractSlider* slider, QWidget* box, int ceiling)
{
    m_maxRoutes.push_back(MaxRoute{target, [slider, box, ceiling](int arg1) {
                                       const int max = qMin(arg1, ceiling);
                                       if (slider)
                                           slider->setMaximum(max);
                                       if (auto* raw = qobject_cast<CRawDoubleSpinBox*>(box))
                                           raw->setRawMaximum(max);
                                       else if (auto* spin = qobject_cast<QSpinBox*>(box))
                                           spin->setMaximum(max);
                                   }});
}

QWidget* CEditCycle::addCover(QWidget* parent, const QString& name, const QRect& geometry, quint16 lockMask)
{
    auto* cover = new QWidget(parent);
    cover->setObjectName(name);
    cover->setGeometry(geometry);
    cover->setStyleSheet(QStringLiteral("background-image: url(:/z9/Z9/tt.png);"));
    cover->setAttribute(Qt::WA_StyledBackground);
    cover->hide();
    followLock(cover, lockMask, LockMode::Cover);
    return cover;
}

void CEditCycle::followLock(QWidget* widget, quint16 lockMask, LockMode mode)
{
    m_locks.push_back(Lock{widget, lockMask, mode});
}

void CEditCycle::handleRefresh(int cmd, int arg1, int arg2)
{
    if (cmd == REFRESH_STATUS && !m_locks.empty()) {
        const StatusRecord status = g_pTop->device->getStatusRecord();
        for (const Lock& lock : m_locks) {
            const bool locked = (status.lockFlags & lock.mask) != 0;
            if (lock.mode == LockMode::Cover) {
                lock.widget->setVisible(locked);
                if (locked)
                    lock.widget->raise();
            } else {
                lock.widget->setEnabled(!locked);
            }
        }
    } else if (cmd == REFRESH_MAX_LEVEL) {
        for (const MaxRoute& route : m_maxRoutes)
            if (route.target == arg2)
                route.apply(arg1);
    }
}

void CEditCycle::applyMutes()
{
    for (const Mute& mute : m_mutes)
        for (QWidget* w : mute.controls)
            w->setEnabled(mute.flag->raw != 1);
}

void CEditCycle::serve()
{
    for (Entry& entry : m_entries)
        if (entry.value.takeDue())
            entry.sender(entry.value.raw);
}

void CEditCycle::tick()
{
    applyMutes();
    serve();
}

void CEditCycle::push()
{
    for (const auto& push : m_pushers)
        push();
}
