#pragma once

// Editing a level page the way the operator does and reading it back by
// object name, against the page rig (real model, recording engine).

#include "pagerig.h"

#include "device/localdevice.h"
#include "device/topdevice.h"
#include "pages/page.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include <memory>

// A model that asks for the English texts.
class EnglishModel : public CLocalDevice
{
public:
    quint8 getLanguage() override { return 0; }
};

class LevelFixture
{
public:
    std::unique_ptr<PageRig> rig;

    template<class W = QWidget>
    static W* child(const QWidget* page, const QString& name)
    {
        W* w = page->findChild<W*>(name);
        if (!w)
            qFatal("no %s %s", W::staticMetaObject.className(), qPrintable(name));
        return w;
    }

    // With focus, through the control's own value, as a drag, a wheel turn,
    // a typed value or a pick from the list does it. False when the control
    // cannot take focus (hidden page, disabled control).
    bool operatorSets(const QWidget* page, const QString& name, double value)
    {
        QWidget* w = child(page, name);
        if (!rig->focus(w))
            return false;
        if (auto* slider = qobject_cast<QAbstractSlider*>(w))
            slider->setValue(int(value));
        else if (auto* box = qobject_cast<QSpinBox*>(w))
            box->setValue(int(value));
        else if (auto* dbox = qobject_cast<QDoubleSpinBox*>(w))
            dbox->setValue(value);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setCurrentIndex(int(value));
        else
            return false;
        return true;
    }

    static void click(const QWidget* page, const QString& name) { child<QAbstractButton>(page, name)->click(); }

    // One tick of `page` while the model's language flag is 0 (the real
    // model always answers Chinese).
    static void tickInEnglish(CPage* page)
    {
        EnglishModel english;
        IDEVICE* real = g_pTop->device;
        g_pTop->device = &english;
        english.addDispWidget(page->observer());
        english.broadcastTimeOut();
        english.removeDispWidget(page->observer());
        g_pTop->device = real;
    }

    static void setLockFlags(quint16 flags)
    {
        g_pTop->device->setStatusValue(0, quint8(flags & 0xFF));
        g_pTop->device->setStatusValue(1, quint8(flags >> 8));
    }

    // The visible ones among `names`, in the order given.
    static QStringList shown(const QWidget* page, const QStringList& names)
    {
        QStringList out;
        for (const QString& n : names)
            if (!child(page, n)->isHidden())
                out << n;
        return out;
    }
};
