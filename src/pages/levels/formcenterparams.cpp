/*
 * Binds the centre output page's five levels (music, direct, effect, output and music delay) to
 * edit values in one CEditCycle. The constructor hides the page and gives each spin box its scale.
 * It then registers the values in send order, binds each one to a slider and spin box pair, ties
 * the output fader to a maximum level and adds two lock covers. reload copies five program-image
 * bytes into the values and pushes them unchanged.
 */
#include "pages/levels/formcenterparams.h"
#include "ui_formcenterparams.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/unitblocks.h"
#include "device/programimage.h"

FormCenterParams::FormCenterParams(QWidget* parent)
    : CLevelPage(parent, 236, {})
    , ui(std::make_unique<Ui::FormCenterParams>())
{
    ui->setupUi(this);
    hide();
    ui->spinBox_output->setRawScale(1, -30);
    ui->spinBox_effect->setRawScale(1, -30);
    // Direct and music use a half step with an offset of −30.5, while output and effect use whole
    // steps from −30.
    ui->spinBox_direct->setRawScale(0.5, -30.5);
    ui->spinBox_music->setRawScale(0.5, -30.5);
    // The delay also moves in half steps, but from 0.
    ui->spinBox_music_delay->setRawScale(0.5, 0);

    // Send order of the tick. 41 lies above the output and effect range:
    // those controls show 0 dB until an edit or a reload.
    m_music = &m_cycle.add(41, groupSender(&IDEVICE::setCenterParam, CENTER_MUSIC_VOL));
    m_direct = &m_cycle.add(41, groupSender(&IDEVICE::setCenterParam, CENTER_DIRECT_VOL));
    m_effect = &m_cycle.add(41, groupSender(&IDEVICE::setCenterParam, CENTER_FX_VOL));
    m_output = &m_cycle.add(41, groupSender(&IDEVICE::setCenterParam, CENTER_OUT_VOL));
    // The music page sends the same delay; the two pages do not follow each other.
    m_delay = &m_cycle.add(0, groupSender(&IDEVICE::setCenterParam, CENTER_MUSIC_DELAY));

    m_cycle.bindPair(*m_direct, ui->sldr_direct, ui->spinBox_direct);
    m_cycle.bindPair(*m_effect, ui->sldr_effect, ui->spinBox_effect);
    m_cycle.bindPair(*m_music, ui->sldr_music, ui->spinBox_music);
    m_cycle.bindPair(*m_output, ui->sldr_output, ui->spinBox_output);
    m_cycle.bindPair(*m_delay, ui->sldr_music_delay, ui->spinBox_music_delay);

    // Only the output fader follows a maximum level, and it passes the slider's own maximum as the
    // extra argument.
    m_cycle.followMaxLevel(3, ui->sldr_output, ui->spinBox_output, ui->sldr_output->maximum());
    m_cycle.addCover(this, QStringLiteral("THR_param"), QRect(470, 70, 141, 231), LOCK_CENTER_PARAM);
    m_cycle.addCover(this, QStringLiteral("THR_vol"), QRect(150, 80, 141, 221), LOCK_CENTER_VOL);
    // A plain push, with no range check, shows the start values; this page has no sync step.
    m_cycle.push();
}

FormCenterParams::~FormCenterParams() = default;

void FormCenterParams::reload(const ProgramImage& image)
{
    m_output->raw = image.byte(ProgramImage::centerGain);
    m_direct->raw = image.byte(ProgramImage::centerDirectGain);
    m_effect->raw = image.byte(ProgramImage::centerEffectGain);
    m_music->raw = image.byte(ProgramImage::centerMusicGain);
    m_delay->raw = image.byte(ProgramImage::centerMusicDelay);
    // Image bytes are pushed exactly as read, with no clamping.
    m_cycle.push();
}
