/*
 * Keeps the unit's setup block as one edit value per byte inside an edit cycle. The constructor
 * creates the values, binds them to the form's controls and shows the start block. Each tick first
 * announces changed maxima to the other pages and to the device model, then lets the cycle send
 * pending bytes, then renews the texts. A REFRESH_DEVICE_SETUP reply replaces every byte with the
 * unit's block and shows it clamped, and a loaded ".dvf" file is clamped, shown and sent whole.
 * The AGC threshold slots keep the three thresholds ordered by moving one another's limits.
 */
#include "pages/system/formdevicesetup.h"
#include "ui_formdevicesetup.h"

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/setupblock.h"
#include "device/topdevice.h"
#include "pages/system/blockfile.h"

#include <QApplication>
#include <QEvent>

namespace {

// The order in which the tick sends pending bytes.
constexpr int kSendOrder[DEVICE_SETUP_BLOCK_SIZE] = {0,  28, 29, 6,  7,  8,  9,  10, 1,  2,  11, 12, 3,  4,  13,
                                                     14, 15, 5,  16, 17, 27, 18, 19, 20, 21, 22, 23, 24, 25, 26};

// The maxima the tick announces, in its order: the block byte, its slot in
// the announced values, and the REFRESH_MAX_LEVEL target (-1: none).
struct Announced
{
    int byte;
    int slot;
    int target;
};
// Each slot from 0 to 7 appears once, so each m_announced entry tracks exactly one byte. The
// surround maximum has no target: it is only recorded, never broadcast. Target 2, the subwoofer
// maximum, is the level the two subwoofer volume boxes follow in bindControls.
constexpr Announced kAnnounced[] = {{SETUP_MUSIC_PEQ_MAX, 7, 9}, {SETUP_MIKE_PEQ_MAX, 6, 8}, {SETUP_SUB_MAX, 5, 2},
                                    {SETUP_MIKE_MAX, 1, 0},      {SETUP_MUSIC_MAX, 0, 1},    {SETUP_CENTER_MAX, 3, 3},
                                    {SETUP_SURROUND_MAX, 4, -1}, {SETUP_FX_MAX, 2, 4}};
// Start values that differ from the start block, so the first tick announces
// every maximum.
constexpr std::array<quint8, 8> kAnnouncedStart = {61, 63, 61, 60, 60, 60, 28, 58};

constexpr quint8 kLanguageStart = 235;
constexpr int kStoredSettingsProgram = 46;
// Number of entries fillLevelList puts in comboBox1. With the step factor used there, the last one
// is about 0.775 mV times 1.12185 to the 74th power, shown as roughly 3.84Vrms.
constexpr int kLevelItems = 75;

} // namespace

FormDeviceSetup::FormDeviceSetup(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::FormDeviceSetup>())
    , m_language(kLanguageStart)
{
    ui->setupUi(this);
    hide();

    const DeviceSetupBlock start = SetupBlock::startValues();
    // Values are added to the cycle in kSendOrder, not in index order, because that order is the
    // one the tick sends pending bytes in. m_bytes still maps each block index to its value. Each
    // value's sender writes its own index through setDeviceSetupByte.
    for (int index : kSendOrder)
        m_bytes[size_t(index)] = &m_cycle.add(start[size_t(index)], groupSender(&IDEVICE::setDeviceSetupByte, quint8(index)));
    m_announced = kAnnouncedStart;
    // Needs every m_bytes entry set, because each binding dereferences one.
    bindControls();

    ui->groupBox_5->hide();
    fillLevelList();
    ui->comboBox1->hide();
    showSetupBlock();

    // These controls start hidden. label_30 and comboBox_music_spdif are shown again only by a
    // REFRESH_STATUS that reports an S/PDIF input. The AGC time boxes stay hidden while their
    // sliders remain bound to the same bytes.
    for (QWidget* w : {static_cast<QWidget*>(ui->spinbox_AGC_attack_time), static_cast<QWidget*>(ui->spinbox_AGC_decay_time),
                       static_cast<QWidget*>(ui->label_30), static_cast<QWidget*>(ui->comboBox_music_spdif),
                       static_cast<QWidget*>(ui->reloadprog), static_cast<QWidget*>(ui->saveprog)})
        w->hide();
}

FormDeviceSetup::~FormDeviceSetup() = default;

