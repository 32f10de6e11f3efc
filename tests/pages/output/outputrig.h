#pragma once

// Shared by the output page tests: the model put back to its defaults, the
// rig online, controls found by name and set the way the operator sets them.

#include "pagerig.h"

#include "device/localdevice.h"
#include "device/remotedevice.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>

#include <memory>

inline CLocalDevice* localModel()
{
    return dynamic_cast<CRemoteDevice*>(g_pTop->device)->localDevice();
}

// Defaults of every channel, offline, and gain caps that let +12 dB through.
inline std::unique_ptr<PageRig> freshRig()
{
    CLocalDevice* local = localModel();
    local->resetDefaults();
    local->loadDeviceSetupByte(28, 60);
    local->loadDeviceSetupByte(29, 60);
    local->setStatusValue(0, 0);
    local->setStatusValue(1, 0);
    local->setEditBlocked(0, 0, 0);
    local->setCurrentGeqBand(0);
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch)
        local->loadEqMode(ch, 0);
    return std::make_unique<PageRig>();
}

template<class W = QWidget>
W* child(QWidget* page, const QString& name)
{
    W* w = page->findChild<W*>(name);
    if (!w)
        qFatal("no %s", qPrintable(name));
    return w;
}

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

inline void sendMouse(QWidget* target, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
