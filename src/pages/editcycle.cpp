#include "pages/editcycle.h"

#include "controls/rawspinbox.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

void CEditValue::count(int times)
{
    pending = quint8(qBound(0, int(pending) + times, 255));
}

bool CEditValue::takeDue()
{
    if (pending == 0)
        return false;
    if (pending > 2)
        pending = 2;
    --pending;
    return true;
}

ValueSender groupSender(void (IDEVICE::*setter)(quint8, quint8), quint8 index)
{
    return [setter, index](quint8 raw) {
        if (g_pTop && g_pTop->device)
            (g_pTop->device->*setter)(index, raw);
    };
}

bool operatorEdit(const QWidget* control)
{
    return control && control->hasFocus();
}

CEditValue& CEditCycle::add(quint8 start, ValueSender send)
{
    m_entries.push_back(Entry{CEditValue{}, std::move(send)});
    CEditValue& value = m_entries.back().value;
    value.raw = start;
    return value;
}

void CEditCycle::bindPair(CEditValue& value, QAbstractSlider* slider, QSpinBox* box, int flags)
{
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [&value, slider, box](int v) {
        if (!operatorEdit(slider))
            return;
        value.edit(quint8(v));
        box->setValue(value.raw);
    });
    QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), box, [&value, slider, box, flags](int v) {
        if (!operatorEdit(box))
            return;
        value.edit(quint8(v));
        slider->setValue(value.raw);
        if (flags & SetBoxBack)
            box->setValue(slider->value());
    });
    m_pushers.push_back([&value, slider, box] {
        slider->setValue(value.raw);
        box->setValue(value.raw);
    });
}

void CEditCycle::bindPair(CEditValue& value, QAbstractSlider* slider, CRawDoubleSpinBox* box, int flags)
{
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [&value, slider, box](int v) {
        if (!operatorEdit(slider))
            return;
        value.edit(quint8(v));
        box->setRaw(value.raw);
    });
    QObject::connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), box,
                     [&value, slider, box, flags](double shown) {
                         if (!operatorEdit(box))
                             return;
                         value.edit(box->rawOf(shown));
                         slider->setValue(value.raw);
                         if (flags & SetBoxBack)
                             box->setRaw(slider->value());
                     });
    m_pushers.push_back([&value, slider, box] {
        slider->setValue(value.raw);
        box->setRaw(value.raw);
    });
}

void CEditCycle::bindSlider(CEditValue& value, QAbstractSlider* slider)
{
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [&value, slider](int v) {
        if (operatorEdit(slider))
            value.edit(quint8(v));
    });
    m_pushers.push_back([&value, slider] { slider->setValue(value.raw); });
}

void CEditCycle::bindCombo(CEditValue& value, QComboBox* combo)
{
    QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), combo, [&value, combo](int index) {
        if (operatorEdit(combo))
            value.edit(quint8(index));
    });
    m_pushers.push_back([&value, combo] { combo->setCurrentIndex(value.raw); });
}

void CEditCycle::bindMute(CEditValue& flag, QAbstractButton* button, const QList<QWidget*>& controls,
                          int countPerClick)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [&flag, button, countPerClick] {
        flag.edit(button->isChecked() ? 1 : 0, countPerClick);
    });
    m_mutes.push_back(Mute{&flag, controls});
    m_pushers.push_back([&flag, button] { button->setChecked(flag.raw != 0); });
}

void CEditCycle::followMaxLevel(int target, QAbstractSlider* slider, QWidget* box)
{
    m_maxRoutes.push_back(MaxRoute{target, [slider, box](int max) {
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

void CEditCycle::refresh(int cmd, int arg1, int arg2)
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
            entry.send(entry.value.raw);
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
