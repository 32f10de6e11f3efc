#pragma once

// Reading and writing the operator's files as a whole.
//
// A save goes to a QSaveFile so that the old file is replaced only by a
// complete new one. QSaveFile alone does not keep that promise: its writes are
// buffered, and a write that fails only when the buffer is flushed at commit
// (a full disk) goes unnoticed, so the short temporary file is renamed over
// the old one. finishWholeFile() flushes and checks before it commits.
//
// A read opens regular files only: opening a FIFO blocks until some writer
// comes along, and a device or a folder is no file of ours either.

#include <QIODevice>
#include <QString>

class QByteArray;
class QFile;
class QFileDevice;

// Writes `bytes` to `file` (open for writing), flushes them to the system and
// then commits a QSaveFile (or closes any other file). When anything fails a
// QSaveFile is discarded, leaving the old file as it was, and the result is
// false with the system's reason in `reason`.
bool finishWholeFile(QFileDevice& file, const QByteArray& bytes, QString* reason);

// Opens `path` through a QSaveFile and finishes it with `bytes`.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* reason);

// Opens `file` (its name set) for reading, with the extra `flags` (e.g.
// QIODevice::Text), when the name is that of a regular file. Never waits for a
// FIFO's writer. False with the reason in `reason` otherwise. The file is
// opened by its handle, so QFile no longer holds its name.
bool openRegularFile(QFile& file, QString* reason, QIODevice::OpenMode flags = {});
