/*
 * Keeps the microphone noise gate, optimisation and enhancer as list values in an edit cycle that
 * reloads from the program image and is served each tick. Beside them, a six-point compressor
 * curve and its on/off radios are sent as one raw block, outside the cycle, whenever the curve
 * changes or the choice falls due. Every seventh tick it reports to the facade whether the
 * feedback tab is in view. The enhancer list is built in code as 101 percentages.
 */
#include "pages/music/formmikeparams.h"
#include "ui_formmikeparams.h"

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"
#include "pages/language.h"
#include "device/programimage.h"

#include <QHeaderView>

namespace {

// List index i shows i - 50 percent, so index 0 is -50 % and also off.
constexpr int kEnhanceSteps = 101;      // -50 % .. +50 %
constexpr quint8 kEnhanceOff = 0;
// Reloaded enhancer bytes above this become index 0, the off entry; for example 200 shows as off.
constexpr quint8 kEnhanceWild = 126; // above: taken as off
// Tab index whose being in view is reported as fbcTabActive.
constexpr int kFeedbackTab = 2;
constexpr quint8 kFbcTickPeriod = 6; // the flag is refreshed every seventh tick
constexpr int kFbcRows = 12;

} // namespace

FormMikeParams::FormMikeParams(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::FormMikeParams>())
{
    ui->setupUi(this);
    ui->spinbox_dis->setType(160);

    QTableWidget* table = ui->tablewidget_FBC;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(16); // rows lower than the font would allow
    const int widths[] = {20, 50, 35, 30};
    for (int c = 0; c < 4; ++c)
        table->setColumnWidth(c, widths[c]);
    // The first column numbers the twelve rows 1 to 12.
    for (int r = 0; r < kFbcRows; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        table->setRowHeight(r, 16);
    }

    // Send order of the tick. A reloaded byte the list cannot show is never
    // sent back.
    m_noiseGate = &m_cycle.add(0, upTo(1, groupSender(&IDEVICE::setMikeParam, MIKE_NOISEGATE)));
    m_optimize = &m_cycle.add(0, upTo(2, groupSender(&IDEVICE::setMikeParam, MIKE_OPTIMIZE)));
    m_enhance = &m_cycle.add(0, upTo(kEnhanceSteps - 1, groupSender(&IDEVICE::setMikeParam, MIKE_ENHANCE)));
    m_cycle.bindCombo(*m_noiseGate, ui->comboBox_noisegate);
    m_cycle.bindCombo(*m_optimize, ui->comboBox_option);
    m_cycle.bindCombo(*m_enhance, ui->comboBox_enhance);
    // Bound here but added to no send order; onTimeOut sends it as part of the block.
    m_cycle.bindChoice(m_multiCompOn, {ui->radioButton_2, ui->radioButton}, CEditCycle::Gate::Click);
    connect(ui->btn_reset, &QPushButton::clicked, this, &FormMikeParams::resetPoints);

    ui->groupBox_3->hide();
    ui->groupBox_2->hide();
    ui->groupBox_4->hide();
    ui->btnReadFBC->hide();
    m_cycle.addCover(this, QStringLiteral("THR_mike"), QRect(0, 0, 121, 381), LOCK_MIC_PARAM);
    for (QWidget* w : {ui->comboBox_noisegate, ui->comboBox_option, ui->comboBox_enhance})
        m_cycle.followLock(w, LOCK_MIC_PARAM, CEditCycle::LockMode::Disable);

    // Built after the bindings, while the showing guard exists; the list is cleared and rebuilt
    // from the current language.
    fillEnhanceItems();
    // The compressor starts off, and the radios say so.
    showValues();
}

FormMikeParams::~FormMikeParams() = default;

void FormMikeParams::fillEnhanceItems()
{
    const bool chinese = Language::chinese();
    const auto showing = m_cycle.showing();
    QComboBox* combo = ui->comboBox_enhance;
    combo->clear();
    for (int i = 0; i < kEnhanceSteps; ++i) {
        // Worked: i 0 gives -50% with the off word, 30 gives -20%, 50 gives 0%, 75 gives +25%.
        const int percent = i - 50;
        if (i == 0)
            combo->addItem(QStringLiteral("%1%(%2)").arg(percent).arg(Language::pick(chinese, QStringLiteral("关"),
                                                                                      QStringLiteral("Off"))));
        else if (percent < 0)
            combo->addItem(QStringLiteral("%1%").arg(percent));
        else if (percent == 0)
            combo->addItem(QStringLiteral("0%"));
        else
            combo->addItem(QStringLiteral("+%1%").arg(percent));
    }
}

