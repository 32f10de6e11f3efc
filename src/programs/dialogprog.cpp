/*
 * Manages the 16 stored programs: a table shows each program's number, whether it holds data, and
 * its name. The buttons act on the selected row through the device model. The model returns no
 * result for store and file operations, so each action reads the store or the file back afterwards
 * and warns when nothing changed. onRefresh, which also runs after every file read, redraws the
 * table and the button states. The preset tab only records the chosen preset, output source and
 * link in members.
 */
#include "programs/dialogprog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "programs/dialoginput.h"
#include "pages/runtimeform.h"
#include "programs/unitname.h"
#include "pages/filedialog.h"
#include "pages/messagebox.h"

namespace {

constexpr int kPrograms = 16;
constexpr int kRowHeight = 15;

// Every call goes to the one device model reached through g_pTop.
IDEVICE* model() { return g_pTop->device; }

QString nameText(const ProgramName& name)
{
    // Decodes the full PROGRAM_NAME_SIZE bytes, padding included.
    return UnitName::decode(QByteArray(name.data(), PROGRAM_NAME_SIZE));
}

// Everything the store holds, to tell whether an operation changed it.
QByteArray storeSnapshot()
{
    // For each of programs 1 to 16 this adds one validity byte and then every chunk's bytes, so
    // any change to validity or content changes the snapshot.
    QByteArray out;
    for (int p = 1; p <= kPrograms; ++p) {
        out += char(model()->isProgramValid(p) ? 1 : 0);
        for (int c = 0; c < PROGRAM_CHUNK_COUNT; ++c) {
            ProgramChunk chunk{};
            model()->getProgramChunk(p, c, chunk);
            out += QByteArray(reinterpret_cast<const char*>(chunk.data()), int(chunk.size()));
        }
    }
    return out;
}

QString fileStamp(const QString& path)
{
    const QFileInfo info(path);
    // The stamp is the modification time to the millisecond plus the size. An absent file gives an
    // empty stamp, so writeFile can tell a new or rewritten file from an untouched one.
    return info.exists() ? info.lastModified().toString(Qt::ISODateWithMs) + QString::number(info.size())
                         : QString();
}

} // namespace

