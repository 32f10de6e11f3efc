/*
 * Keeps the program page's copy of the unit's programs and their names, fills its two tables from
 * the unit's information replies, and runs the recall, store, delete and refresh buttons. Whole
 * programs arrive as five parts through onRefresh into takePart, which copies each part into
 * m_programStore and marks it in m_partFlags. fetchProgram clears those flags, asks the unit and
 * then polls them while processing events. A completed program 0, or a completed program during a
 * recall (m_recallPending), is checked and published through g_programImage. Every long operation
 * holds a BusyScope, so the model stays busy until the outermost one ends.
 */
#include "programs/formprog.h"
#include "ui_formprog.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstring>

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "programs/dialoginputstr.h"
#include "device/programimage.h"
#include "programs/unitname.h"
#include "pages/activation.h"
#include "pages/messagebox.h"

// The static_assert makes the build fail if the image type and the unit's block size ever differ,
// because stored blocks are reinterpreted as images by byte offset.
static_assert(ProgramImage::kSize == PROGRAM_IMAGE_SIZE, "program image size");

namespace {
constexpr int kProgramSize = PROGRAM_IMAGE_SIZE;
constexpr int kPartSize = PROGRAM_PART_SIZE;
constexpr int kParts = PROGRAM_PART_COUNT;

// Programs 0 to 48 get their own row of part flags, since kFlagRows is 50.
constexpr int kMaxFetchProgram = 48;
// Each cycle waits about 55 ms, so a fetch gives up after roughly 5.5 s.
constexpr int kFetchCycles = 100;
constexpr int kMaxPartProgram = 47;     // part replies of higher programs land here
constexpr int kMaxPartNumber = 10;
// Each part write waits at most 100 × 5 ms = 0.5 s for its acknowledgement.
constexpr int kAckCycles = 100;
// An acknowledgement sets m_writeAck to 100, and any value above 5 ends the wait in
// writeProgramToUnit.
constexpr quint8 kAcked = 100;
// m_recallPending holds this value only while a recall runs, and takePart publishes a program
// other than 0 only then.
constexpr quint8 kPending = 100;
constexpr int kInfoBytes = 17;          // program, in use, 15 name bytes
constexpr int kInfoInUse = 1;
constexpr int kInfoName = 2;
constexpr int kNameBytes = 15;
// The first 80 programs get their names kept, which covers all user and preset numbers (1 to 45).
constexpr int kNamedPrograms = 80;      // programs whose names are kept
// programName chops the trailing blank, so an entry never answered reads "Preset".
constexpr int kPresetNames = 60;        // entries that start as "Preset "
constexpr int kBusy = 100;

// The user rows work out to 30 - 1 + 1 = 30 and the preset rows to 45 - 31 + 1 = 15.
constexpr int kUserRows = FormProg::kUserLast - FormProg::kUserFirst + 1;
constexpr int kPresetRows = FormProg::kPresetLast - FormProg::kPresetFirst + 1;
constexpr int kRowHeight = 20;

// Every helper here goes through the top device's model, so that model must exist before the page
// is used.
IDEVICE* model() { return g_pTop->device; }

// The model's busy value for the length of one operation. Operations nest
// (a recall fetches; a wait may run another click), so each one gives back
// the value it found: the outermost leaves 0, an inner one keeps its
// caller's 100.
class BusyScope
{
public:
    BusyScope()
        : m_outer(model()->getUiBusy())
    {
        model()->setUiBusy(kBusy);
    }
    ~BusyScope() { model()->setUiBusy(m_outer); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int m_outer;
};

QString pick(const QString& zh, const QString& en) { return Language::pick(Language::chinese(), zh, en); }

} // namespace

// The store starts zeroed, with room for kStoredPrograms blocks of one program each.
FormProg::FormProg(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::FormProg>())
    , m_programStore(size_t(kStoredPrograms) * kProgramSize, 0)
{
    ui->setupUi(this);

    QTableWidget* user = ui->progwidget;
    user->horizontalHeader()->hide();
    user->verticalHeader()->hide();
    user->setColumnWidth(0, 25);
    user->setColumnWidth(1, 35);
    user->setColumnWidth(2, 130);
    // Column 1 holds the in-use flag icon, which showProgramInfo replaces, and column 2 holds the
    // name, which it adds.
    for (int r = 0; r < kUserRows; ++r) {
        user->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        user->setItem(r, 1, new QTableWidgetItem());
        user->setRowHeight(r, kRowHeight);
    }
    // Starting with row 0 selected means a button press acts on program 1, or preset 31, before
    // anything is clicked.
    user->selectRow(0);

    QTableWidget* presets = ui->effectwidget;
    presets->horizontalHeader()->hide();
    presets->verticalHeader()->hide();
    presets->setColumnWidth(0, 25);
    presets->setColumnWidth(1, 150);
    for (int r = 0; r < kPresetRows; ++r) {
        presets->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        presets->setRowHeight(r, kRowHeight);
    }
    presets->selectRow(0);
    // The name captions reach into the tables' top edge: clicks there are the tables'.
    for (QWidget* caption : {static_cast<QWidget*>(ui->label), static_cast<QWidget*>(ui->label_2)})
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    hide();

    // The dialog has no cancel button, because the loops here stop only when the page closes.
    m_progress = std::make_unique<QProgressDialog>();
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setModal(true);
    m_progress->setCancelButton(nullptr);
    m_progress->setWindowFlags(Qt::ToolTip);
    // This second setWindowFlags call replaces the ToolTip flag set just above it, and
    // setProgressTexts sets ToolTip again later.
    m_progress->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A QProgressDialog with its default 0–100 range resets and hides once it reaches its maximum,
    // so setting 100 keeps it hidden until an operation lowers the value.
    m_progress->setValue(100);
    activateMainWindowAfter(m_progress.get());

    for (int i = 0; i < kPresetNames; ++i)
        m_programNames[size_t(i)] = QStringLiteral("Preset ");

    // The cover widget gets a styled background so it hides the tables while the program lock is
    // held, and CEditCycle shows and hides it.
    ui->THR_prog->setAttribute(Qt::WA_StyledBackground);
    ui->THR_prog->hide();
    m_cycle.followLock(ui->THR_prog, LOCK_PROGRAM, CEditCycle::LockMode::Cover);
}

FormProg::~FormProg() = default;

bool FormProg::online() const
{
    return model()->isOnline() != 0;
}

bool FormProg::userTab() const
{
    return ui->tabWidget->currentIndex() == 0;
}

// For example, a single selected preset row 0 gives program 31, and two or more selected rows give
// -1.
int FormProg::selectedProgram(bool preset) const
{
    const QTableWidget* table = preset ? ui->effectwidget : ui->progwidget;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return -1;
    return rows.first().row() + (preset ? kPresetFirst : kUserFirst);
}

// ---------------------------------------------------------------------------
// Whole programs from and to the unit

bool FormProg::fetchProgram(int program)
{
    // Numbers outside the page's part flags (negative ones too) mean 1.
    if (program > kMaxFetchProgram || program < 0)
        program = 1;
    // The BusyScope covers the whole wait, and a caller's own busy value is put back when it ends.
    BusyScope busy;
    // Only this program's first eight part flags are cleared, so parts from an earlier fetch can't
    // count as arrived.
    std::fill_n(m_partFlags[size_t(program)].begin(), 8, quint8(0));
    model()->requestUnitProgram(program, 0);
    // delayMs processes events, so takePart marks parts while this loop waits, and a closing page
    // ends the wait early.
    for (int cycle = 0; cycle < kFetchCycles && !isClosing(); ++cycle) {
        delayMs(5);
        const bool done = allPartsArrived(program);
        delayMs(50);
        if (done)
            break;
    }
    // The flags are checked once more, so a last part that came during the final pause still
    // counts.
    return allPartsArrived(program);
}

bool FormProg::writeProgramToUnit(const quint8* block, int program)
{
    // Part k is bytes k × 64 up to (k + 1) × 64 of the block, and each part is sent only after the
    // one before it was acknowledged.
    for (int part = 0; part < kParts; ++part) {
        if (isClosing())
            return false;
        // The acknowledgement is cleared before sending, so an acknowledgement left from the
        // previous part can't end this wait.
        m_writeAck = 0;
        ProgramPartData data;
        std::memcpy(data.data(), block + part * kPartSize, kPartSize);
        model()->writeUnitProgramPart(program, part, data);
        for (int cycle = 0; cycle < kAckCycles && m_writeAck <= 5; ++cycle)
            delayMs(5);
        if (m_writeAck <= 5)
            return false;
        m_writeAck = 0;
    }
    return true;
}

// The result is true only when each of the five flags is exactly 1, and a cleared flag is 0.
bool FormProg::allPartsArrived(int program) const
{
    const auto& flags = m_partFlags[size_t(program)];
    return std::all_of(flags.begin(), flags.begin() + kParts, [](quint8 f) { return f == 1; });
}

bool FormProg::partArrived(int program, int part) const
{
    if (program < 0 || program >= kFlagRows || part < 0 || part >= kFlagColumns)
        return false;
    return m_partFlags[size_t(program)][size_t(part)] == 1;
}

QByteArray FormProg::storedProgram(int program) const
{
    if (program < 0 || program >= kStoredPrograms)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(m_programStore.data()) + program * kProgramSize,
                      kProgramSize);
}

