#pragma once

// A decimal spin box that shows a raw parameter code as a number:
// shown = raw * scale + zero (decibels, milliseconds). Reading back forms
// shown / scale - zero / scale in single precision and truncates it toward
// zero to eight bits, as the unit's codes are made; a box whose steps are
// fractions of a unit (tenths of a second) rounds to the nearest code instead.

#include <QDoubleSpinBox>
#include <QtGlobal>

class CRawDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit CRawDoubleSpinBox(QWidget* parent = nullptr);

    enum class Rounding { TowardZero, Nearest };

    // The mapping; the range and decimals stay as the form sets them.
    void setRawScale(double scale, double zero, Rounding rounding = Rounding::TowardZero);
    double scale() const { return m_scale; }
    double zero() const { return m_zero; }

    double shownOf(int raw) const;
    quint8 rawOf(double shown) const;

    quint8 raw() const { return rawOf(value()); }
    // For codes wider than a byte (equaliser gains go to 270): the whole
    // code, rounded as this box's codes are (toward zero from the value as
    // shown, which the box has already rounded to its decimals, so a tenth
    // that binary cannot hold exactly still lands on its own code).
    int rawCodeOf(double shown) const;
    int rawCode() const { return rawCodeOf(value()); }
    void setRaw(int raw) { setValue(shownOf(raw)); }
    void setRawMaximum(int raw) { setMaximum(shownOf(raw)); }

    // A typed number is read as the code it gives, so the box shows what
    // goes to the unit (7.25 ms in half milliseconds shows 7.0).
    double valueFromText(const QString& text) const override;

private:
    double m_scale = 1.0;
    double m_zero = 0.0;
    Rounding m_rounding = Rounding::TowardZero;
};
