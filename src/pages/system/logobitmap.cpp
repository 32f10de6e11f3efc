/*
 * Turns a picture into the unit's one-bit logo layout and slices it into upload parts.
 */
#include "pages/system/logobitmap.h"

#include <QImage>

bool Logo::isDark(QRgb pixel)
{
    // The weights sum to 32, so pure white gives 255 and counts as light; (250, 255, 255) gives
    // 253, which is still light.
    const int gray = (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) / 32;
    return gray < 253;
}

Logo::Bitmap Logo::pack(const QImage& picture)
{
    Bitmap bitmap{};
    for (int page = 0; page < kPages; ++page) {
        for (int x = 0; x < kWidth; ++x) {
            quint8 column = 0;
            for (int b = 7; b >= 0; --b) {
                const int y = 8 * page + b;
                const bool inside = x < picture.width() && y < picture.height();
                if (!inside || isDark(picture.pixel(x, y)))
                    column |= quint8(1u << b);
            }
            // Example: column 5 of page 2 lands at byte 269 and holds rows 16 to 23.
            bitmap[size_t(kWidth * page + x)] = column;
        }
    }
    return bitmap;
}

LogoPartData Logo::part(const Bitmap& bitmap, int part)
{
    LogoPartData out{};
    for (int i = 0; i < kPartSize; ++i) {
        const int at = kPartSize * part + i;
        // Part 8 starts at byte 512 and takes the last 16 bytes; any part outside 0 to 8 comes out
        // all zeros.
        if (at >= 0 && at < kBitmapSize)
            out[size_t(i)] = bitmap[size_t(at)];
    }
    return out;
}
