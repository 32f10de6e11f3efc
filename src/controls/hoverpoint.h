#pragma once

#include <memory>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

// A draggable marker of the response graph (a band, or the high/low-pass handle).
// Plain record owned by the page; the curve widget only moves and hit-tests it.
struct CHoverPoint {
    CHoverPoint() = default;
    CHoverPoint(const CHoverPoint&) = delete;
    CHoverPoint& operator=(const CHoverPoint&) = delete;

    unsigned char hidden = 0;  // non-zero: not painted
    int x = 0;                 // centre, widget pixels
    int y = 0;
    int width = 20;
    int height = 20;
    unsigned char visible = 1; // cleared for bands the channel does not have
    unsigned char active = 0;  // the highlighted marker
    std::unique_ptr<QImage> activeImage;
    std::unique_ptr<QImage> inactiveImage;
    QString label;
    QColor textColor = QColor(0, 0, 0);

    // Replace the image of that state; a path that does not load leaves none.
    void setActiveImage(const QString& path);
    void setInactiveImage(const QString& path);

    // The hit box: left/top at the centre minus half the HEIGHT (truncated) on both
    // axes, width x height, both ends inclusive.
    QRect box() const { return boxAt(QPoint(x, y)); }
    QRect boxAt(const QPoint& centre) const
    {
        return QRect(centre.x() - height / 2, centre.y() - height / 2, width, height);
    }
    bool contains(const QPoint& p) const { return box().contains(p); }
};
