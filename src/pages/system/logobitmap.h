#pragma once

// The unit's start-up logo: a one-bit picture of 132 by 32 pixels in four
// pages of eight rows. Byte 132 * page + column holds one column of a page,
// bit b (value 1 << b) the pixel in row 8 * page + b, 1 for dark. The bitmap
// goes to the unit in nine parts of 64 bytes; the last one ends with 48 zeros.

#include "device/unitblocks.h"

#include <QRgb>

#include <array>

class QImage;

namespace Logo {

constexpr int kWidth = 132;
constexpr int kHeight = 32;
constexpr int kPages = kHeight / 8;
constexpr int kBitmapSize = kWidth * kPages; // 528
constexpr int kPartSize = 64;
constexpr int kParts = 9;

using Bitmap = std::array<quint8, kBitmapSize>;

// Dark unless the weighted gray (11 R + 16 G + 5 B) / 32 is 253 or more.
bool isDark(QRgb pixel);

// The top-left 132 by 32 pixels of `picture`, neither scaled nor cropped
// first; pixels beyond a smaller picture count as dark.
Bitmap pack(const QImage& picture);

// Part 0 to 8 of the upload: bitmap bytes 64 * part on, zeros past its end.
LogoPartData part(const Bitmap& bitmap, int part);

} // namespace Logo
