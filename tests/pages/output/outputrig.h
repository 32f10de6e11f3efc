#pragma once

// Shared by the output page tests: the model put back to its defaults, the
// rig online, controls found by name and mouse events sent straight to them.

#include "pagerig.h"

#include "controls/curvewidget.h"
#include "device/localdevice.h"
#include "device/remotedevice.h"

#include <QMouseEvent>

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

// The graph's point with this label: a band's number, "H" or "L".
inline CHoverPoint* pointLabelled(const CCurveWidget* curve, const QString& label)
{
    for (CHoverPoint* p : curve->points())
        if (p->label == label)
            return p;
    qFatal("no point %s", qPrintable(label));
    return nullptr;
}

inline void sendMouse(QWidget* target, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
