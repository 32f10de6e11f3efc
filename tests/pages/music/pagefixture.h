#pragma once

// A page of the music section on the page rig: controls found by object
// name, set the way the operator sets them (with focus) or the way the
// program does (without), and the frames each tick sends.

#include "pagerig.h"

#include "device/localdevice.h"
#include "device/remotedevice.h"
#include "device/topdevice.h"
#include "device/programimage.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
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

    // What the operator reads off a control: a list's item, a box's text, a
    // slider's position, a button's checked state, a label.
    QString shownText(const QString& name) const
    {
        QWidget* w = find(name);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->currentText();
        if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
            return box->text();
        if (auto* slider = qobject_cast<QAbstractSlider*>(w))
            return QString::number(slider->value());
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
            return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear");
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return QString();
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

    // Set by the program the values send nothing; set by the operator they
    // send `sent`, one list of frames per tick.
    void checkEdit(const QString& control, const QList<double>& values, const QList<QStringList>& sent)
    {
        for (double v : values)
            programSets(control, v);
        QCOMPARE(ticks(2), QList<QStringList>(2));
        programSets(control, 0); // where the operator starts from
        for (double v : values)
            QVERIFY(operatorSets(control, v));
        QCOMPARE(ticks(int(sent.size())), sent);
    }

    void setLockFlags(quint16 flags)
    {
        rig->model()->setStatusValue(0, quint8(flags & 0xFF));
        rig->model()->setStatusValue(1, quint8(flags >> 8));
        rig->broadcastFromWorker(REFRESH_STATUS);
    }

    // `lock` shows the cover and leaves `beneath` without input; `others` do not.
    void checkCover(const QString& cover, quint16 lock, quint16 others, const QString& beneath)
    {
        setLockFlags(lock);
        QVERIFY(find(cover)->isVisible());
        QVERIFY(!find(beneath)->isEnabled());
        setLockFlags(others);
        QVERIFY(find(cover)->isHidden());
        QVERIFY(find(beneath)->isEnabled());
        setLockFlags(0);
    }

    // A destroyed page is no longer called by the model.
    void checkUnregisters()
    {
        auto* model = dynamic_cast<CRemoteDevice*>(g_pTop->device)->localDevice();
        const int before = model->observerCount();
        page.reset();
        QCOMPARE(model->observerCount(), before - 1);
        rig->broadcast(REFRESH_PROGRAM_IMAGE);
        rig->tick();
    }
};
