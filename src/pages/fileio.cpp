#include "pages/fileio.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// A file system that has to give the data away (a network one) may fail only
// when asked to store it; one that cannot sync says so, and that is no failure.
bool synced(int fd, QString* reason)
{
    if (fd < 0 || ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return true;
    setReason(reason, qt_error_string(errno));
    return false;
}

// Writes all of `bytes` and pushes them out of the file's buffer. A write that
// got only part of the way is tried again: the next try meets the full disk
// again and fails with the system's reason, where the short one has none.
bool writeOut(QFileDevice& file, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    for (;;) {
        const qint64 pending = file.bytesToWrite();
        const bool flushed = file.flush();
        if (flushed && file.bytesToWrite() == 0)
            return true;
        if (file.bytesToWrite() >= pending)
            return false;
    }
}

} // namespace

bool finishWholeFile(QFileDevice& file, const QByteArray& bytes, QString* reason)
{
    auto* saveFile = qobject_cast<QSaveFile*>(&file);
    if (!file.isOpen()) {
        setReason(reason, file.errorString());
        return false;
    }
    bool ok = writeOut(file, bytes);
    if (!ok)
        setReason(reason, file.errorString());
    ok = ok && synced(file.handle(), reason);
    if (!saveFile) {
        file.close();
        return ok;
    }
    if (!ok) {
        saveFile->cancelWriting();
        saveFile->commit(); // drops the temporary file
        return false;
    }
    if (!saveFile->commit()) {
        setReason(reason, file.errorString());
        return false;
    }
    return true;
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setReason(reason, file.errorString());
        return false;
    }
    return finishWholeFile(file, bytes, reason);
}

bool openRegularFile(QFile& file, QString* reason, QIODevice::OpenMode flags)
{
    // Opened without waiting and looked at before the first read; checking the
    // name first would leave a moment in which it could become a FIFO.
    const QByteArray name = QFile::encodeName(file.fileName());
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setReason(reason, qt_error_string(errno));
        return false;
    }
    struct stat st {};
    const int flagsNow = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flagsNow < 0
        || ::fcntl(fd, F_SETFL, flagsNow & ~O_NONBLOCK) != 0) {
        setReason(reason, QStringLiteral("not a regular file"));
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly | flags, QFileDevice::AutoCloseHandle)) {
        setReason(reason, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}