CDialogProg::CDialogProg(QWidget* parent)
    : CPageDialog(parent)
{
    setWindowFlags(Qt::Dialog);
    loadRuntimeForm(this, QStringLiteral(":/forms/DialogProg.ui"));
    progTable = formChild<QTableWidget>(this, "progTable");
    gbxOutSource = formChild<QGroupBox>(this, "gbxOutSource");
    btnRefresh = formChild<QPushButton>(this, "btnRefresh");
    btnSave = formChild<QPushButton>(this, "btnSave");
    btnLoad = formChild<QPushButton>(this, "btnLoad");
    btnDelete = formChild<QPushButton>(this, "btnDelete");
    btnRename = formChild<QPushButton>(this, "btnRename");
    btnWrite = formChild<QPushButton>(this, "btnWrite");
    btnRead = formChild<QPushButton>(this, "btnRead");
    btnWriteAll = formChild<QPushButton>(this, "btnWriteAll");
    btnReadAll = formChild<QPushButton>(this, "btnReadAll");
    btnRecallPreset = formChild<QPushButton>(this, "btnRecallPreset");
    btnClose = formChild<QPushButton>(this, "btnClose");
    const char* const presetNames[] = {"rBtnPreset1", "rBtnPreset2", "rBtnPreset3", "rBtnPreset4", "rBtnPreset5"};
    for (int i = 0; i < 5; ++i)
        rBtnPreset[i] = formChild<QRadioButton>(this, presetNames[i]);
    rBtnSourceB = formChild<QRadioButton>(this, "rBtnSourceB");
    rBtnSourceAB = formChild<QRadioButton>(this, "rBtnSourceAB");
    ckLink = formChild<QCheckBox>(this, "ckLink");
    setWindowTitle(tr("Program Manager"));

    // Keeps any extra rows or columns the form defines but guarantees 16 rows and 3 columns:
    // number, YES mark and name.
    progTable->setRowCount(std::max(progTable->rowCount(), kPrograms));
    progTable->setColumnCount(std::max(progTable->columnCount(), 3));
    progTable->verticalHeader()->hide();
    // Rows are drawn 15 pixels high, below the style's default minimum.
    progTable->verticalHeader()->setMinimumSectionSize(kRowHeight);
    for (int r = 0; r < kPrograms; ++r)
        progTable->setRowHeight(r, kRowHeight);
    progTable->setColumnWidth(0, 30);
    progTable->setColumnWidth(1, 40);
    // The name column takes the table width less 90 pixels: the 70 of the first two columns plus
    // 20 more.
    progTable->setColumnWidth(2, progTable->width() - 90);
    for (int r = 0; r < kPrograms; ++r) {
        // Every cell gets an item here, because fillTable only sets texts on items that already
        // exist.
        progTable->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        progTable->setItem(r, 1, new QTableWidgetItem());
        progTable->setItem(r, 2, new QTableWidgetItem());
    }
    // The row index is the program number minus one.
    progTable->selectRow(m_selectedProgram - 1);

    connect(progTable, &QTableWidget::cellClicked, this, &CDialogProg::onCellClicked);
    updateButtons();
    connect(btnRefresh, &QPushButton::clicked, this, &CDialogProg::onRefreshProg);
    connect(btnSave, &QPushButton::clicked, this, &CDialogProg::onSaveProg);
    connect(btnLoad, &QPushButton::clicked, this, &CDialogProg::onLoadProg);
    connect(btnDelete, &QPushButton::clicked, this, &CDialogProg::onDelProg);
    connect(btnRename, &QPushButton::clicked, this, &CDialogProg::onRenameProg);
    connect(btnWrite, &QPushButton::clicked, this, &CDialogProg::onWriteProg);
    connect(btnRead, &QPushButton::clicked, this, &CDialogProg::onReadProg);
    connect(btnWriteAll, &QPushButton::clicked, this, &CDialogProg::onWriteAllProg);
    connect(btnReadAll, &QPushButton::clicked, this, &CDialogProg::onReadAllProg);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // All five preset buttons share one slot, which finds the checked one.
    for (QRadioButton* b : rBtnPreset)
        connect(b, &QRadioButton::clicked, this, &CDialogProg::onPresetIndexChanged);
    connect(rBtnSourceB, &QRadioButton::clicked, this, &CDialogProg::onOutSourceChanged);
    connect(rBtnSourceAB, &QRadioButton::clicked, this, &CDialogProg::onOutSourceChanged);
    connect(ckLink, &QCheckBox::clicked, this, &CDialogProg::onLinkChanged);

    updateButtons();
    fillTable();
}

void CDialogProg::fillTable()
{
    for (int n = 1; n <= kPrograms; ++n) {
        // An invalid program shows no YES and the decoded blank name instead of whatever the model
        // holds.
        const bool valid = model()->isProgramValid(n);
        ProgramName name = blankProgramName();
        if (valid)
            model()->getProgramName(n, name);
        progTable->item(n - 1, 1)->setText(valid ? QStringLiteral("YES") : QString());
        progTable->item(n - 1, 2)->setText(nameText(name));
    }
    progTable->selectRow(m_selectedProgram - 1);
}

void CDialogProg::updateButtons()
{
    const bool valid = model()->isProgramValid(m_selectedProgram);
    // Load, delete, write-to-file and rename need a valid program; save, refresh, read-from-file
    // and the all-program actions stay enabled.
    for (QPushButton* b : {btnLoad, btnDelete, btnWrite, btnRename})
        b->setEnabled(valid);
    // The output source group applies only to presets 3 and 4, and the link box only to presets 1
    // and 2; preset 5 enables neither.
    gbxOutSource->setEnabled(rBtnPreset[2]->isChecked() || rBtnPreset[3]->isChecked());
    ckLink->setEnabled(rBtnPreset[0]->isChecked() || rBtnPreset[1]->isChecked());
}

void CDialogProg::onRefresh(int, int, int)
{
    fillTable();
    updateButtons();
}

void CDialogProg::onCellClicked(int row, int)
{
    // Clicking row 0 selects program 1.
    m_selectedProgram = row + 1;
    updateButtons();
}

void CDialogProg::notAvailable(const QString& text)
{
    showWarning(this, windowTitle(), text);
}

// ---------------------------------------------------------------------------
// Store

void CDialogProg::onRefreshProg()
{
    model()->refreshProgramList();
}

void CDialogProg::onLoadProg()
{
    model()->loadProgram(m_selectedProgram);
}

