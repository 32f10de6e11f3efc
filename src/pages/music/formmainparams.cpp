/*
 * Music parameter page. Noise gate, balance, enhance, pitch, music delay and the three compressor
 * values are registered with the edit cycle in send order and bound to their controls. The
 * compressor curve redraws on operator edits of threshold and ratio, and a drag on the curve is
 * fed back into those values. A program-image refresh loads all eight values from a copy of the
 * global image and shows them; status refreshes go to the cycle and all others are ignored. Each
 * timeout sets the texts if the language moved, serves the cycle and then takes any curve drag.
 */
#include "pages/music/formmainparams.h"
#include "ui_formmainparams.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "device/programimage.h"

#include <QTabWidget>

namespace {

constexpr quint8 kMusicChannel = 1; // channel of the compressor commands
// The buttons btnp1..btnp15 map to pitch raw values 0..14; the start value 7 is btnp8.
constexpr quint8 kPitchSteps = 15;
// Items 0..40; the start value 20 is "左右100%".
constexpr quint8 kBalanceSteps = 41;

// "右  0%" .. "右 95%", "左右100%", "左 95%" .. "左 0%": the side that is
// turned down, and how far it still sounds.
QString balanceLabel(int i)
{
    // For example, i = 0 gives "右  0%", i = 19 gives "右 95%", i = 21 gives "左 95%" and i = 40
    // gives "左 0%".
    if (i < 20)
        return QStringLiteral("右 %1%").arg(5 * i, 2);
    if (i == 20)
        return QStringLiteral("左右100%");
    return QStringLiteral("左 %1%").arg(5 * (40 - i));
}

// Every text the language decides, in the order they are set: a control's
// text (or title), one item of a list or one tab. No English: kept as is.
struct PageText
{
    const char* name;
    int item; // -1: the control's own text
    const char* zh;
    const char* en;
};

// label_tit has no English, so applyTexts() skips it in English.
const PageText kTexts[] = {
    {"combobox_noisegate", 0, "关", "Off"},
    {"label_cat", -1, "上冲时间", "Attack time"},
    {"label_cra", -1, "比例", "Ratio"},
    {"label_cth", -1, "阀值", "Threshold"},
    {"label_delay", -1, "延时", "Delay"},
    {"label_lat", -1, "上冲时间", "Attack time"},
    {"label_lho", -1, "保持时间", "Hold time"},
    {"label_lowcut", -1, "低切", "Lowcut"},
    {"label_lre", -1, "释放时间", "Release time"},
    {"label_cre", -1, "释放时间", "Release time"},
    {"label_ltr", -1, "阀值", "Threshold"},
    {"label_m_d_g", -1, "直达声音量", "Direct Vol"},
    {"btn_direct_mute", -1, "静音", "Mute"},
    {"label_m_d_p", -1, "相位", "Phase"},
    {"label_m_e_g", -1, "回声音量", "Echo Vol"},
    {"btn_echo_mute", -1, "静音", "Mute"},
    {"label_m_e_p", -1, "相位", "Phase"},
    {"label_m_r_g", -1, "混响音量", "Reverb Vol"},
    {"btn_reverb_mute", -1, "静音", "Mute"},
    {"label_m_r_p", -1, "相位", "Phase"},
    {"label_noisegate", -1, "噪声门", "Noisegate"},
    {"label_phasel", -1, "音乐左相位", "Music Left Phase"},
    {"label_phaser", -1, "音乐右相位", "Music Right phase"},
    {"label_tit", -1, "音乐参数", nullptr},
    {"tabWidget_2", 0, "压缩", "Limit"},
    {"tabWidget_2", 1, "输入", "Input"},
    {"radio_comp_off", -1, "关", "OFF"},
    {"radio_comp_on", -1, "开", "ON"},
    {"radio_limit_off", -1, "关", "OFF"},
};

// Combos and tabs use the item index; the other kinds ignore it; any other widget kind gets
// nothing.
void setTextOf(QWidget* w, int item, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setItemText(item, text);
    else if (auto* tabs = qobject_cast<QTabWidget*>(w))
        tabs->setTabText(item, text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
}

} // namespace

FormMainParams::FormMainParams(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::FormMainParams>())
{
    ui->setupUi(this);
    ui->spinbox_delay->setType(90);
    ui->spinbox_comp_threshold2->setType(160);
    ui->spinBox_music_delay->setRawScale(0.5, 0);
    // The threshold box reads raw * 0.5 - 20, the same formula showCurve() uses: raw 0 is -20 and
    // raw 72 is 16, the curve's bounds set below.
    ui->spinbox_comp_threshold->setRawScale(0.5, -20);
    for (int i = 0; i < kBalanceSteps; ++i)
        ui->comboBox_balance->addItem(balanceLabel(i));

    CompressorCur* curve = ui->Compwidget;
    curve->thresholdMin = -20.0f;
    curve->thresholdMax = 16.0f;
    curve->ratioEnabled = 1;
    curve->update();

    // Send order of the tick.
    m_noiseGate = &m_cycle.add(0, groupSender(&IDEVICE::setMusicParam, MUSIC_NOISEGATE));
    // Balance starts at 20, the middle item; pitch starts at 7.
    m_balance = &m_cycle.add(20, groupSender(&IDEVICE::setMusicParam, MUSIC_BALANCE));
    m_enhance = &m_cycle.add(0, groupSender(&IDEVICE::setMusicParam, MUSIC_ENHANCE));
    m_pitch = &m_cycle.add(7, groupSender(&IDEVICE::setMusicParam, MUSIC_PITCH));
    m_delay = &m_cycle.add(0, groupSender(&IDEVICE::setCenterParam, CENTER_MUSIC_DELAY));
    m_compOn = &m_cycle.add(0, groupSender(&IDEVICE::setCompOn, kMusicChannel));
    m_threshold = &m_cycle.add(20, groupSender(&IDEVICE::setCompThreshold, kMusicChannel));
    m_ratio = &m_cycle.add(0, groupSender(&IDEVICE::setCompRatio, kMusicChannel));

    m_cycle.bindCombo(*m_noiseGate, ui->combobox_noisegate);
    m_cycle.bindPair(*m_balance, ui->sldr_balancd, ui->comboBox_balance);
    m_cycle.bindCombo(*m_enhance, ui->combobox_enhance);
    m_cycle.bindPair(*m_delay, ui->sldr_music_delay, ui->spinBox_music_delay);
    m_cycle.bindChoice(*m_compOn, {ui->radio_comp_off, ui->radio_comp_on}, CEditCycle::Gate::Click);
    m_cycle.bindPair(*m_threshold, ui->slider_comp_threshold1, ui->spinbox_comp_threshold, CEditCycle::SetBoxBack);
    m_cycle.bindPair(*m_ratio, ui->slider_comp_ratio1, ui->spinbox_comp_ratio1);

    // The curve follows the operator's threshold and ratio.
    auto curveFollows = [this](QWidget* control) {
        return [this, control] {
            if (m_cycle.operatorEdit(control))
                showCurve();
        };
    };
    connect(ui->slider_comp_threshold1, &QSlider::valueChanged, this, curveFollows(ui->slider_comp_threshold1));
    connect(ui->spinbox_comp_threshold, &QDoubleSpinBox::valueChanged, this,
            curveFollows(ui->spinbox_comp_threshold));
    connect(ui->slider_comp_ratio1, &QSlider::valueChanged, this, curveFollows(ui->slider_comp_ratio1));
    connect(ui->spinbox_comp_ratio1, &QComboBox::currentIndexChanged, this, curveFollows(ui->spinbox_comp_ratio1));

    // Pitch buttons count every click, held ones every repeat, without a
    // focus test.
    for (int n = 1; n <= kPitchSteps; ++n) {
        // Looked up by name in order, so list index i is pitch value i.
        auto* button = ui->btnwidget->findChild<QPushButton*>(QStringLiteral("btnp%1").arg(n));
        m_pitchButtons << button;
        connect(button, &QPushButton::clicked, this, &FormMainParams::pitchClicked);
    }

    // The covers take the mouse; the controls beneath them are disabled so
    // they take no keys either.
    m_cycle.addCover(ui->btnwidget, QStringLiteral("THR_pitch"), QRect(-10, -30, 361, 161), LOCK_MUSIC_PITCH);
    for (QPushButton* button : std::as_const(m_pitchButtons))
        m_cycle.followLock(button, LOCK_MUSIC_PITCH, CEditCycle::LockMode::Disable);
    m_cycle.addCover(this, QStringLiteral("THR_param"), QRect(0, 168, 191, 201), LOCK_MUSIC_PARAM);
    for (QWidget* w : {static_cast<QWidget*>(ui->sldr_balancd), static_cast<QWidget*>(ui->comboBox_balance),
                       static_cast<QWidget*>(ui->sldr_music_delay), static_cast<QWidget*>(ui->spinBox_music_delay)})
        m_cycle.followLock(w, LOCK_MUSIC_PARAM, CEditCycle::LockMode::Disable);

    // Shows the start values before the unused group boxes are hidden.
    showValues();
    ui->groupBox_4->hide();
    ui->groupBox->hide();
    ui->groupBox_6->hide();
}

FormMainParams::~FormMainParams() = default;

// The last checked button wins. count() marks the pitch as edited even when no button is checked
// and the value has not changed.
void FormMainParams::pitchClicked()
{
    for (int i = 0; i < m_pitchButtons.size(); ++i)
        if (m_pitchButtons.at(i)->isChecked())
            m_pitch->raw = quint8(i);
    m_pitch->count();
}

void FormMainParams::showCurve()
{
    // Start raw 20 draws the threshold at 20 * 0.5 - 20 = -10.
    ui->Compwidget->threshold = float(m_threshold->raw) * 0.5f - 20.0f;
    ui->Compwidget->ratioIndex = m_ratio->raw;
    ui->Compwidget->update();
}

void FormMainParams::showValues()
{
    const auto showing = m_cycle.showing();
    showCurve();
    m_cycle.push();
    // A step beyond the buttons leaves them as they are.
    if (m_pitch->raw < kPitchSteps)
        m_pitchButtons.at(m_pitch->raw)->setChecked(true);
}

// A drag on the curve becomes the operator's threshold or ratio; a dragged
// threshold counts twice so it goes out on two ticks.
void FormMainParams::takeCurveDrag()
{
    CompressorCur* curve = ui->Compwidget;
    // -1 means no drag, 0 the threshold marker and 1 the ratio marker.
    const qint8 marker = curve->lastSelected;
    if (marker < 0)
        return;
    // Reset at once, so each drag is taken on only one timeout.
    curve->lastSelected = -1;
    const auto showing = m_cycle.showing();
    if (marker == 0) {
        // The curve's lower bound is the box's zero, so the box reads the
        // curve's threshold as the raw code.
        m_threshold->edit(ui->spinbox_comp_threshold->rawOf(curve->threshold), 2);
        // Box and slider take the stored raw value, not the curve's own float.
        ui->spinbox_comp_threshold->setRaw(m_threshold->raw);
        ui->slider_comp_threshold1->setValue(m_threshold->raw);
    } else if (marker == 1) {
        m_ratio->edit(curve->ratioIndex);
        ui->spinbox_comp_ratio1->setCurrentIndex(m_ratio->raw);
        ui->slider_comp_ratio1->setValue(m_ratio->raw);
    }
}

void FormMainParams::applyTexts()
{
    const bool chinese = m_language.chinese();
    for (const PageText& t : kTexts) {
        // In English, an entry without English text keeps whatever the control shows.
        if (!chinese && !t.en)
            continue;
        if (QWidget* w = findChild<QWidget*>(QLatin1String(t.name)))
            setTextOf(w, t.item, QString::fromUtf8(chinese ? t.zh : t.en));
    }
    // This radio button is not in the table; its text is set here in both languages.
    ui->radio_limit_on->setText(Language::pick(chinese, QStringLiteral("开"), QStringLiteral("ON")));
    ui->label_tit->setText(QStringLiteral("音乐"));
}

void FormMainParams::onRefresh(int cmd, int arg1, int arg2)
{
    if (cmd == REFRESH_PROGRAM_IMAGE) {
        const ProgramImage image = g_programImage;
        m_compOn->raw = image.byte(ProgramImage::musicCompOn);
        m_threshold->raw = image.byte(ProgramImage::musicCompThreshold);
        m_ratio->raw = image.byte(ProgramImage::musicCompRatio);
        m_noiseGate->raw = image.byte(ProgramImage::musicNoiseGate);
        m_enhance->raw = image.byte(ProgramImage::musicEnhance);
        m_balance->raw = image.byte(ProgramImage::musicBalance);
        m_pitch->raw = image.byte(ProgramImage::musicPitch);
        m_delay->raw = image.byte(ProgramImage::centerMusicDelay);
        // Shows all eight values and redraws the curve from the new threshold and ratio.
        showValues();
    } else if (cmd == REFRESH_STATUS) {
        m_cycle.handleRefresh(cmd, arg1, arg2);
    }
}

void FormMainParams::onTimeOut()
{
    if (m_language.changed())
        applyTexts();
    m_cycle.serve();
    // Runs after serve(), so a drag taken here goes out on a later tick.
    takeCurveDrag();
}
