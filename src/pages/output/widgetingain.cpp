/*
 * Keeps one input's gain from a slider and a spin box that are not linked to each other, and hands
 * it to the model on the page tick. Each valueChanged from either control stores the value and
 * adds one to a change count. Each tick with a count above zero writes a differing gain, reads
 * back what the model reports, and takes one off the count.
 */
#include "pages/output/widgetingain.h"
#include "ui_widgetingain.h"

#include "device/idevice.h"
#include "device/topdevice.h"

namespace {
constexpr int kGainMax = 92;
constexpr int kGainZeroDb = 80;
} // namespace

CWidgetInGain::CWidgetInGain(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::WidgetInGain>())
{
    ui->setupUi(this);
    ui->sldrInGain->raise();
    ui->spbxInGain->raise();
    connect(ui->sldrInGain, &QSlider::valueChanged, this, &CWidgetInGain::onGainChanged);
    connect(ui->spbxInGain, qOverload<int>(&QSpinBox::valueChanged), this, &CWidgetInGain::onGainChanged);
    ui->sldrInGain->setRange(0, kGainMax);
    ui->spbxInGain->setRange(0, kGainMax);
    // Both moves count: the first ticks hand 80 to the model.
    ui->sldrInGain->setValue(kGainZeroDb);
    ui->spbxInGain->setValue(kGainZeroDb);
    hide();
}

CWidgetInGain::~CWidgetInGain() = default;

void CWidgetInGain::onGainChanged(int value)
{
    m_gain = value;
    ++m_changes;
}

void CWidgetInGain::onRefresh(int, int, int)
{
    IDEVICE* dev = g_pTop->device;
    setEnabled(!(dev->isEditBlocked() > 0 && dev->getEditOverride() == 0));
}

void CWidgetInGain::onTimeOut()
{
    if (m_changes <= 0)
        return;
    IDEVICE* dev = g_pTop->device;
    if (m_gain != dev->getInputGain(m_input)) {
        dev->setInputGain(m_input, m_gain);
        // The next compare is made against what the model reports after the write, not against
        // what was asked.
        m_gain = dev->getInputGain(m_input);
    }
    // One change is used up per tick, even when no write was needed.
    --m_changes;
}