void CDialogProg::onDelProg()
{
    model()->deleteProgram(m_selectedProgram);
    // The model reports nothing, so a program that is still valid afterwards means the delete did
    // not take.
    if (model()->isProgramValid(m_selectedProgram))
        notAvailable(tr("Program %1 was not deleted: the program store is not available.").arg(m_selectedProgram));
}

void CDialogProg::onSaveProg()
{
    CDialogInput input(this);
    if (input.exec() != QDialog::Accepted)
        return;
    // Cancel leaves the store untouched. Otherwise the typed text is stored as the converted name
    // field, and success is judged by the slot being valid afterwards.
    model()->saveProgram(m_selectedProgram, CDialogInput::nameField(input.programName()));
    if (!model()->isProgramValid(m_selectedProgram))
        notAvailable(tr("Program %1 was not stored: the program store is not available.").arg(m_selectedProgram));
}

void CDialogProg::onRenameProg()
{
    CDialogInput input(this);
    ProgramName stored = blankProgramName();
    // The dialog opens with the stored name, blanks included.
    model()->getProgramName(m_selectedProgram, stored);
    input.setProgramName(nameText(stored));
    if (input.exec() != QDialog::Accepted)
        return;
    const ProgramName name = CDialogInput::nameField(input.programName());
    model()->setProgramName(m_selectedProgram, name);
    ProgramName now = blankProgramName();
    model()->getProgramName(m_selectedProgram, now);
    // The rename counts only if the name read back equals the converted field exactly.
    if (now != name)
        notAvailable(tr("Program %1 was not renamed: the program store is not available.").arg(m_selectedProgram));
}

// ---------------------------------------------------------------------------
// Files

void CDialogProg::writeFile(const QString& caption, const QString& filter, bool all)
{
    const QString path = getSaveFileName(this, caption, QString(), filter);
    if (path.isEmpty())
        return;
    const QString before = fileStamp(path);
    // writeFile passes 1 as the mode here and readFile passes 0.
    model()->openProgramFile(path, 1);
    if (all)
        model()->writeAllProgramsToFile();
    else
        model()->writeProgramToFile(m_selectedProgram);
    // The model reports success whether or not it wrote: the file tells.
    const QString after = fileStamp(path);
    // A missing or unchanged stamp after writing is taken to mean nothing was written.
    if (after.isEmpty() || after == before)
        notAvailable(tr("Nothing was written to %1: program files are not available here.").arg(path));
}

void CDialogProg::readFile(const QString& caption, const QString& filter, bool all)
{
    const QString path = getOpenFileName(this, caption, QString(), filter);
    if (path.isEmpty())
        return;
    // The whole store is snapshotted before the read, so the comparison below catches a change to
    // any program.
    const QByteArray before = storeSnapshot();
    model()->openProgramFile(path, 0);
    if (all)
        model()->readAllProgramsFromFile();
    else
        model()->readProgramFromFile(m_selectedProgram);
    if (storeSnapshot() == before)
        notAvailable(tr("The program store is unchanged: program files cannot be read here."));
    // The table is redrawn whether or not the read changed anything.
    onRefresh(0, 0, 0);
}

void CDialogProg::onWriteProg()
{
    // The single-program actions use .pro files, and the all-program actions use .pros files.
    writeFile(tr("Save Program File"), tr("Program File (*.pro)"), false);
}

void CDialogProg::onReadProg()
{
    readFile(tr("Open Program File"), tr("Program File (*.pro)"), false);
}

void CDialogProg::onWriteAllProg()
{
    writeFile(tr("Save Program Collection File"), tr("Program File (*.pros)"), true);
}

void CDialogProg::onReadAllProg()
{
    readFile(tr("Open Program Collection File"), tr("Program File (*.pros)"), true);
}

// ---------------------------------------------------------------------------
// Preset tab

void CDialogProg::onPresetIndexChanged()
{
    // Takes the first checked preset; with none checked, the index keeps its last value.
    for (int i = 0; i < 5; ++i) {
        if (rBtnPreset[i]->isChecked()) {
            m_presetIndex = i;
            break;
        }
    }
    updateButtons();
}

void CDialogProg::onOutSourceChanged()
{
    // Source B gives 0, and any other state, such as AB checked, gives 1.
    m_outSource = rBtnSourceB->isChecked() ? 0 : 1;
}

void CDialogProg::onLinkChanged()
{
    m_stereoLink = ckLink->isChecked() ? 1 : 0;
}

void CDialogProg::onRecallPreset() {}