void FormMikeParams::showValues()
{
    const auto showing = m_cycle.showing();
    m_cycle.push();
}

void FormMikeParams::showPoints()
{
    QSpinBox* const xs[] = {ui->PX, ui->PX_2, ui->PX_3, ui->PX_4, ui->PX_5, ui->PX_6};
    QSpinBox* const ys[] = {ui->PY, ui->PY_2, ui->PY_3, ui->PY_4, ui->PY_5, ui->PY_6};
    // Copies each curve point into its pair of x and y boxes.
    for (int i = 0; i < MikeMultComp::kPointCount; ++i) {
        xs[i]->setValue(ui->MultComp->points[std::size_t(i)].x());
        ys[i]->setValue(ui->MultComp->points[std::size_t(i)].y());
    }
}

void FormMikeParams::resetPoints()
{
    ui->MultComp->resetPoints();
    showPoints();
    // Any nonzero mark makes the next tick send the whole block.
    ui->MultComp->changed = 10;
}

// The curve's points as the unit takes them: x, and the output level on the
// same scale (192 - y, the grid counting downwards).
void FormMikeParams::sendBlock(int length)
{
    m_block[0] = MIKE_MULTICOMP;
    // Then one x, output pair per point from byte 2; point 5 fills bytes 12 and 13, and byte 14 is
    // the spare.
    m_block[1] = m_multiCompOn.raw;
    for (int i = 0; i < MikeMultComp::kPointCount; ++i) {
        const QPoint& p = ui->MultComp->points[std::size_t(i)];
        m_block[std::size_t(2 + 2 * i)] = quint8(p.x());
        m_block[std::size_t(3 + 2 * i)] = quint8(MikeMultComp::kSize - p.y());
    }
    m_block[kBlockSize - 1] = 0;
    // A length of 14 leaves the spare byte out.
    g_pTop->device->sendRaw(GROUP_MIKE, length, m_block.data());
}

void FormMikeParams::reportFeedbackTab()
{
    // Counts ticks; the reset below lets the report run once in seven.
    if (++m_fbcTick <= kFbcTickPeriod)
        return;
    m_fbcTick = 0;
    // Reports 100 only when the unit is online, the page visible and the feedback tab current;
    // otherwise 0.
    const bool shown = g_pTop->device->isOnline() > 0 && isVisible() && ui->tabWidget->currentIndex() == kFeedbackTab;
    g_pTop->fbcTabActive = shown ? 100 : 0;
}

void FormMikeParams::onRefresh(int cmd, int arg1, int arg2)
{
    if (cmd == REFRESH_PROGRAM_IMAGE) {
        const ProgramImage image = g_programImage;
        m_noiseGate->raw = image.byte(ProgramImage::micNoiseGate);
        m_enhance->raw = image.byte(ProgramImage::micEnhance);
        // No byte of the image is known to hold the optimisation: it is read
        // with the enhancer's, and what the list cannot show selects nothing
        // and is never sent back.
        m_optimize->raw = image.byte(ProgramImage::micEnhance);
        if (m_enhance->raw > kEnhanceWild)
            m_enhance->raw = kEnhanceOff;
        showValues();
    } else if (cmd == REFRESH_STATUS) {
        m_cycle.handleRefresh(cmd, arg1, arg2);
    }
}

void FormMikeParams::onTimeOut()
{
    // Cycle values go first, then the feedback report, then the curve.
    m_cycle.serve();
    reportFeedbackTab();
    MikeMultComp* curve = ui->MultComp;
    // Once a point has been selected, its boxes are refreshed once and the mark is cleared.
    if (curve->lastSelected >= 0) {
        curve->lastSelected = -1;
        showPoints();
    }
    // A curve edit sends all fifteen bytes; if the on/off choice is also due, a second, shorter
    // block follows in the same tick.
    if (curve->changed != 0) {
        curve->changed = 0;
        sendBlock(kBlockSize);
    }
    // The on/off choice goes without the spare byte.
    if (m_multiCompOn.takeDue())
        sendBlock(kBlockSize - 1);
}
