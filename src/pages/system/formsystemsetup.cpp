/*
 * Edits the unit's infrared and RS-232 code tables and drives its panel lock. Each table lives
 * twice: as bytes in m_irTable or m_rs232Table, and as a row of hex editors found by object name.
 * The show functions copy a table into its editors and the take functions copy the editors back.
 * Every way out of the page (download or save to file) first takes the editors into the table and
 * then runs the clash check; downloads also need the unit online. Replies from the unit arrive
 * through onRefresh, which replaces the tables and shows them again, while the lock part is handed
 * to a CLockView and the LockRequest helpers.
 */
#include "pages/system/formsystemsetup.h"
#include "ui_formsystemsetup.h"

#include "controls/paramspinbox.h"
#include "device/codetables.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "pages/language.h"
#include "pages/system/blockfile.h"
#include "pages/system/lockrequest.h"
#include "pages/messagebox.h"

#include <algorithm>

namespace {

// The RS-232 editors in table order: framing, reply byte, then the commands.
QStringList rs232EditorNames()
{
    // The list has 53 names, and the editor at index i shows table byte i. The 23 fixed names fill
    // bytes 0 to 22, pitch_b7 down to pitch_b1 fill 23 to 29, and pitch_p is byte 30. Then
    // pitch_p1 to p7 fill bytes 31 to 37, u1 to u10 bytes 38 to 47, and p1 to p5 bytes 48 to 52.
    QStringList names{"spinbox_st1", "spinbox_st2", "spinbox_st3", "spinbox_en1", "spinbox_en2", "spinbox_en3",
                      "spinbox_return", "spinbox_music_a_2", "spinbox_music_d_2", "spinbox_mic_a_2",
                      "spinbox_mic_d_2", "spinbox_effect_a_2", "spinbox_effect_d_2", "spinbox_sub_a_2",
                      "spinbox_sub_d_2", "spinbox_cent_a_2", "spinbox_cent_d_2", "spinbox_fbe_2",
                      "spinbox_pitch_a_2", "spinbox_pitch_d_2", "spinbox_bgm_2", "spinbox_dvd_2", "spinbox_aux_2"};
    for (int i = 7; i >= 1; --i)
        names << QStringLiteral("spinbox_pitch_b%1_2").arg(i);
    names << QStringLiteral("spinbox_pitch_p_2");
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("spinbox_pitch_p%1_2").arg(i);
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("spinbox_u%1_2").arg(i);
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("spinbox_p%1_2").arg(i);
    return names;
}

// Looks up each name among the page's descendants and keeps the results in name order, so the list
// order decides which table byte each editor stands for; every name has to exist in the form.
QVector<CHEXSpinBox*> editors(QWidget* page, const QStringList& names)
{
    QVector<CHEXSpinBox*> out;
    for (const QString& name : names) {
        auto* box = page->findChild<CHEXSpinBox*>(name);
        Q_ASSERT(box);
        out << box;
    }
    return out;
}

// Writes table[i] into editor i for every editor, so the table must hold at least as many bytes as
// there are editors.
void showIn(const QVector<CHEXSpinBox*>& boxes, const quint8* table)
{
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setValue(table[i]);
}

// The reverse of showIn: each editor's value is narrowed to one byte and stored at its index, and
// bytes past the last editor keep what they held.
void takeFrom(const QVector<CHEXSpinBox*>& boxes, quint8* table)
{
    for (int i = 0; i < boxes.size(); ++i)
        table[i] = quint8(boxes[i]->value());
}

// The lock tab's boxes; bits 6, 7 and 11 have none.
const std::vector<LockBox> kLockBoxes = {
    {"checkBox", LOCK_MIC_VOL},     {"checkBox_2", LOCK_MIC_PARAM},    {"checkBox_3", LOCK_EFFECT_PARAM},
    {"checkBox_4", LOCK_FBC},       {"checkBox_5", LOCK_PROGRAM},      {"checkBox_6", LOCK_EFFECT_VOL},
    {"checkBox_10", LOCK_MUSIC_VOL}, {"checkBox_11", LOCK_MUSIC_PARAM}, {"checkBox_12", LOCK_MUSIC_PITCH},
    {"checkBox_14", LOCK_SUB_VOL},  {"checkBox_15", LOCK_SUB_PARAM},   {"checkBox_16", LOCK_CENTER_VOL},
    {"checkBox_17", LOCK_CENTER_PARAM}};

// Wraps the first size bytes of a table as a QByteArray for the file writer.
QByteArray bytesOf(const quint8* table, int size)
{
    return QByteArray(reinterpret_cast<const char*>(table), size);
}

} // namespace