void FormDeviceSetup::bindControls()
{
    // The maxima and subwoofer volumes step by one with a per-channel offset, and the equaliser
    // caps step by 0.1. on_spinbox_music_max_valueChanged adds 30 back to the music maximum's
    // shown value.
    ui->spinbox_music_max->setRawScale(1, -30);
    ui->spinbox_mike_max->setRawScale(1, -26);
    ui->spinbox_effect_max->setRawScale(1, -30);
    ui->spinbox_sub_max->setRawScale(1, -20);
    ui->spinbox_sub_sing->setRawScale(1, -20);
    ui->spinbox_sub_dance->setRawScale(1, -20);
    ui->spinbox_mike_peq_gain->setRawScale(0.1, 6);
    ui->spinbox_music_peq_gain->setRawScale(0.1, 6);

    CEditCycle& c = m_cycle;
    auto& b = m_bytes;
    c.bindBox(*b[SETUP_MUSIC_MAX], ui->spinbox_music_max);
    c.bindBox(*b[SETUP_MIKE_MAX], ui->spinbox_mike_max);
    c.bindBox(*b[SETUP_FX_MAX], ui->spinbox_effect_max);
    // Plain boxes take their offset here. showSetupBlock subtracts the same 30 when it sets the
    // center maximum and the two detection thresholds, so both places must change together.
    c.bindBox(*b[SETUP_CENTER_MAX], ui->spinbox_cent_max, -30);
    c.bindBox(*b[SETUP_SURROUND_MAX], ui->spinbox_surround_max);
    c.bindBox(*b[SETUP_SUB_MAX], ui->spinbox_sub_max);
    c.bindCombo(*b[SETUP_MUSIC_INPUT], ui->comboBox_music_line_input_select);
    c.bindCombo(*b[SETUP_MUSIC_SWITCH], ui->comboBox_music_start);
    c.bindCombo(*b[SETUP_MUSIC_SIGNAL], ui->comboBox_music_spdif);
    c.bindBox(*b[SETUP_MUSIC_DETECT_THR], ui->spinbox_music_check_threshold, -30);
    c.bindBox(*b[SETUP_MUSIC_DETECT_TIME], ui->spinbox_music_check_time);
    c.bindBox(*b[SETUP_MIKE_DETECT_THR], ui->spinbox_mike_check_threshold, -30);
    c.bindBox(*b[SETUP_MIKE_DETECT_TIME], ui->spinbox_mike_check_time);
    c.bindBox(*b[SETUP_SUB_SING_VOL], ui->spinbox_sub_sing);
    c.bindBox(*b[SETUP_SUB_DISC_VOL], ui->spinbox_sub_dance);
    c.bindCombo(*b[SETUP_SUB_MODE], ui->comboBox_sub_mode);
    c.bindCombo(*b[SETUP_RECALL_SELECT], ui->comboBox_program_select);
    c.bindCombo(*b[SETUP_POWERON_EFFECT], ui->comboBox_init_effect);
    // A click on the auto lock comes only from the operator: it counts
    // without the focus test, as a mute button's click does.
    c.bindMute(*b[SETUP_AUTO_LOCK], ui->checkBox_auto_lock, {});
    c.bindCheck(*b[SETUP_AGC_ON], ui->checkBox_AGC_ONOFF);
    c.bindBox(*b[SETUP_AGC_ATTACK_GAIN], ui->spinbox_AGC_Attack_gain);
    c.bindBox(*b[SETUP_AGC_DECAY_GAIN], ui->spinbox_AGC_decay_gain);
    c.bindBox(*b[SETUP_AGC_BIG_THR], ui->spinbox_AGC_bigsig_thre, -61);
    c.bindBox(*b[SETUP_AGC_LOW_THR], ui->spinbox_AGC_lowsig_thre, -61);
    c.bindBox(*b[SETUP_AGC_NOSIG_THR], ui->spinbox_AGC_nosig_thre, -61);
    // The slider and the box share one edit value. The attack time has a third writer,
    // on_comboBox_att_currentIndexChanged.
    c.bindSlider(*b[SETUP_AGC_ATTACK_TIME], ui->slider_agc_att);
    c.bindBox(*b[SETUP_AGC_ATTACK_TIME], ui->spinbox_AGC_attack_time);
    c.bindSlider(*b[SETUP_AGC_DECAY_TIME], ui->slider_agc_decay);
    c.bindBox(*b[SETUP_AGC_DECAY_TIME], ui->spinbox_AGC_decay_time);
    c.bindCombo(*b[SETUP_SUB_FOLLOW_MUSIC], ui->comboBox_sub_vol_by_music);
    c.bindBox(*b[SETUP_MIKE_PEQ_MAX], ui->spinbox_mike_peq_gain);
    c.bindBox(*b[SETUP_MUSIC_PEQ_MAX], ui->spinbox_music_peq_gain);

    // Makes the subwoofer volume boxes follow REFRESH_MAX_LEVEL target 2, the one announceMaxima
    // broadcasts for SETUP_SUB_MAX.
    c.followMaxLevel(2, nullptr, ui->spinbox_sub_sing);
    c.followMaxLevel(2, nullptr, ui->spinbox_sub_dance);

    // The covers are crossed: the microphone lock covers the music group and
    // the music lock the microphone group, as the unit reports them.
    QWidget* area = ui->devicesetupwidget;
    c.addCover(area, QStringLiteral("THR_mike"), ui->groupBox_4->geometry(), LOCK_MIC_PARAM);
    c.addCover(area, QStringLiteral("THR_music"), ui->groupBox_mike->geometry(), LOCK_MUSIC_PARAM);
    c.addCover(area, QStringLiteral("THR_sub"), ui->groupBox_2->geometry(), LOCK_SUB_PARAM);
    c.addCover(area, QStringLiteral("THR_center"), ui->groupBox_8->geometry(), LOCK_CENTER_PARAM);
}

