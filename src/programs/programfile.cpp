/*
 * Checks program files on the PC by name and by content: the name test tells single-program files
 * apart, and the content test requires an exact size and both end markers in every block.
 */
#include "programs/programfile.h"

#include <QFileInfo>

#include "device/programimage.h"

bool ProgramFile::isSingleProgramPath(const QString& path, const QString& suffix)
{
    const QString name = QFileInfo(path).fileName();
    return name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseSensitive);
}

bool ProgramFile::hasProgramBlocks(const QByteArray& data, int blocks)
{
    // The exact size check comes first, so every at() in the loop stays in range.
    if (blocks <= 0 || data.size() != qsizetype(blocks) * ProgramImage::kSize)
        return false;
    for (int b = 0; b < blocks; ++b) {
        const qsizetype base = qsizetype(b) * ProgramImage::kSize;
        if (quint8(data.at(base + ProgramImage::endMarker1)) != ProgramImage::kEndMarker1
            || quint8(data.at(base + ProgramImage::endMarker2)) != ProgramImage::kEndMarker2)
            return false;
    }
    return true;
}