FormSystemSetup::FormSystemSetup(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::FormSystemSetup>())
{
    ui->setupUi(this);
    hide();
    // This field only mirrors 255 minus the first IR byte (see on_spinbox_IR1_valueChanged), so
    // the operator cannot type into it.
    ui->spinbox_des_user->setEnabled(false);

    QStringList irNames;
    for (int n = 1; n <= CodeTables::kEditedBytes; ++n)
        irNames << QStringLiteral("spinbox_IR%1").arg(n);
    m_irEditors = editors(this, irNames);
    m_rs232Editors = editors(this, rs232EditorNames());

    // The start table fills the front of the IR area; bytes beyond it stay zero from the member's
    // value initialisation.
    const IrCodeTable ir = CodeTables::irStart();
    std::copy(ir.begin(), ir.end(), m_irTable.begin());
    // The unlock button stays hidden until a status reply shows a lock; from then on
    // CLockView::show switches the buttons and the options group.
    ui->btn_unlock->hide();
    m_lockView = std::make_unique<CLockView>(this, kLockBoxes, ui->lineEdit, ui->btn_lock, ui->btn_unlock,
                                             ui->groupBox_2);
    m_rs232Table = CodeTables::rs232Start();

    // Both tables have to be in place before the editors are filled from them.
    showRs232Table();
    showIrTable();
    ui->comm_edit->setEnabled(false);
}

FormSystemSetup::~FormSystemSetup() = default;

void FormSystemSetup::showIrTable()
{
    showIn(m_irEditors, m_irTable.data());
    // Called by hand because setValue emits valueChanged only when the value changes, so without
    // this call the derived field could keep a stale value at start-up or after a table with the
    // same first byte. Example: an IR byte of 0x20 shows 0xDF there.
    on_spinbox_IR1_valueChanged(ui->spinbox_IR1->value());
}

void FormSystemSetup::takeIrTable()
{
    takeFrom(m_irEditors, m_irTable.data());
}

void FormSystemSetup::showRs232Table()
{
    showIn(m_rs232Editors, m_rs232Table.data());
}

void FormSystemSetup::takeRs232Table()
{
    takeFrom(m_rs232Editors, m_rs232Table.data());
}

bool FormSystemSetup::rs232EditorsUnchanged() const
{
    // The editors differ from the table only while edits are pending: every download or save takes
    // the editors into the table, and every load or reply shows the table in them.
    for (int i = 0; i < m_rs232Editors.size(); ++i)
        if (m_rs232Editors[i]->value() != m_rs232Table[size_t(i)])
            return false;
    return true;
}

QString FormSystemSetup::irTitle() const
{
    return Language::chinese() ? tr("红外控制") : tr("Remote Control");
}

QString FormSystemSetup::rs232Title() const
{
    return Language::chinese() ? tr("扩展RS232控制") : tr("Remote Control");
}

bool FormSystemSetup::checkIrCodes()
{
    // The clash finder returns a text that acceptCodes treats as a clash report whenever it is not
    // empty.
    return acceptCodes(CodeTables::irClashes(m_irTable.data(), Language::chinese()), irTitle());
}

bool FormSystemSetup::checkRs232Codes()
{
    return acceptCodes(CodeTables::rs232Clashes(m_rs232Table.data(), Language::chinese()), rs232Title());
}

bool FormSystemSetup::acceptCodes(const QString& clashes, const QString& title)
{
    if (clashes.isEmpty())
        return true;
    // The clash text goes after the fixed message, and returning false stops the caller's download
    // or save.
    showWarning(this, title, (Language::chinese() ? tr("数据出错.") : tr("Data is wrong.")) + clashes);
    return false;
}

bool FormSystemSetup::online(const QString& title)
{
    if (g_pTop->device->isOnline())
        return true;
    // A download offline would go nowhere without a word.
    showWarning(this, title,
                Language::chinese() ? tr("在连机状态下，才能使用此功能.") : tr("Please use this function in online mode."));
    return false;
}

bool FormSystemSetup::saveIrFile()
{
    // Only the leading IR_CODE_TABLE_SIZE bytes of the area are saved.
    return saveBlockFile(this, tr("REMOTE CONTROL Files (*.rcf)"), bytesOf(m_irTable.data(), IR_CODE_TABLE_SIZE));
}

bool FormSystemSetup::loadIrFile()
{
    // A loaded file likewise replaces only those leading bytes, and the rest of the area is left
    // as it was.
    return loadInto(m_irTable.data(), IR_CODE_TABLE_SIZE, tr("REMOTE CONTROL Files (*.rcf)"));
}

bool FormSystemSetup::saveRs232File()
{
    return saveBlockFile(this, tr("rs232 Files (*.rs2)"), bytesOf(m_rs232Table.data(), RS232_CODE_TABLE_SIZE));
}

bool FormSystemSetup::loadRs232File()
{
    return loadInto(m_rs232Table.data(), RS232_CODE_TABLE_SIZE, tr("rs232 Files (*.rs2)"));
}

bool FormSystemSetup::loadInto(quint8* table, int size, const QString& filter)
{
    // Only a file of the table's exact size replaces it.
    const auto file = loadBlockFile(this, filter, size, true);
    if (!file)
        return false;
    // On success the file's bytes overwrite the table in place and the caller redraws the editors;
    // a cancelled or rejected file leaves both the table and the editors untouched.
    std::copy(file->begin(), file->end(), table);
    return true;
}

