// The program page's files: programs saved to and loaded from the PC, and
// the text listing of one program.
#include "programs/formprog.h"
#include "ui_formprog.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "programs/programfile.h"
#include "device/programimage.h"
#include "programs/programtext.h"
#include "pages/filedialog.h"
#include "pages/fileio.h"
#include "pages/messagebox.h"

namespace {

// One program is 320 bytes, so files hold 320-byte blocks back to back.
constexpr int kProgramSize = PROGRAM_IMAGE_SIZE;
constexpr int kBusy = 100;
// At 50 ms per check, 1000 checks let the final wait in fetchAllForFile last about 50 s.
constexpr int kMaxChecks = 1000;
// Rows 0 to 45 cover program 0, every user program and every preset.
constexpr int kClearedSaveRows = 46;

IDEVICE* model() { return g_pTop->device; }

bool chinese() { return Language::chinese(); }
QString pick(const QString& zh, const QString& en) { return Language::pick(chinese(), zh, en); }

} // namespace

// What differs between the user programs and the presets.
struct FormProg::FileKind {
    // The flag picks the preset progress steps, the preset writes and the busy resets, and it
    // chooses which table's selection a single-program file uses.
    bool preset;
    QString singleSuffix;
    int first;
    int last;
    QString saveFilterZh;
    QString saveFilterEn;
    QString loadFilterZh;
    QString loadFilterEn;
    QString saveAllLabelZh;
    QString loadLabelZh;
    // This is the pause after each program fetched for an all-programs file: 200 ms for the user
    // programs and 150 ms for the presets.
    int fetchPauseMs;

    int count() const { return last - first + 1; }
    // The user save steps run 3 × p, from 3 to 90, and the preset ones 6 × (p - 31), from 0 to 84,
    // while preset loads run from 6 to 90.
    int saveValue(int program) const { return preset ? 6 * (program - first) : 3 * program; }
    int loadValue(int program) const { return preset ? 6 * (program - first + 1) : 3 * program; }
};

// Both kinds are function-local statics, built on the first call and kept for the rest of the run.
const FormProg::FileKind& FormProg::fileKind(bool preset)
{
    static const FileKind user{false,
                               QString::fromLatin1(ProgramFile::kUserSingle),
                               kUserFirst,
                               kUserLast,
                               QStringLiteral("单个预置文件(*.sgf);;全部预置文件 (*.agf)"),
                               QStringLiteral("single program File (*.sgf);;All program Files (*.agf)"),
                               QStringLiteral("单个用户程式文件 (*.sgf);;全部用户程式文件(*.agf)"),
                               QStringLiteral("single program File (*.sgf);;All program Files (*.agf)"),
                               QStringLiteral("保存到文件..."),
                               QStringLiteral("从电脑下载文件到机器"),
                               200};
    static const FileKind presets{true,
                                  QString::fromLatin1(ProgramFile::kPresetSingle),
                                  kPresetFirst,
                                  kPresetLast,
                                  QStringLiteral("单个预置文件 (*.sef);;全部预置文件 (*.aef)"),
                                  QStringLiteral("single effect File (*.sef);;All effect Files (*.aef)"),
                                  QStringLiteral("单个预置文件 (*.sef);;全部预置文件 (*.aef)"),
                                  QStringLiteral("single effect File (*.sef);;All effect Files (*.aef)"),
                                  QStringLiteral("保存到电脑..."),
                                  QStringLiteral("从电脑下载文件到机器."),
                                  150};
    return preset ? presets : user;
}

void FormProg::clearPartFlags(int program, int columns)
{
    if (program < 0 || program >= kFlagRows)
        return;
    std::fill_n(m_partFlags[size_t(program)].begin(), columns, quint8(0));
}

void FormProg::showReadError()
{
    showWarning(this, pick(QStringLiteral("读参数"), QStringLiteral("Read")),
                pick(QStringLiteral("读参数出错"), QStringLiteral("Read error.")));
}

// ---------------------------------------------------------------------------
// Saving

void FormProg::on_btn_savefile_clicked()
{
    if (!online())
        return;
    // The store and the flags of rows 0 to 45 are cleared first, so every block saved comes from
    // this save's own fetches.
    std::fill(m_programStore.begin(), m_programStore.end(), quint8(0));
    for (int p = 0; p < kClearedSaveRows; ++p)
        clearPartFlags(p, 10);
    if (userTab())
        saveUserProgramFile();
    else
        savePresetFile();
}

bool FormProg::saveUserProgramFile() { return saveProgramFile(fileKind(false)); }
bool FormProg::savePresetFile() { return saveProgramFile(fileKind(true)); }

