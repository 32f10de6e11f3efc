#include "controls/rawspinbox.h"

#include <cmath>

CRawDoubleSpinBox::CRawDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
}

void CRawDoubleSpinBox::setRawScale(double scale, double zero, Rounding rounding)
{
    if (scale != 0.0)
        m_scale = scale;
    m_zero = zero;
    m_rounding = rounding;
}

double CRawDoubleSpinBox::shownOf(int raw) const
{
    return raw * m_scale + m_zero;
}

quint8 CRawDoubleSpinBox::rawOf(double shown) const
{
    // Multiplying by the steps per unit keeps decimal steps exact in single
    // precision: 8.7 dB in tenths above 6 dB is 87 - 60 = 27, not 26.99.
    float raw = float(shown) * float(1.0 / m_scale) - float(m_zero / m_scale);
    if (m_rounding == Rounding::Nearest)
        raw = std::round(raw);
    // Truncate toward zero, then keep the low eight bits as a byte does.
    const long whole = raw > 2147483647.0f ? 2147483647L : raw < -2147483647.0f ? -2147483647L : long(raw);
    return quint8(whole & 0xFF);
}

int CRawDoubleSpinBox::rawCodeOf(double shown) const
{
    const double raw = (shown - m_zero) / m_scale;
    // Far below one code, far above the error of the division.
    constexpr double kNudge = 1e-7;
    const double whole = m_rounding == Rounding::Nearest ? std::round(raw)
                                                         : std::trunc(raw + (raw < 0 ? -kNudge : kNudge));
    return int(qBound(-2147483647.0, whole, 2147483647.0));
}

double CRawDoubleSpinBox::valueFromText(const QString& text) const
{
    return shownOf(rawCodeOf(QDoubleSpinBox::valueFromText(text)));
}