void FormSystemSetup::takeRs232Codes()
{
    // Overwrites any unsaved RS-232 edits with the model's copy of the unit's table, then shows
    // it.
    m_rs232Table = g_pTop->device->getRs232CodeTable();
    showRs232Table();
}

void FormSystemSetup::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case REFRESH_STATUS: {
        // The status record's 16 lock bits are shown on the boxes and split into two bytes: for
        // example, 0x0103 gives lock flags A 0x03 and B 0x01.
        const quint16 flags = m_lockView->showStatus();
        m_lockFlagsA = quint8(flags & 0xFF);
        m_lockFlagsB = quint8(flags >> 8);
        break;
    }
    case REFRESH_IR_CODES:
        // The reply is noted before the table is read out of the model.
        g_pTop->noteReply(CTOPVORX::ReplyIrCodes);
        m_irTable = g_pTop->device->getIrCodeTable();
        showIrTable();
        // The RS-232 side is taken again too, but never over edits the
        // operator has not downloaded or saved yet.
        if (rs232EditorsUnchanged())
            takeRs232Codes();
        break;
    case REFRESH_RS232_CODES:
        g_pTop->noteReply(CTOPVORX::ReplyRs232Codes);
        takeRs232Codes();
        break;
    default:
        break;
    }
}

// Both lock buttons do nothing offline; what the unit made of a request
// shows only in the status record that the handshakes bring back.
void FormSystemSetup::on_btn_unlock_clicked()
{
    if (!g_pTop->device->isOnline())
        return;
    // A password that breaks the unit's rules yields nothing after a warning, so no request is
    // sent.
    const auto password = LockRequest::password(this, ui->lineEdit->text(), Language::chinese() ? tr("解锁") : tr("unlock"));
    if (password)
        LockRequest::send(LockRecord::unlock(*password));
}

void FormSystemSetup::on_btn_lock_clicked()
{
    if (!g_pTop->device->isOnline())
        return;
    const bool chinese = Language::chinese();
    const QString title = chinese ? tr("加锁") : tr("lock");
    // With no box ticked the request would carry no bits, so it is refused with a warning before
    // the password is checked.
    const quint16 flags = m_lockView->ticked();
    if (flags == 0) {
        showWarning(this, title, chinese ? tr("请选择加锁选项.") : tr("Please select the lock option."));
        return;
    }
    const auto password = LockRequest::password(this, ui->lineEdit->text(), title);
    if (password)
        LockRequest::send(LockRecord::lock(flags, *password));
}

void FormSystemSetup::on_spinbox_IR1_valueChanged(int value)
{
    // The derived value is the one's complement of the first IR byte: 0x00 shows 0xFF, and 0xFF
    // shows 0x00.
    ui->spinbox_des_user->setValue(255 - value);
}

void FormSystemSetup::on_btnclose_clicked()
{
    hide();
}

void FormSystemSetup::on_btn_read_rs232_clicked()
{
    // This only asks; the table arrives later as REFRESH_RS232_CODES in onRefresh.
    g_pTop->device->requestRs232CodeTable();
}

void FormSystemSetup::on_btn_down_rs232_clicked()
{
    // The editors are taken into the table before the check, so the table holds the edits even
    // when the check fails or the unit is offline and nothing is sent.
    takeRs232Table();
    if (checkRs232Codes() && online(rs232Title()))
        g_pTop->device->setRs232CodeTable(m_rs232Table);
}

void FormSystemSetup::on_btn_save_rs232_clicked()
{
    // Same order as the download, but without the online test, so a file can be saved offline.
    takeRs232Table();
    if (checkRs232Codes())
        saveRs232File();
}

void FormSystemSetup::on_btn_open_rs232_clicked()
{
    // The editors are redrawn only when a file of the right size replaced the table.
    if (loadRs232File())
        showRs232Table();
}

void FormSystemSetup::on_btn_filesave_clicked()
{
    takeIrTable();
    if (checkIrCodes())
        saveIrFile();
}

void FormSystemSetup::on_btn_fileopen_clicked()
{
    if (loadIrFile())
        showIrTable();
}

void FormSystemSetup::on_btn_read_clicked()
{
    // The answer comes back as REFRESH_IR_CODES, which also takes the RS-232 table again when its
    // editors hold no pending edits.
    g_pTop->device->requestIrCodeTable();
}

void FormSystemSetup::on_btn_down_clicked()
{
    takeIrTable();
    if (!checkIrCodes() || !online(irTitle()))
        return;
    IrCodeTable table;
    // The unit gets only the first IR_CODE_TABLE_SIZE bytes of the area, copied into a table of
    // that size.
    std::copy(m_irTable.begin(), m_irTable.begin() + IR_CODE_TABLE_SIZE, table.begin());
    g_pTop->device->setIrCodeTable(table);
}
