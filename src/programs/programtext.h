#pragma once

// The text listing of one program that installers print or mail: 46 lines of
// Chinese labels and values, fields separated by TAB, lines ended by CR LF.
// The same bytes serve as ".txt" and as ".xls" (a spreadsheet opens the
// tab-separated text).

#include <QByteArray>
#include <QString>

class ProgramImage;

namespace ProgramText {

// The listing as text.
QString listing(const ProgramImage& image);

// The listing as the file holds it: GBK, no byte-order mark.
QByteArray listingBytes(const ProgramImage& image);

} // namespace ProgramText
