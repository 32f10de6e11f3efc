/*
 * Shows the unit's lock flags and sends an unlock. A CLockView ties the password field, the lock
 * and unlock buttons and the flag group to the nine check boxes listed in kLockBoxes. Each status
 * refresh lets the view show the unit's state, and the page keeps the returned 16-bit lock word as
 * a low and a high byte. The lock button only asks for lock options; the unlock button starts
 * hidden.
 */
#include "pages/system/formsystemlocka.h"
#include "ui_formsystemlocka.h"

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "pages/system/lockrequest.h"
#include "pages/messagebox.h"

namespace {

// Bit 11 has no name in the lock word; this page calls it the master volume.
constexpr quint16 kLockMasterVolume = 1u << 11;

// checkBox_10 to checkBox_12 stand for no bit: the page never ticks them.
const std::vector<LockBox> kLockBoxes = {
    {"checkBox", LOCK_MIC_VOL},     {"checkBox_2", LOCK_MIC_PARAM},   {"checkBox_3", LOCK_EFFECT_PARAM},
    {"checkBox_4", LOCK_FBC},       {"checkBox_5", LOCK_PROGRAM},     {"checkBox_6", LOCK_MUSIC_VOL},
    {"checkBox_7", LOCK_MUSIC_PARAM}, {"checkBox_8", LOCK_MUSIC_PITCH}, {"checkBox_9", kLockMasterVolume}};

// Wait between the unlock and the handshake that reads the outcome.
constexpr int kUnlockWaitMs = 30;

} // namespace

FormSystemLockA::FormSystemLockA(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::FormSystemLockA>())
{
    ui->setupUi(this);
    hide();
    ui->btn_unlock->hide();
    m_lockView = std::make_unique<CLockView>(this, kLockBoxes, ui->lineEdit, ui->btn_lock, ui->btn_unlock,
                                             ui->groupBox_2);
}

FormSystemLockA::~FormSystemLockA() = default;

void FormSystemLockA::applyLanguage()
{
    const bool zh = m_language.chinese();
    auto text = [zh](const char* chinese, const char* english) {
        return zh ? tr(chinese) : tr(english);
    };
    Ui::FormSystemLockA& f = *ui;
    f.groupBox->setTitle(text("密码", "Password"));
    f.label->setText(text("密码(字母或数字):", "Password:"));
    f.groupBox_2->setTitle(text("加锁选项", "Lock flag"));
    f.checkBox->setText(text("话筒音量", "MIC Volume"));
    f.checkBox_2->setText(text("话筒参数", "MIC Parameters"));
    f.checkBox_3->setText(text("效果参数", "Effect Parameter"));
    f.checkBox_4->setText(text("反馈抑制", "Feedback Cancel"));
    f.checkBox_5->setText(text("程式", "Program"));
    f.checkBox_6->setText(text("音乐音量", "Music Volume"));
    f.checkBox_7->setText(text("音乐参数", "Music Parameter"));
    f.checkBox_8->setText(text("音量变调", "Music Pitch"));
    f.checkBox_9->setText(text("主音量", "Master Volume"));
    f.btn_lock->setText(text("加锁", "Lock"));
    f.btn_unlock->setText(text("解锁", "unlock"));
}

void FormSystemLockA::onRefresh(int cmd, int, int)
{
    if (cmd != REFRESH_STATUS)
        return;
    const quint16 flags = m_lockView->showStatus();
    // For example, a word of 0x0823 gives 0x23 here and 0x08 in m_lockFlagsB; the master volume
    // bit 11 lands in bit 3 of the high byte.
    m_lockFlagsA = quint8(flags & 0xFF);
    m_lockFlagsB = quint8(flags >> 8);
}

void FormSystemLockA::onTimeOut()
{
    if (m_language.changed())
        applyLanguage();
}

void FormSystemLockA::on_btnclose_clicked()
{
    hide();
}

// Sent whatever the link state (the model drops the record offline); the
// handshake's reply brings the unit's lock state back.
void FormSystemLockA::on_btn_unlock_clicked()
{
    const auto password = LockRequest::password(this, ui->lineEdit->text(),
                                                Language::chinese() ? tr("解锁") : tr("unlock"));
    // Without a password nothing is sent.
    if (!password)
        return;
    IDEVICE* device = g_pTop->device;
    device->sendLock(LockRecord::unlock(*password).bytes());
    // The wait lets the unlock record go out before the handshake asks for the resulting state.
    delayMs(kUnlockWaitMs);
    device->sendConnect();
}

void FormSystemLockA::on_btn_lock_clicked()
{
    const bool zh = Language::chinese();
    showWarning(this, zh ? tr("加锁") : tr("lock"), zh ? tr("请选择加锁选项.") : tr("Please select the lock option."));
}
