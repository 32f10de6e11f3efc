#pragma once

// The files in which installers keep the unit's blocks (".dvf" setup block,
// ".rcf" infrared and ".rs2" RS-232 code tables): raw bytes, no header. The
// operator picks the name; failures are shown as warning boxes in English.

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// Writes `bytes` under a name the operator picks for `filter`. The old file
// is replaced only when the whole new one was written. True when written.
bool saveBlockFile(QWidget* parent, const QString& filter, const QByteArray& bytes);

// The first `size` bytes of a file the operator picks; none when cancelled,
// unreadable, shorter than `size`, or (with `exact`) longer than `size`.
std::optional<QByteArray> loadBlockFile(QWidget* parent, const QString& filter, int size, bool exact);
