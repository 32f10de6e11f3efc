#pragma once

// A page of the music section on the page rig: controls found by object
// name, set the way the operator sets them (with focus) or the way the
// program does (without), and the frames each tick sends.

#include "pagerig.h"

#include "device/localdevice.h"
#include "device/remotedevice.h"
#include "device/topdevice.h"
#include "programs/programimage.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include <memory>

template<class Page>
class PageFixture
{
public:
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<Page> page;

    void start()
    {
        rig = std::make_unique<PageRig>();
        page = std::make_unique<Page>();
        QVERIFY(rig->show(page.get()));
        rig->clearFocus();
    }

    void stop()
    {
        page.reset();
        rig.reset();
        g_programImage = ProgramImage();
    }

    template<class W = QWidget>
    W* find(const QString& name) const
    {
        W* w = page->template findChild<W*>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }

    // The control's value as the program sets it: no focus, so no edit.
    void programSets(const QString& name, double value)
    {
        QWidget* w = find(name);
        if (auto* slider = qobject_cast<QAbstractSlider*>(w))
            slider->setValue(int(value));
        else if (auto* dbox = qobject_cast<QDoubleSpinBox*>(w))
            dbox->setValue(value);
        else if (auto* box = qobject_cast<QSpinBox*>(w))
            box->setValue(int(value));
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setCurrentIndex(int(value));
        else
            qFatal("cannot set %s", qPrintable(name));
    }

    // As the operator sets it: focus on the control first.
    bool operatorSets(const QString& name, double value)
    {
        if (!rig->focus(find(name)))
            return false;
        programSets(name, value);
        return true;
    }

    // A click as the operator gives it (the button takes focus).
    bool click(const QString& name)
    {
        auto* button = find<QAbstractButton>(name);
        if (!rig->focus(button))
            return false;
        button->click();
        return true;
    }

    // The frames of the next `count` ticks, one list per tick.
    QList<QStringList> ticks(int count)
    {
        QList<QStringList> out;
        for (int i = 0; i < count; ++i) {
            rig->tick();
            out << rig->takeSent();
        }
        return out;
    }

    // The model's observers, to see that a page unregisters.
    static int observerCount()
    {
        return dynamic_cast<CRemoteDevice*>(g_pTop->device)->localDevice()->observerCount();
    }

    void setLockFlags(quint16 flags)
    {
        rig->model()->setStatusValue(0, quint8(flags & 0xFF));
        rig->model()->setStatusValue(1, quint8(flags >> 8));
        rig->broadcastFromWorker(REFRESH_STATUS);
    }
};
