#include "controls/rawspinbox.h"

#include <cmath>

CRawDoubleSpinBox::CRawDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
}

void CRawDoubleSpinBox::setRawScale(double scale, double zero)
{
    if (scale != 0.0)
        m_scale = scale;
    m_zero = zero;
}

double CRawDoubleSpinBox::shownOf(int raw) const
{
    return raw * m_scale + m_zero;
}

quint8 CRawDoubleSpinBox::rawOf(double shown) const
{
    const float raw = (float(shown) - float(m_zero)) / float(m_scale);
    // Truncate toward zero, then keep the low eight bits as a byte does.
    const long whole = raw > 2147483647.0f ? 2147483647L : raw < -2147483647.0f ? -2147483647L : long(raw);
    return quint8(whole & 0xFF);
}

int CRawDoubleSpinBox::rawCodeOf(double shown) const
{
    const double raw = (shown - m_zero) / m_scale;
    // Far below one code, far above the error of the division.
    constexpr double kNudge = 1e-7;
    const double whole = std::trunc(raw + (raw < 0 ? -kNudge : kNudge));
    return int(qBound(-2147483647.0, whole, 2147483647.0));
}