void FormDeviceSetup::fillLevelList()
{
    // Line levels from 0.775 mV upwards in steps of about 1 dB.
    float level = 0.775f;
    // Each item is about 1 dB above the last. Above 100 mV the text switches to volts: item 42 is
    // about 97 mV and shows "97.0mVrms", while item 43 is about 108.8 mV and shows "0.11Vrms".
    for (int i = 0; i < kLevelItems; ++i) {
        if (level > 100.0f)
            ui->comboBox1->addItem(QString::number(level / 1000.0f, 'f', 2) + QStringLiteral("Vrms"));
        else
            ui->comboBox1->addItem(QString::number(level, 'f', 1) + QStringLiteral("mVrms"));
        level *= 1.1218506642235455f;
    }
}

DeviceSetupBlock FormDeviceSetup::block() const
{
    DeviceSetupBlock out;
    // Reads each value's raw byte by block index, so the result is in block order whatever order
    // the values were sent in.
    for (int i = 0; i < DEVICE_SETUP_BLOCK_SIZE; ++i)
        out[size_t(i)] = m_bytes[size_t(i)]->raw;
    return out;
}

void FormDeviceSetup::showSetupBlock()
{
    // What the page shows is the unit's or the file's value, never an edit.
    CEditCycle::Showing showing(m_cycle);
    // Every byte within what its control can give, before it is shown or
    // sent: no combo box is left without an item, no code goes out that the
    // page could not have made.
    const DeviceSetupBlock shown = SetupBlock::clamped(block());
    // Writes the clamped bytes back into the values. After this, what block() saves or sends is
    // exactly what the controls show.
    for (int i = 0; i < DEVICE_SETUP_BLOCK_SIZE; ++i)
        byte(i) = shown[size_t(i)];
    Ui::FormDeviceSetup& f = *ui;

    f.spinbox_mike_max->setRaw(byte(SETUP_MIKE_MAX));
    f.spinbox_music_max->setRaw(byte(SETUP_MUSIC_MAX));
    f.spinbox_sub_max->setRaw(byte(SETUP_SUB_MAX));
    f.spinbox_cent_max->setValue(byte(SETUP_CENTER_MAX) - 30);
    f.spinbox_surround_max->setValue(byte(SETUP_SURROUND_MAX));
    f.spinbox_sub_sing->setRaw(byte(SETUP_SUB_SING_VOL));
    f.spinbox_sub_dance->setRaw(byte(SETUP_SUB_DISC_VOL));
    f.comboBox_sub_mode->setCurrentIndex(byte(SETUP_SUB_MODE));
    f.comboBox_program_select->setCurrentIndex(byte(SETUP_RECALL_SELECT));
    f.comboBox_init_effect->setCurrentIndex(byte(SETUP_POWERON_EFFECT));
    f.comboBox_music_start->setCurrentIndex(byte(SETUP_MUSIC_SWITCH));
    f.comboBox_music_line_input_select->setCurrentIndex(byte(SETUP_MUSIC_INPUT));
    f.comboBox_music_spdif->setCurrentIndex(byte(SETUP_MUSIC_SIGNAL));
    f.spinbox_effect_max->setRaw(byte(SETUP_FX_MAX));
    f.spinbox_music_check_threshold->setValue(byte(SETUP_MUSIC_DETECT_THR) - 30);
    f.spinbox_music_check_time->setValue(byte(SETUP_MUSIC_DETECT_TIME));
    f.spinbox_mike_check_threshold->setValue(byte(SETUP_MIKE_DETECT_THR) - 30);
    f.spinbox_mike_check_time->setValue(byte(SETUP_MIKE_DETECT_TIME));
    // Any nonzero byte shows the auto lock as ticked.
    f.checkBox_auto_lock->setChecked(byte(SETUP_AUTO_LOCK) != 0);
    f.comboBox_sub_vol_by_music->setCurrentIndex(byte(SETUP_SUB_FOLLOW_MUSIC));
    // The equaliser caps bound the model's gains: a file's 200 must not lift them.
    f.spinbox_mike_peq_gain->setRaw(byte(SETUP_MIKE_PEQ_MAX));
    f.spinbox_music_peq_gain->setRaw(byte(SETUP_MUSIC_PEQ_MAX));
}

