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
    float raw = (float(shown) - float(m_zero)) / float(m_scale);
    if (m_rounding == Rounding::Nearest)
        raw = std::round(raw);
    // Truncate toward zero, then keep the low eight bits as a byte does.
    const long whole = raw > 2147483647.0f ? 2147483647L : raw < -2147483647.0f ? -2147483647L : long(raw);
    return quint8(whole & 0xFF);
}