// Fetches every program of the kind, each tried twice; true when all of
// them arrived whole.
bool FormProg::fetchAllForFile(const FileKind& kind)
{
    setProgressTexts(pick(QStringLiteral("保存"), QStringLiteral("Save")),
                     pick(kind.saveAllLabelZh, QStringLiteral("Save to file...")));
    m_progress->setValue(0);
    model()->setUiBusy(kBusy);
    for (int p = kind.first; p <= kind.last; ++p) {
        if (isClosing())
            return false;
        m_progress->setValue(kind.saveValue(p));
        // Each program gets a second try, and a second failure stops the whole save.
        if (!fetchProgram(p) && !fetchProgram(p))
            return false; // the programs after it were never asked for
        // Processing events here keeps the progress dialog drawn and lets replies come in between
        // fetches.
        QApplication::processEvents();
        delayMs(kind.fetchPauseMs);
    }
    // Parts may still be on their way: wait for each program to be whole.
    int c = kind.first;
    // The index moves on only when program c is whole, so a program still missing parts holds the
    // loop until it fills or the checks run out.
    for (int checks = 0; c <= kind.last && checks <= kMaxChecks && !isClosing(); ++checks) {
        m_progress->setValue(97);
        QApplication::processEvents();
        if (allPartsArrived(c))
            ++c;
        delayMs(50);
    }
    return c > kind.last;
}