bool FormDeviceSetup::saveSetupFile()
{
    // Saves the page's own block, not m_setup, so edits made since the last read are included.
    return saveBlockFile(this, tr("device Files (*.dvf)"), SetupBlock::toFile(block()));
}

bool FormDeviceSetup::loadSetupFile()
{
    // Reads a file of the block's size. The caller has to call showSetupBlock, which also clamps
    // the loaded bytes.
    const auto file = loadBlockFile(this, tr("device Files (*.dvf)"), DEVICE_SETUP_BLOCK_SIZE, false);
    if (!file)
        return false;
    const auto loaded = SetupBlock::fromFile(*file);
    // Raw writes: the loaded bytes stay unclamped until showSetupBlock runs.
    for (int i = 0; i < DEVICE_SETUP_BLOCK_SIZE; ++i)
        byte(i) = (*loaded)[size_t(i)];
    return true;
}

void FormDeviceSetup::announceMaxima()
{
    IDEVICE* device = g_pTop->device;
    for (const Announced& a : kAnnounced) {
        const quint8 value = byte(a.byte);
        // Only a byte that differs from its last announced value goes on. For example, a subwoofer
        // maximum byte going from 20 to 25 stores 25 in slot 5, broadcasts REFRESH_MAX_LEVEL with
        // 25 and target 2, and caps both subwoofer volume boxes at the maximum box's shown value.
        if (value == m_announced[size_t(a.slot)])
            continue;
        m_announced[size_t(a.slot)] = value;
        if (a.target >= 0)
            device->broadcastRefresh(REFRESH_MAX_LEVEL, value, a.target);
        if (a.byte == SETUP_MUSIC_PEQ_MAX || a.byte == SETUP_MIKE_PEQ_MAX) {
            // An equaliser cap is also loaded into the device model, and REFRESH_CURVE asks the
            // curve views to redraw against the new bound.
            device->loadDeviceSetupByte(quint8(a.byte), value);
            device->broadcastRefresh(REFRESH_CURVE, 0, 0);
        } else if (a.byte == SETUP_SUB_MAX) {
            ui->spinbox_sub_dance->setMaximum(ui->spinbox_sub_max->value());
            ui->spinbox_sub_sing->setMaximum(ui->spinbox_sub_max->value());
        }
    }
}

void FormDeviceSetup::onTimeOut()
{
    // Announcements first, so the other pages know a new maximum before the
    // unit gets it; then the sends; then the texts.
    announceMaxima();
    m_cycle.serve();
    if (m_language.changed())
        applyLanguage();
}

// A second entry point to the same tick.
void FormDeviceSetup::TimeOutSlot()
{
    onTimeOut();
}

