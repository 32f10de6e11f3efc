#pragma once

// The operator's wheel and arrow clicks as the window system delivers them,
// for tests of edits that count only as the operator's own input.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

// Wheel notches over `w` (up for positive), delivered to its window, which
// hands them to the widget under the pointer.
inline void wheelOver(QWidget* w, int notches)
{
    QWidget* top = w->window();
    const QPoint center = w->rect().center();
    const QPointF at = w->mapTo(top, center);
    for (int i = 0; i < qAbs(notches); ++i) {
        QWheelEvent event(at, w->mapToGlobal(center), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(top->windowHandle(), &event);
    }
}

// Where the spin box's up arrow is.
inline QPoint upArrowOf(const QAbstractSpinBox* box)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.buttonSymbols = box->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = box->hasFrame();
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box).center();
}

inline void clickUpArrow(QAbstractSpinBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, upArrowOf(box));
}

// Clicks into the box and types `text` over what it shows, without ending it.
inline void typeInto(QAbstractSpinBox* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QCoreApplication::processEvents(); // the keys' delivery ends
}