bool FormProg::saveProgramFile(const FileKind& kind)
{
    // An empty path means the dialog was cancelled, and the busy value is reset since nothing was
    // fetched.
    const QString path = getSaveFileName(this, QString(), QString(), pick(kind.saveFilterZh, kind.saveFilterEn));
    if (path.isEmpty()) {
        model()->setUiBusy(0);
        return false;
    }
    // The new content goes to a temporary file beside the chosen one, which
    // is replaced only when every program was read and written, and the
    // program is not closing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showWarning(this, QStringLiteral("Write File"),
                    QStringLiteral("Cannot write file %1: %2.").arg(path, file.errorString()));
        return false;
    }
    if (!kind.preset)
        setProgressTexts(pick(QStringLiteral("保存"), QStringLiteral("Save")),
                         pick(QStringLiteral("保存到文件..."), QStringLiteral("Save to files...")));

    QByteArray blocks;
    // A path with the single-program suffix saves only the selected row's program, and any other
    // path saves all programs of the kind.
    if (ProgramFile::isSingleProgramPath(path, kind.singleSuffix)) {
        const int program = selectedProgram(kind.preset);
        if (program >= 0 && fetchProgram(program) && allPartsArrived(program) && !isClosing()) {
            clearPartFlags(program, 8);
            // The part flags are cleared after the block is copied out, so a later operation can't
            // take this fetch's flags for its own.
            blocks = storedProgram(program);
        }
    } else {
        const bool complete = fetchAllForFile(kind);
        m_progress->setValue(100);
        if (complete && !isClosing())
            blocks = QByteArray(reinterpret_cast<const char*>(m_programStore.data()) + kind.first * kProgramSize,
                                kind.count() * kProgramSize);
    }
    // fetchAllForFile sets the busy value directly and not through a scope, so it is reset here on
    // every path after a fetch.
    model()->setUiBusy(0);
    // An empty block list means something was missing, so the old file is kept and the operator is
    // told.
    if (blocks.isEmpty()) {
        file.cancelWriting();
        showReadError();
        return false;
    }
    QString reason;
    if (!finishWholeFile(file, blocks, &reason)) {
        showWarning(this, QStringLiteral("Write File"), QStringLiteral("Cannot write file %1: %2.").arg(path, reason));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading

void FormProg::on_btn_openfile_clicked()
{
    if (!online())
        return;
    if (userTab())
        loadUserProgramFile();
    else
        loadPresetFile();
}

bool FormProg::loadUserProgramFile() { return loadProgramFile(fileKind(false)); }
bool FormProg::loadPresetFile() { return loadProgramFile(fileKind(true)); }

bool FormProg::loadProgramFile(const FileKind& kind)
{
    const QString path = getOpenFileName(this, QString(), QString(), pick(kind.loadFilterZh, kind.loadFilterEn));
    if (path.isEmpty()) {
        if (kind.preset)
            model()->setUiBusy(0);
        return false;
    }
    QFile file(path);
    QString reason;
    if (!openRegularFile(file, &reason)) {
        showWarning(this, QStringLiteral("Read File"), QStringLiteral("Cannot read file %1: %2.").arg(path, reason));
        return false;
    }
    setProgressTexts(pick(QStringLiteral("下载"), QStringLiteral("Download")),
                     pick(kind.loadLabelZh, QStringLiteral("Download files to unit.")));

    // The whole file is checked before anything goes to the unit: a file of
    // another size or with a block that lacks its end markers is not ours.
    const bool single = ProgramFile::isSingleProgramPath(path, kind.singleSuffix);
    const int blockCount = single ? 1 : kind.count();
    // Reading one byte more than the expected size lets the block check tell an oversized file
    // from an exact one.
    const QByteArray data = file.read(qint64(blockCount) * kProgramSize + 1);
    file.close();
    if (!ProgramFile::hasProgramBlocks(data, blockCount)) {
        showWarning(this, pick(QStringLiteral("读文件"), QStringLiteral("Read File")),
                    pick(QStringLiteral("文件错误."), QStringLiteral("file error.")));
        if (kind.preset)
            model()->setUiBusy(0);
        return false;
    }
    // Each block is copied into the staging buffer, whose 400 bytes hold one 320-byte program.
    const auto stage = [&](int block) {
        std::memcpy(m_stagingBlock.data(), data.constData() + qsizetype(block) * kProgramSize, kProgramSize);
    };

    int failed = 0;
    if (single) {
        const int program = selectedProgram(kind.preset);
        if (program < 0) {
            if (kind.preset)
                model()->setUiBusy(0);
            return false;
        }
        stage(0);
        // A failed write is tried once more from the first part, and only a second failure records
        // the program.
        if (!writeProgramToUnit(m_stagingBlock.data(), program) && !writeProgramToUnit(m_stagingBlock.data(), program))
            failed = program;
        delayMs(300);
        model()->requestUnitProgramInfo(program);
        // The information is asked twice, each reply refreshing the row, in case one reply is
        // lost.
        model()->requestUnitProgramInfo(program);
    } else {
        QTableWidget* table = kind.preset ? ui->effectwidget : ui->progwidget;
        for (int p = kind.first; p <= kind.last && !isClosing(); ++p) {
            table->selectRow(p - kind.first);
            m_progress->setValue(kind.loadValue(p));
            stage(p - kind.first);
            bool ok = true;
            if (kind.preset) {
                // Every preset block is written, in use or not.
                model()->setUiBusy(kBusy);
                ok = writeProgramToUnit(m_stagingBlock.data(), p);
                delayMs(300);
            } else if (m_stagingBlock[ProgramImage::inUse] == 1) {
                ok = writeProgramToUnit(m_stagingBlock.data(), p);
            } else {
                model()->deleteUnitProgram(p);
            }
            model()->requestUnitProgramInfo(p);
            model()->requestUnitProgramInfo(p);
            if (!kind.preset)
                delayMs(100);
            delayMs(500);
            if (!ok) {
                // The failed program's row stays selected, so the operator can see where the load
                // stopped.
                failed = p; // the programs after it are left as they are
                break;
            }
        }
        m_progress->setValue(100);
    }
    if (kind.preset)
        model()->setUiBusy(0);
    if (failed != 0) {
        // For example, a failure at preset 33 is reported as preset 33 - 31 + 1 = 3, and 0 means
        // no failure because no kind starts at program 0.
        const int number = failed - (kind.preset ? kPresetFirst : kUserFirst) + 1;
        showWarning(this, pick(QStringLiteral("下载"), QStringLiteral("Download")),
                    kind.preset ? pick(QStringLiteral("预置程式 %1 未能写入机器."),
                                       QStringLiteral("Preset %1 was not written to the unit.")).arg(number)
                                : pick(QStringLiteral("用户程式 %1 未能写入机器."),
                                       QStringLiteral("Program %1 was not written to the unit.")).arg(number));
    }
    // This returns true even after a failed write, because the file was read and the failure was
    // already reported.
    return true;
}

// ---------------------------------------------------------------------------
// Text listing

void FormProg::on_btn_outtext_clicked()
{
    if (!online()) {
        showWarning(this, pick(QStringLiteral("保存"), QStringLiteral("Save")),
                    pick(QStringLiteral("在连机状态下，才能使用此功能."),
                         QStringLiteral("Please use this function in online mode.")));
        return;
    }
    const int program = selectedProgram();
    if (program < 0)
        return;
    const QString path = getSaveFileName(
        this, QString(), QString(),
        pick(QStringLiteral("效果文本文件 (*.txt);;效果Excel文件(*.xls)"),
             QStringLiteral("Effect txt File (*.txt);;Effect Excel File(*.xls)")));
    if (path.isEmpty())
        return;
    // The text file is opened before the fetch, so an unwritable path is reported before the unit
    // is asked for anything.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showWarning(this, QStringLiteral("Write File"),
                    QStringLiteral("Cannot write file %1: %2.").arg(path, file.errorString()));
        return;
    }
    // The flags are cleared first, so only parts from this fetch can pass the completeness check
    // below.
    clearPartFlags(program, 8);
    fetchProgram(program);
    delayMs(60);
    // Only a program read whole in this fetch is listed; otherwise (or when
    // the program is closing) the old file stays as it was.
    if (!allPartsArrived(program) || isClosing()) {
        file.cancelWriting();
        showReadError();
        return;
    }
    const ProgramImage image =
        ProgramImage::fromBytes(m_programStore.data() + size_t(program) * kProgramSize);
    clearPartFlags(program, 8);
    const QByteArray bytes = ProgramText::listingBytes(image);
    QString reason;
    if (!finishWholeFile(file, bytes, &reason))
        showWarning(this, QStringLiteral("Write File"), QStringLiteral("Cannot write file %1: %2.").arg(path, reason));
}