void FormDeviceSetup::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case REFRESH_STATUS: {
        // The S/PDIF signal choice is offered only while the status record reports an S/PDIF
        // input.
        const bool spdif = g_pTop->device->getStatusRecord().spdifInput != 0;
        ui->label_30->setVisible(spdif);
        ui->comboBox_music_spdif->setVisible(spdif);
        m_cycle.handleRefresh(cmd, arg1, arg2);
        break;
    }
    case REFRESH_DEVICE_SETUP:
        // Runs on the GUI thread while the connect flow waits in delayMs.
        g_pTop->noteReply(CTOPVORX::ReplyDeviceSetup);
        // m_setup keeps the unit's block unclamped; the per-byte copy is then clamped and shown.
        m_setup = g_pTop->device->getDeviceSetupBlock();
        for (int i = 0; i < DEVICE_SETUP_BLOCK_SIZE; ++i)
            byte(i) = m_setup[size_t(i)];
        showSetupBlock();
        break;
    case REFRESH_MAX_LEVEL:
        m_cycle.handleRefresh(cmd, arg1, arg2);
        break;
    default:
        break;
    }
}

void FormDeviceSetup::on_spinbox_music_max_valueChanged(double shown)
{
    // The init box's limit follows the maximum on the unit's scale: a shown maximum of -10 allows
    // an initial value up to 20.
    ui->spinbox_music_init->setMaximum(int(shown + 30));
}

void FormDeviceSetup::on_spinbox_cent_max_valueChanged(int value)
{
    ui->spinbox_cent_init->setMaximum(value);
}

void FormDeviceSetup::on_spinbox_surround_max_valueChanged(int value)
{
    ui->spinbox_surround_init->setMaximum(value);
}

void FormDeviceSetup::on_comboBox_att_currentIndexChanged(int index)
{
    if (!m_cycle.operatorEdit(ui->comboBox_att))
        return;
    // Only the operator's choices count. Index 0, 1 and 2 give 5, 9 and 11; any other index, such
    // as -1 for an empty combo box, gives 9.
    static constexpr quint8 kAttackSteps[] = {5, 9, 11};
    m_bytes[SETUP_AGC_ATTACK_TIME]->edit(index >= 0 && index < 3 ? kAttackSteps[index] : 9);
}

// The three AGC thresholds stay in strict order, at least 1 dB apart.
void FormDeviceSetup::on_spinbox_AGC_bigsig_thre_valueChanged(int value)
{
    // For example, a big-signal threshold of -20 limits the low-signal threshold to -21.
    if (m_cycle.operatorEdit(ui->spinbox_AGC_bigsig_thre))
        ui->spinbox_AGC_lowsig_thre->setMaximum(value - 1);
}

void FormDeviceSetup::on_spinbox_AGC_lowsig_thre_valueChanged(int value)
{
    if (!m_cycle.operatorEdit(ui->spinbox_AGC_lowsig_thre))
        return;
    // The low threshold sits between the other two, so it moves the big threshold's minimum and
    // the no-signal threshold's maximum.
    ui->spinbox_AGC_bigsig_thre->setMinimum(value + 1);
    ui->spinbox_AGC_nosig_thre->setMaximum(value - 1);
}

void FormDeviceSetup::on_spinbox_AGC_nosig_thre_valueChanged(int value)
{
    if (m_cycle.operatorEdit(ui->spinbox_AGC_nosig_thre))
        ui->spinbox_AGC_lowsig_thre->setMinimum(value + 1);
}

void FormDeviceSetup::on_btnsave_clicked()
{
    saveSetupFile();
}

void FormDeviceSetup::on_btnopen_clicked()
{
    if (!loadSetupFile())
        return;
    // Shows the loaded block first, so the block sent is the clamped one. A cancelled or failed
    // load sends nothing.
    showSetupBlock();
    g_pTop->device->setDeviceSetupBlock(SetupBlock::toWire(block()));
}

void FormDeviceSetup::on_btnread_clicked()
{
    // The answer arrives later as REFRESH_DEVICE_SETUP, which onRefresh shows.
    g_pTop->device->requestDeviceSetup();
}

void FormDeviceSetup::on_btnclose_clicked()
{
    hide();
}