// The program number is clamped to 47 and the part number to 10, so the flag and store indices
// stay inside their arrays.
void FormProg::takePart(int program, int part)
{
    // Both numbers come from the unit's reply.
    if (program < 0 || part < 0)
        return;
    program = std::min(program, kMaxPartProgram);
    part = std::min(part, kMaxPartNumber);

    ProgramPartData data;
    data.fill(0x20);
    model()->getProgramPart(quint8(program), quint8(part), data);
    // For example, program 2 part 4 goes to slot 5 × 2 + 4 = 14, which starts at byte 896 inside
    // program 2's bytes 640 to 959.
    const size_t slot = size_t(kParts * program + part);
    std::memcpy(m_programStore.data() + slot * kPartSize, data.data(), kPartSize);
    m_partFlags[size_t(program)][size_t(part)] = 1;

    // Only a program whose five parts all came in this fetch is published:
    // a lone last part would mix in what an earlier fetch left in the store.
    if (part == kParts - 1 && (program == 0 || m_recallPending == kPending) && allPartsArrived(program)) {
        m_recallPending = 0;
        publish(program);
    }
}

void FormProg::publish(int program)
{
    const ProgramImage image =
        ProgramImage::fromBytes(m_programStore.data() + size_t(program) * kProgramSize);
    // A block without its end markers is no program: the pages keep the one
    // they have, and whoever fetched it (the connect flow) hears why.
    if (!image.hasValidEndMarkers()) {
        model()->broadcastRefresh(REFRESH_PROGRAM_IMAGE_BAD, image.byte(ProgramImage::endMarker1),
                                  image.byte(ProgramImage::endMarker2));
        return;
    }
    // Every page reads the new image only after this broadcast.
    g_programImage = image;
    model()->broadcastRefresh(REFRESH_PROGRAM_IMAGE, 0, 0);
}

