/*
 * Saves and loads raw block files whose names the operator picks through file dialogs, and reports
 * write or read failures in warning boxes. An empty name means the operator cancelled, and the
 * call then ends quietly without showing a box.
 */
#include "pages/system/blockfile.h"

#include "pages/filedialog.h"
#include "pages/fileio.h"
#include "pages/messagebox.h"

#include <QFile>

namespace {

const QString kWriteTitle = QStringLiteral("Write File");
const QString kReadTitle = QStringLiteral("Read File");

} // namespace

bool saveBlockFile(QWidget* parent, const QString& filter, const QByteArray& bytes)
{
    const QString name = getSaveFileName(parent, QString(), QString(), filter);
    if (name.isEmpty())
        return false;
    QString reason;
    if (!saveWholeFile(name, bytes, &reason)) {
        showWarning(parent, kWriteTitle, QStringLiteral("Cannot write file %1: %2.").arg(name, reason));
        return false;
    }
    return true;
}

std::optional<QByteArray> loadBlockFile(QWidget* parent, const QString& filter, int size, bool exact)
{
    const QString name = getOpenFileName(parent, QString(), QString(), filter);
    if (name.isEmpty())
        return std::nullopt;
    QFile file(name);
    QString reason;
    if (!openRegularFile(file, &reason)) {
        showWarning(parent, kReadTitle, QStringLiteral("Cannot read file %1: %2.").arg(name, reason));
        return std::nullopt;
    }
    // One byte more than wanted tells a file that is too long.
    const QByteArray head = file.read(size + 1);
    // With size 256, at most 257 bytes are read. A 255-byte result is always refused, and a
    // 257-byte result is refused only with exact; otherwise left() drops the extra byte.
    if (head.size() < size || (exact && head.size() > size)) {
        showWarning(parent, kReadTitle, QStringLiteral("file error."));
        return std::nullopt;
    }
    return head.left(size);
}