void FormDeviceSetup::on_saveprog_clicked()
{
    // The unit stores its current settings as program 46.
    g_pTop->device->storeUnitProgram(kStoredSettingsProgram, blankProgramName());
}

void FormDeviceSetup::on_reloadprog_clicked()
{
    IDEVICE* device = g_pTop->device;
    device->setUiBusy(100);
    // The busy flag and cursor cover both the recall and the fetch. Both are restored whatever the
    // fetch returns, and its result is ignored.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    device->recallUnitProgram(kStoredSettingsProgram);
    if (m_fetchProgram)
        m_fetchProgram(0);
    QApplication::restoreOverrideCursor();
    device->setUiBusy(0);
}

void FormDeviceSetup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        applyLanguage();
    CPage::changeEvent(event);
}

void FormDeviceSetup::applyLanguage()
{
    // Uses the watch's cached language, the same one onTimeOut tested, rather than asking Language
    // again.
    const bool zh = Language::isChinese(m_language.cached());
    const auto text = [zh](const char* chinese, const char* english) {
        return zh ? tr(chinese) : tr(english);
    };
    Ui::FormDeviceSetup& f = *ui;

    f.label_5->setText(text("设备设置", "configuration"));
    f.groupBox_mike->setTitle(text("话筒", "Mike"));
    f.groupBox_4->setTitle(text("音乐", "Music"));
    f.groupBox_2->setTitle(text("超低音", "Subwoofer"));
    f.groupBox_8->setTitle(text("中置", "Center"));
    f.groupBox_9->setTitle(text("环绕", "Surround"));
    for (QLabel* l : {f.label, f.label_18, f.label_20, f.label_31, f.label_33})
        l->setText(text("最大音量", "MaxVol"));
    f.label_3->setText(text("效果最大音量", "EffectMaxVol"));
    for (QLabel* l : {f.label_26, f.label_22})
        l->setText(text("检测阀值", "CheckThreshold"));
    for (QLabel* l : {f.label_27, f.label_23})
        l->setText(text("检测时间", "CheckTime"));
    f.label_24->setText(text("输入线路", "InputLine"));
    f.label_25->setText(text("切换速度", "AudioSpeed"));
    f.label_30->setText(text("输入信号", "InputSignal"));
    f.label_7->setText(text("演唱音量", "Sing Vol"));
    f.label_8->setText(text("热舞音量", "DISC Vol"));
    f.label_9->setText(text("操作", "Operation"));
    f.label_11->setText(text("程式调用选择", "Remote_rcall"));
    f.label_12->setText(text("开机效果", "EffectIni"));
    for (QLabel* l : {f.label_19, f.label_2, f.label_32, f.label_34, f.label_21})
        l->setText(text("初始音量", "InitVol"));
    f.label_4->setText(text("效果初始音量", "EffectIniVol"));

    f.comboBox_music_start->setItemText(0, text("渐变", "gradually"));
    f.comboBox_music_start->setItemText(1, text("立即", "immediately"));
    f.comboBox_music_spdif->setItemText(0, text("模拟", "Analog"));
    f.comboBox_music_spdif->setItemText(1, tr("S/PDIF"));
    f.comboBox_sub_mode->setItemText(0, text("自动", "Auto"));
    f.comboBox_sub_mode->setItemText(1, text("手动", "Manual"));
    f.comboBox_program_select->setItemText(0, text("预置", "Preset"));
    f.comboBox_program_select->setItemText(1, text("用户", "User"));
    f.comboBox_init_effect->setItemText(0, text("关机前状态", "Auto Save"));
    f.comboBox_init_effect->setItemText(1, text("用户程式1", "User 1"));
    f.comboBox_init_effect->setItemText(2, text("用户程式2", "User 2"));
    f.comboBox_init_effect->setItemText(3, text("用户程式3", "User 3"));
    f.comboBox_init_effect->setItemText(4, text("用户程式4", "User 4"));

    f.reloadprog->setText(text("调用预设效果", "LoadEffect"));
    f.saveprog->setText(text("存储预设效果", "SaveEffect"));
    f.checkBox_auto_lock->setText(text("自动上锁", "Auto Lock"));
    f.btnopen->setText(text("从电脑装载文件", "Open"));
    f.btnsave->setText(text("存储到电脑", "Save"));
    f.btnread->setText(text("读", "Read"));
}