// ---------------------------------------------------------------------------
// Names and use of the programs

void FormProg::takeInfo(int program)
{
    // Each reply is noted with the top device, even one with a negative program number that is
    // then dropped.
    g_pTop->noteReply(CTOPVORX::ReplyProgramInfo);
    if (program < 0)
        return;
    quint8 info[kInfoBytes];
    for (int i = 0; i < kInfoBytes; ++i)
        info[i] = model()->getProgramInfoByte(program, i);
    // Byte 0 is the program number, byte 1 the in-use value and bytes 2 to 16 the name.
    const int inUse = info[kInfoInUse];

    // The reply reads as text up to its first zero byte; its first two bytes
    // (program number and use) are no part of the name. Program 0 and an
    // unused program therefore have no name; blanks the unit padded with stay.
    QString name;
    if (program != 0 && inUse != 0) {
        const char* raw = reinterpret_cast<const char*>(info + kInfoName);
        // qstrnlen stops at the first zero byte or after 15 bytes, so a name with no terminator
        // still ends inside the reply.
        name = UnitName::decode(QByteArray(raw, int(qstrnlen(raw, kNameBytes))));
    }
    showProgramInfo(program, inUse, name);
    // Only programs below 50 keep an in-use flag, and onTimeOut reads these flags to show the
    // buttons.
    if (program < kFlagRows)
        m_inUseFlags[size_t(program)] = quint8(inUse);
}

void FormProg::showProgramInfo(int program, int inUse, const QString& name)
{
    if (program >= 0 && program < kNamedPrograms)
        m_programNames[size_t(program)] = name;
    // For example, program 5 goes to user row 4, and preset 31 goes to preset row 0.
    if (program >= kUserFirst && program <= kUserLast) {
        const int row = program - kUserFirst;
        // Only an in-use value of exactly 1 shows the flag and the name, and any other value
        // clears both cells.
        if (inUse == 1) {
            auto* flag = new QTableWidgetItem(QIcon(QStringLiteral(":/buttons/images/but/progflag.png")), QString());
            ui->progwidget->setItem(row, 1, flag);
            ui->progwidget->setItem(row, 2, new QTableWidgetItem(name));
        } else {
            ui->progwidget->setItem(row, 1, new QTableWidgetItem());
            ui->progwidget->setItem(row, 2, new QTableWidgetItem(QString()));
        }
    } else if (program >= kPresetFirst && program <= kPresetLast) {
        ui->effectwidget->setItem(program - kPresetFirst, 1, new QTableWidgetItem(name));
    }
}

