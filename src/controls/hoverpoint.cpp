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

bool CHoverPoint::contains(const QPoint& p) const
{
    const int left = x - height / 2;
    const int top = y - height / 2;
    return p.x() >= left && p.x() <= left + width - 1 && p.y() >= top && p.y() <= top + height - 1;
}
