/*
 * Binds the always-visible strip of music, microphone and effect faders and the
 * feedback-suppressor combo to edit values in one CEditCycle. The constructor registers the values
 * (their order is the send order), binds them to widgets, ties the three faders to maximum levels
 * and adds four lock covers. reload copies four program-image bytes into the values. sync keeps
 * the feedback level inside the combo's list and then pushes every value to its widgets.
 */
#include "pages/levels/form3vol.h"
#include "ui_form3vol.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/unitblocks.h"
#include "device/programimage.h"

namespace {
constexpr quint8 kStartVolume = 21;
constexpr int kFeedbackLevels = 6;
} // namespace

Form3Vol::Form3Vol(QWidget* parent)
    : CLevelPage(parent, CLanguageWatch::kUnset, {})
    , ui(std::make_unique<Ui::Form3Vol>())
{
    ui->setupUi(this);
    ui->spinBox_musicvol->setRawScale(1, -30);
    ui->spinBox_mikevol->setRawScale(1, -26);
    ui->spinBox_effectvol->setRawScale(1, -30);

    // Send order of the tick: music, effect, microphone, feedback.
    m_music = &m_cycle.add(kStartVolume, groupSender(&IDEVICE::setMusicParam, MUSIC_IN_VOL));
    // Effect is added before the microphone, so it goes out second although it is bound after the
    // microphone.
    m_effect = &m_cycle.add(kStartVolume, groupSender(&IDEVICE::setMikeParam, MIKE_FX_LEVEL));
    m_mike = &m_cycle.add(kStartVolume, groupSender(&IDEVICE::setMikeParam, MIKE_IN_VOL));
    // Feedback starts at 0, the level sync also falls back to.
    m_feedback = &m_cycle.add(0, groupSender(&IDEVICE::setMikeParam, MIKE_FBC));

    // Music and effect pairs pass SetBoxBack; the microphone pair keeps the default binding.
    m_cycle.bindPair(*m_music, ui->sldrmusicvol, ui->spinBox_musicvol, CEditCycle::SetBoxBack);
    m_cycle.bindPair(*m_mike, ui->sldrmikevol, ui->spinBox_mikevol);
    m_cycle.bindPair(*m_effect, ui->sldreffectvol, ui->spinBox_effectvol, CEditCycle::SetBoxBack);
    m_cycle.bindCombo(*m_feedback, ui->comboBox_FBX);

    m_cycle.followMaxLevel(0, ui->sldrmikevol, ui->spinBox_mikevol);
    m_cycle.followMaxLevel(1, ui->sldrmusicvol, ui->spinBox_musicvol);
    m_cycle.followMaxLevel(4, ui->sldreffectvol, ui->spinBox_effectvol);

    // Each cover has its own name, rectangle and lock flag. The music cover's rectangle begins at
    // x = −90, left of the page's edge.
    m_cycle.addCover(this, QStringLiteral("THR_music"), QRect(-90, 0, 281, 26), LOCK_MUSIC_VOL);
    m_cycle.addCover(this, QStringLiteral("THR_mike"), QRect(270, 0, 191, 26), LOCK_MIC_VOL);
    m_cycle.addCover(this, QStringLiteral("THR_effect"), QRect(500, 0, 191, 26), LOCK_EFFECT_VOL);
    m_cycle.addCover(this, QStringLiteral("THR_FBX"), QRect(770, 0, 101, 26), LOCK_FBC);

    // Going through sync rather than a bare push applies the feedback range rule to the start
    // values too.
    sync();
}

Form3Vol::~Form3Vol() = default;

void Form3Vol::sync()
{
    // A level the combo box does not list is taken as off.
    if (m_feedback->raw >= kFeedbackLevels)
        m_feedback->raw = 0;
    m_cycle.push();
}

void Form3Vol::reload(const ProgramImage& image)
{
    // The raw fields are set directly, not through edit(). The order here differs from the send
    // order, and only sync makes the new values reach the widgets.
    m_mike->raw = image.byte(ProgramImage::micVolume);
    m_feedback->raw = image.byte(ProgramImage::micFbcLevel);
    m_effect->raw = image.byte(ProgramImage::micEffectVolume);
    m_music->raw = image.byte(ProgramImage::musicVolume);
    sync();
}