QString FormProg::programName(int program) const
{
    if (program < 0 || program >= kNameEntries)
        return QString();
    QString name = m_programNames[size_t(program)];
    // Only blanks are removed, and other padding stays in the name.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

bool FormProg::programInUse(int program) const
{
    if (program < 0 || program >= kFlagRows)
        return false;
    return m_inUseFlags[size_t(program)] != 0;
}

// ---------------------------------------------------------------------------
// Operator's buttons

void FormProg::startProgress(const QString& title, const QString& label, int value)
{
    setProgressTexts(title, label);
    m_progress->setValue(value);
}

void FormProg::setProgressTexts(const QString& title, const QString& label)
{
    m_progress->setWindowTitle(title);
    m_progress->setLabelText(label);
    m_progress->setWindowFlags(Qt::ToolTip);
}

void FormProg::on_btn_reload_clicked()
{
    if (!online())
        return;
    // The recall is marked pending before the fetch, so the fetched program's last part publishes
    // it to the pages.
    m_recallPending = kPending;
    const int program = selectedProgram();
    if (program < 0) {
        m_recallPending = 0;
        return;
    }
    const bool preset = !userTab();
    {
        BusyScope busy;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // The dialog starts at 5 and climbs from 50 to 99 after the recall command, and setting
        // 100 then hides it.
        startProgress(pick(QStringLiteral("调用"), QStringLiteral("Recall")),
                      pick(QStringLiteral("调用程式..."), QStringLiteral("Recall Program...")), 5);
        // A failed fetch doesn't stop the recall command, but without all five parts nothing gets
        // published.
        fetchProgram(program);
        if (!isClosing()) {
            delayMs(10);
            model()->recallUnitProgram(program);
            // A preset gets an extra 20 ms before the progress finishes.
            if (preset)
                delayMs(20);
            for (int i = 1; i < 100; ++i)
                m_progress->setValue(i / 2 + 50);
        }
        m_progress->setValue(100);
        QApplication::restoreOverrideCursor();
    }
    // A recall whose program did not come in completely publishes nothing,
    // now or later.
    m_recallPending = 0;
}

void FormProg::on_btn_save_clicked()
{
    if (!online())
        return;
    const int program = selectedProgram();
    if (program < 0)
        return;
    DialogInputStr dialog(this);
    // The dialog starts with the name from the last information reply, or "Preset " for an
    // untouched preset entry.
    dialog.setName(m_programNames[size_t(program)]);
    dialog.exec();
    dialog.close();
    if (dialog.resultCode != DialogInputStr::kAccepted)
        return;

    // The encoded name, at most 15 bytes, is copied over a blank name, so a shorter name keeps the
    // remaining blank bytes.
    ProgramName name = blankProgramName();
    const QByteArray bytes = UnitName::encode(dialog.name, kNameBytes);
    std::copy(bytes.begin(), bytes.end(), name.begin());
    model()->storeUnitProgram(program, name);
    // The 300 ms pause lets the unit store the program before its information is asked for again
    // to update the table.
    delayMs(300);
    model()->requestUnitProgramInfo(program);
}

bool FormProg::askDelete(const QString& text)
{
    MessageRequest box;
    box.icon = QMessageBox::Warning;
    box.parent = this;
    box.title = pick(QStringLiteral("删除"), QStringLiteral("Delete"));
    box.text = text;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.buttonTexts = {{QMessageBox::Yes, pick(QStringLiteral("是"), QStringLiteral("Yes"))},
                       {QMessageBox::No, pick(QStringLiteral("否"), QStringLiteral("No"))}};
    return showMessage(box) == QMessageBox::Yes;
}

void FormProg::on_btn_deleta_a_clicked()
{
    // Only the user table is asked, so this button never deletes a preset.
    const int program = selectedProgram(false);
    if (!online() || program < 0)
        return;
    if (!askDelete(pick(QStringLiteral("你想删除程式?"), QStringLiteral("Do you Delete this program?"))))
        return;
    model()->deleteUnitProgram(program);
    model()->requestUnitProgramInfo(program);
}

void FormProg::on_btn_delete_all_clicked()
{
    if (!online())
        return;
    if (!askDelete(pick(QStringLiteral("删除全部程式?"), QStringLiteral("Delete All program?"))))
        return;
    startProgress(pick(QStringLiteral("删除"), QStringLiteral("Delete")),
                  pick(QStringLiteral("删除全部程式。"), QStringLiteral("Delete All program.")), 0);
    BusyScope busy;
    // The progress runs 3 × p, from 3 to 90, and each program takes about 400 ms, so all 30 take
    // about 12 s.
    for (int p = kUserFirst; p <= kUserLast && !isClosing(); ++p) {
        m_progress->setValue(3 * p);
        model()->deleteUnitProgram(p);
        delayMs(200);
        model()->requestUnitProgramInfo(p);
        // Selecting each row as it goes shows the operator which program is being handled.
        ui->progwidget->selectRow(p - kUserFirst);
        delayMs(200);
    }
    m_progress->setValue(100);
    ui->progwidget->selectRow(0);
}

void FormProg::on_btn_ref_clicked()
{
    if (!online())
        return;
    // On the preset tab the 15 presets are asked without a progress dialog or BusyScope.
    if (!userTab()) {
        for (int p = kPresetFirst; p <= kPresetLast && !isClosing(); ++p) {
            model()->requestUnitProgramInfo(p);
            delayMs(65);
            ui->effectwidget->selectRow(p - kPresetFirst);
        }
        return;
    }
    const QString refresh = pick(QStringLiteral("刷新"), QStringLiteral("Refresh"));
    startProgress(refresh, refresh, 0);
    BusyScope busy;
    // The 65 ms pause between requests gives each information reply time to arrive and fill its
    // row.
    for (int p = kUserFirst; p <= kUserLast && !isClosing(); ++p) {
        m_progress->setValue(3 * p);
        model()->requestUnitProgramInfo(p);
        delayMs(65);
        ui->progwidget->selectRow(p - kUserFirst);
    }
    m_progress->setValue(100);
    ui->progwidget->selectRow(0);
}

void FormProg::on_btnclose_clicked()
{
    hide();
}

// ---------------------------------------------------------------------------
// Model

void FormProg::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case REFRESH_STATUS:
        m_cycle.handleRefresh(cmd, arg1, arg2);
        break;
    case REFRESH_PROGRAM_WRITTEN:
        // Any value above 5 ends the acknowledgement wait in writeProgramToUnit, and the count
        // keeps growing for writtenPartCount.
        m_writeAck = kAcked;
        ++m_writtenParts;
        break;
    case REFRESH_PROGRAM_PART:
        takePart(arg1, arg2);
        break;
    case REFRESH_PROGRAM_INFO:
        takeInfo(arg1);
        break;
    default:
        break;
    }
}

