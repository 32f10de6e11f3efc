/*
 * Loads a marker's two state images from file paths; a file that does not load as an image leaves
 * that state with no image.
 */
#include "controls/hoverpoint.h"

namespace {

std::unique_ptr<QImage> loadImage(const QString& path)
{
    auto image = std::make_unique<QImage>(path);
    if (image->isNull())
        return nullptr;
    return image;
}

} // namespace

void CHoverPoint::setActiveImage(const QString& path)
{
    activeImage = loadImage(path);
}

void CHoverPoint::setInactiveImage(const QString& path)
{
    inactiveImage = loadImage(path);
}
