#pragma once

// Editing a level page the way the operator does and reading it back by
// object name, against the page rig (real model, recording engine).

#include "pagerig.h"

#include "device/idispwidget.h"
#include "device/localdevice.h"
#include "device/topdevice.h"
#include "pages/page.h"
#include "device/programimage.h"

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

    // A click for NaN, else the value as operatorSets gives it.
    bool operatorEdits(const QWidget* page, const QString& name, double valueOrClick)
    {
        if (!qIsNaN(valueOrClick))
            return operatorSets(page, name, valueOrClick);
        click(page, name);
        return true;
    }

    // What a control shows: a slider's or spin box's value, a list's index,
    // 1 for a checked button.
    static double valueOf(const QWidget* w)
    {
        if (auto* slider = qobject_cast<const QAbstractSlider*>(w))
            return slider->value();
        if (auto* box = qobject_cast<const QSpinBox*>(w))
            return box->value();
        if (auto* dbox = qobject_cast<const QDoubleSpinBox*>(w))
            return dbox->value();
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            return combo->currentIndex();
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            return button->isChecked() ? 1 : 0;
        return qQNaN();
    }

    // What each of the next `count` ticks sends.
    QList<QStringList> sentOnTicks(int count)
    {
        QList<QStringList> out;
        for (int i = 0; i < count; ++i) {
            rig->tick();
            out << rig->takeSent();
        }
        return out;
    }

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

// One page of class Page on the rig, shown, no control focused.
template<class Page>
class PageFixture : public LevelFixture
{
protected:
    std::unique_ptr<Page> page;

    void buildPage()
    {
        rig = std::make_unique<PageRig>();
        page = std::make_unique<Page>();
        QVERIFY(rig->show(page.get()));
        rig->clearFocus();
    }
    void dropPage()
    {
        page.reset();
        setLockFlags(0);
        rig.reset();
        g_programImage = ProgramImage();
    }

    template<class W = QWidget>
    W* on(const QString& name) const
    {
        return child<W>(page.get(), name);
    }
    bool sets(const QString& name, double valueOrClick) { return operatorEdits(page.get(), name, valueOrClick); }

    // Body of a table of "control", "value" (NaN: a click) and "sent": the
    // edit goes out on the next tick, once.
    void editIsSentOnce()
    {
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QString, sent);
        QVERIFY(sets(control, value));
        QCOMPARE(sentOnTicks(3), (QList<QStringList>{{sent}, {}, {}}));
    }

    // Body of a table of lock "flags" and the "covers" they show, for a page
    // with the THR_vol and THR_param covers; the status arrives from a reply.
    void coversFollowTheLockBits()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, covers);
        setLockFlags(quint16(flags));
        rig->broadcastFromWorker(REFRESH_STATUS);
        QCOMPARE(shown(page.get(), {"THR_vol", "THR_param"}), covers);
    }
};