// This runs on the page's timer, so the buttons follow the selection and the in-use flags without
// any signal.
void FormProg::onTimeOut()
{
    const int tab = ui->tabWidget->currentIndex();
    ui->btn_deleta_a->setVisible(tab != 1);
    ui->btn_delete_all->setVisible(tab != 1);
    // On the user tab, Load, Delete Single, Save File and the text listing show only for a single
    // selected program that is in use.
    if (tab == 0) {
        const int program = selectedProgram(false);
        const bool inUse = program >= 0 && m_inUseFlags[size_t(program)] != 0;
        for (QWidget* w : {ui->btn_reload, ui->btn_deleta_a, ui->btn_savefile, ui->btn_outtext})
            w->setVisible(inUse);
    } else {
        ui->btn_reload->show();
        ui->btn_savefile->show();
        ui->btn_outtext->show();
        ui->btn_deleta_a->hide();
    }
    // The labels are rebuilt only when the watched language changes, not on every tick.
    if (m_shownLanguage.changed())
        applyLanguage();
}

void FormProg::applyLanguage()
{
    const bool zh = Language::isChinese(model()->getLanguage());
    const auto text = [zh](const char* chinese, const char* english) {
        return Language::pick(zh, QString::fromUtf8(chinese), QString::fromUtf8(english));
    };
    ui->btn_reload->setText(text("调用", "Load"));
    ui->btn_save->setText(text("保存到机器", "Save"));
    ui->btn_deleta_a->setText(text("删除单个程式", "Delete Single"));
    ui->btn_delete_all->setText(text("删除全部程式", "Delete All"));
    ui->btn_openfile->setText(text("从电脑导入机器", "Download File"));
    ui->btn_savefile->setText(text("保存到电脑", "Save File"));
    ui->btn_ref->setText(text("刷新", "Refresh"));
    ui->tabWidget->setTabText(0, text("用户程式", "User Program"));
    ui->tabWidget->setTabText(1, text("预置程式", "Preset Program"));
    ui->btn_outtext->setText(text("保存参数到文档", "save to doc"));
}
