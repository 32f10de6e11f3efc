#pragma once

#include <QByteArray>
#include <QString>

// Program names travel to and from the unit as GBK bytes, padded with blanks.
namespace UnitName {

// GBK bytes (or fewer) to text; the bytes are taken as they are, blanks kept.
QString decode(const QByteArray& bytes);

// Text to exactly `size` GBK bytes: whole characters as long as they fit,
// then blanks. A character that would not fit whole is left out with all
// that follows, so the unit never gets half of a two-byte character.
QByteArray encode(const QString& text, int size);

// The whole text as GBK bytes (what the program's text files hold).
QByteArray encodeText(const QString& text);

} // namespace UnitName
