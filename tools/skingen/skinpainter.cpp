/*
 * Turns manifest lines into skin images: readManifest parses tab-separated lines into SkinEntry
 * values, paintSkin looks up each entry's kind in a static table of painter functions and draws it
 * onto a transparent image of the entry's size, and previewSheet lays finished images out on one
 * contact sheet. Every painter reads only the entry's size, state, label and colour, and builds on
 * shared theme colours and helpers such as box, label, lampAt and emblem. States are plain strings
 * compared exactly; a state a painter does not test gets its default look. The label font family
 * is resolved once and cached.
 */
#include "skinpainter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The dark console theme: deep blue-grey panels, light key caps with black legends,
// orange for "lit" (checked, selected), blue for hover.
const QColor kInk(0xe6, 0xed, 0xf3);
const QColor kDimInk(0x9a, 0xa6, 0xb2);
const QColor kEdge(0x4a, 0x5f, 0x77);
const QColor kDarkEdge(0x2c, 0x3b, 0x4d);
const QColor kAccent(0xf0, 0x8c, 0x1e);
const QColor kHover(0x6f, 0xb6, 0xff);
const QColor kSlot(0x07, 0x0a, 0x0e);

QColor withAlpha(QColor c, int alpha)
{
    // c arrives by value, so the caller's colour keeps its own alpha.
    c.setAlpha(alpha);
    return c;
}

QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    // The gradient is anchored to r in painter coordinates, so filling a different rectangle with
    // it keeps the colours where r put them.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QLinearGradient horizontal(const QRectF& r, const QColor& left, const QColor& right)
{
    // Same as vertical, but from r's left edge to its right edge.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

// A rounded box whose 1-pixel border sits on pixel centres.
void box(QPainter& p, const QRectF& r, qreal radius, const QBrush& fill, const QColor& border,
         qreal borderWidth = 1.0)
{
    // Shrinking the rectangle by half the pen width keeps the whole stroke inside r: a 1-pixel
    // border on r = (0,0,20,10) is drawn on (0.5,0.5,19,9), covering exactly the outer pixel ring.
    const qreal inset = borderWidth / 2;
    // An invalid border colour, as a default QColor() gives, draws no outline; the shadow boxes
    // use this.
    p.setPen(border.isValid() ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), radius, radius);
}

QFont skinFont(qreal pixelSize, bool bold = false)
{
    QFont f(skinFontFamily());
    // Rounds to whole pixels and keeps the size at least 1, e.g. 0.4 becomes 1, since QFont does
    // not take a pixel size of 0 or below.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    // Asks for antialiased glyphs without hinting, so text follows its outlines rather than being
    // snapped to the pixel grid.
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Centred text with a one-pixel drop shadow so it reads on gradients.
void label(QPainter& p, const QRectF& r, const QString& text, qreal px, const QColor& colour,
           bool bold = false, const QColor& shadow = QColor(0, 0, 0, 150))
{
    // An empty label draws nothing, not even its shadow.
    if (text.isEmpty())
        return;
    QFont f = skinFont(px, bold);
    // Shrink until it fits the width (long labels on small keys).
    while (px > 7 && QFontMetricsF(f).boundingRect(r, Qt::AlignCenter, text).width() > r.width() - 2) {
        // Steps down one pixel at a time while the centred text is wider than r less one pixel
        // each side, stopping at 7 px even if it still overflows; a 13 px legend on a 40-wide key
        // shrinks until it is at most 38 wide.
        px -= 1;
        f.setPixelSize(qRound(px));
    }
    p.setFont(f);
    // The shadow is the same text one pixel lower, drawn first so the main text covers it; a fully
    // transparent shadow skips this pass.
    if (shadow.alpha() > 0) {
        p.setPen(shadow);
        p.drawText(r.translated(0, 1), Qt::AlignCenter, text);
    }
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

bool isLight(const QColor& c)
{
    // Weighted luma (0.299 R, 0.587 G, 0.114 B) above 150 counts as light: white gives 255, while
    // the default flat colour 34 49 5e gives about 69, so it is dark and gets white text.
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() > 150;
}

// ---- large surfaces ------------------------------------------------------------------------

void paintWindow(QPainter& p, const SkinEntry& e)
{
    const QRectF all(0, 0, e.width, e.height);
    // Base gradient over the whole window, dark blue-grey at the top to nearly black at the
    // bottom.
    p.fillRect(all, vertical(all, QColor(0x1c, 0x27, 0x35), QColor(0x0e, 0x14, 0x1b)));

    // A soft glow centred 30% across and 60 px down, with a radius of 60% of the width, fading
    // from alpha 60 to nothing.
    QRadialGradient glow(QPointF(e.width * 0.3, 60), e.width * 0.6);
    glow.setColorAt(0, QColor(0x3a, 0x5a, 0x80, 60));
    glow.setColorAt(1, QColor(0x3a, 0x5a, 0x80, 0));
    p.fillRect(all, glow);

    // Header strip behind the link pictures and the tool bar.
    const QRectF head(0, 0, e.width, 45);
    // The header is a fixed 45 px tall; below it come a 1-pixel accent line at y 45 and a 2-pixel
    // dark band at y 46 and 47.
    p.fillRect(head, vertical(head, QColor(0x2b, 0x3e, 0x54), QColor(0x18, 0x24, 0x32)));
    p.fillRect(QRectF(0, 0, e.width, 1), QColor(255, 255, 255, 40));
    p.fillRect(QRectF(0, 45, e.width, 1), withAlpha(kAccent, 170));
    p.fillRect(QRectF(0, 46, e.width, 2), QColor(0, 0, 0, 110));

    // Recessed areas behind the channel page and the response graph.
    auto well = [&](const QRectF& r) {
        box(p, r, 6, QColor(0, 0, 0, 55), QColor(0, 0, 0, 120));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 22), 1));
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    };
    // The first well has fixed coordinates, 916 x 376 at (2, 74), whatever the window width.
    well(QRectF(2, 74, 916, 376));
    // The lower well is drawn only when the window is taller than 460 and fills down to 4 px above
    // the bottom, e.g. height 700 gives a well 238 tall.
    if (e.height > 460)
        well(QRectF(2, 458, e.width - 4, e.height - 462));
}

void paintPanel(QPainter& p, const SkinEntry& e)
{
    // An invalid colour, from a "-" in the manifest, falls back to the default panel blue.
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x1e, 0x2a, 0x38);
    const QRectF all(0, 0, e.width, e.height);
    box(p, all, 6, vertical(all, base.lighter(125), base.darker(135)), kDarkEdge);
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    p.drawLine(QPointF(6, 1.5), QPointF(e.width - 6, 1.5));
    if (!e.label.isEmpty()) {
        // Integer height / 3 capped at 14 gives the caption size, e.g. a 30-pixel panel gets 10 px
        // text, placed top-left with 8 and 4 px insets.
        p.setFont(skinFont(qMin(14, e.height / 3)));
        p.setPen(withAlpha(kInk, 150));
        p.drawText(all.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignTop, e.label);
    }
}

// Spectrum bars: the program's emblem, used by the logos and the about picture.
void emblem(QPainter& p, const QRectF& r)
{
    // Ten fixed bar heights as fractions of r's height; each bar fills 62% of its tenth of the
    // width, centred in it and standing on r's bottom.
    static const qreal heights[] = {0.35, 0.6, 0.9, 0.7, 1.0, 0.55, 0.8, 0.45, 0.65, 0.3};
    const int n = 10;
    const qreal step = r.width() / n;
    const qreal barW = step * 0.62;
    for (int i = 0; i < n; ++i) {
        const qreal h = r.height() * heights[i];
        QRectF bar(r.left() + i * step + (step - barW) / 2, r.bottom() - h, barW, h);
        // The gradient runs from the bar's bottom to r's top rather than the bar's own top, so all
        // bars share one colour scale and only the tall ones reach the accent.
        QLinearGradient g(bar.bottomLeft(), QPointF(bar.left(), r.top()));
        g.setColorAt(0, QColor(0x2f, 0x80, 0xd0));
        g.setColorAt(1, kAccent);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // Corner radius is 2 or a third of the bar width, whichever is smaller, so thin bars stay
        // rounded without overlapping corners.
        p.drawRoundedRect(bar, qMin(2.0, barW / 3), qMin(2.0, barW / 3));
    }
}

void paintAbout(QPainter& p, const SkinEntry& e)
{
    // The about dialog sets this picture on a widget without a selector, so each of its
    // child labels and buttons also paints the picture's top-left corner (up to 221 x 121)
    // as its own background, and the dialog, taller than the picture, repeats the top 61
    // rows below it. Both areas stay plain; the emblem sits below and right of them.
    p.fillRect(QRectF(0, 0, e.width, e.height), e.colour);
    // The card starts at y 124, below the 121-pixel corner and the 61 repeated rows the comment
    // above keeps plain.
    const QRectF card(72, 124, 214, 80);
    box(p, card, 8, vertical(card, e.colour.lighter(135), e.colour.darker(120)), kDarkEdge);
    // The emblem gets the card less 20 px each side, 10 above and 30 below, leaving the bottom
    // strip for the rule and the caption.
    emblem(p, card.adjusted(20, 10, -20, -30));
    p.setPen(QPen(withAlpha(kAccent, 200), 2));
    p.drawLine(QPointF(card.left() + 20, card.bottom() - 26), QPointF(card.right() - 20, card.bottom() - 26));
    p.setFont(skinFont(14, true));
    p.setPen(kInk);
    p.drawText(QRectF(card.left(), card.bottom() - 24, card.width(), 22), Qt::AlignCenter,
               QStringLiteral("DSP EDITOR"));
    // A separate accent rule at (300, 94), outside the card.
    p.fillRect(QRectF(300, 94, 240, 2), withAlpha(kAccent, 150));
}

// Lock cover: dims what lies beneath and shows padlocks; it tiles from any corner.
void padlock(QPainter& p, const QPointF& c, qreal s, const QColor& colour)
{
    // s is the lock's overall size; the shackle is stroked at 0.16 s and the body and keyhole are
    // filled, all placed relative to the centre c.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, s * 0.16, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the circle, the
    // shackle's bow.
    p.drawArc(QRectF(c.x() - s * 0.3, c.y() - s * 0.62, s * 0.6, s * 0.6), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - s * 0.3, c.y() - s * 0.32), QPointF(c.x() - s * 0.3, c.y() - s * 0.1));
    p.drawLine(QPointF(c.x() + s * 0.3, c.y() - s * 0.32), QPointF(c.x() + s * 0.3, c.y() - s * 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(c.x() - s * 0.45, c.y() - s * 0.12, s * 0.9, s * 0.62), s * 0.1, s * 0.1);
    p.setBrush(QColor(0x10, 0x16, 0x1e));
    p.drawEllipse(QPointF(c.x(), c.y() + s * 0.17), s * 0.09, s * 0.09);
}

void paintCover(QPainter& p, const SkinEntry& e)
{
    // A translucent dark fill over everything; the widgets below show through at reduced
    // brightness.
    p.fillRect(QRectF(0, 0, e.width, e.height), QColor(0x0a, 0x0f, 0x15, 175));
    p.setPen(QPen(QColor(0xf0, 0x8c, 0x1e, 28), 3));
    // Diagonal stripes every 16 px, each rising at 45 degrees from the bottom edge; starting at x
    // = -height lets stripes that begin left of the image still cross its lower-left part.
    for (int x = -e.height; x < e.width; x += 16)
        p.drawLine(QPointF(x, e.height), QPointF(x + e.height, 0));
    // Padlocks sit on a 120 x 100 grid, each 26 px right and 34 px down in its cell.
    for (int y = 0; y < e.height; y += 100)
        for (int x = 0; x < e.width; x += 120)
            padlock(p, QPointF(x + 26, y + 34), 24, withAlpha(kAccent, 190));
}

void paintChannelBack(QPainter& p, const SkinEntry& e)
{
    // Uniform across x: the bar is wider than the picture and repeats it.
    const QRectF all(0, 0, e.width, e.height);
    // Only vertical variation plus full-width edge lines, so any slice across x looks the same.
    p.fillRect(all, vertical(all, QColor(0x20, 0x2d, 0x3c), QColor(0x10, 0x17, 0x1f)));
    p.fillRect(QRectF(0, 0, e.width, 1), QColor(255, 255, 255, 30));
    p.fillRect(QRectF(0, e.height - 1, e.width, 1), QColor(0, 0, 0, 160));
}

// ---- buttons -------------------------------------------------------------------------------

// Tool bar button: dark cap with a light label and a colour bar that lights with the state.
void paintTool(QPainter& p, const SkinEntry& e)
{
    const QRectF r(1, 1, e.width - 2, e.height - 2);
    const bool hover = e.state == QLatin1String("hover");
    const bool pressed = e.state == QLatin1String("pressed");
    QLinearGradient fill = pressed ? vertical(r, QColor(0x15, 0x1e, 0x29), QColor(0x25, 0x33, 0x44))
                           : hover ? vertical(r, QColor(0x4a, 0x64, 0x80), QColor(0x2c, 0x3f, 0x54))
                                   : vertical(r, QColor(0x38, 0x4c, 0x63), QColor(0x20, 0x2d, 0x3c));
    const QColor border = pressed ? kAccent : hover ? kHover : kEdge;
    box(p, QRectF(0, 1, e.width, e.height - 1), 5, QColor(0, 0, 0, 90), QColor());
    box(p, r, 4, fill, border);
    // The top highlight is left out when pressed, which with the inverted gradient makes the cap
    // look pushed in.
    if (!pressed) {
        p.setPen(QPen(QColor(255, 255, 255, hover ? 60 : 40), 1));
        p.drawLine(QPointF(r.left() + 4, r.top() + 1.5), QPointF(r.right() - 4, r.top() + 1.5));
    }
    const QColor bar = e.colour.isValid() ? e.colour : kAccent;
    // The colour bar's alpha follows the state, 255 pressed, 200 hover, 110 otherwise; the bar is
    // 2 px tall, 4 px above the cap's bottom, 6 px in from each side.
    const int alpha = pressed ? 255 : hover ? 200 : 110;
    p.fillRect(QRectF(r.left() + 6, r.bottom() - 4, r.width() - 12, 2), withAlpha(bar, alpha));
    const QColor ink = pressed ? kAccent.lighter(115) : hover ? Qt::white : kInk;
    // The label moves down 1 px when pressed, matching the sunken look.
    label(p, r.adjusted(2, -1, -2, -4).translated(0, pressed ? 1 : 0), e.label, 13, ink, true);
}

// Channel selector key: the bodies overlap on the bar, so each is drawn inside transparent margins.
void paintChannel(QPainter& p, const SkinEntry& e)
{
    // The key body is a fixed 62 px tall from y 12, with 7 px transparent margins left and right
    // where neighbouring keys overlap.
    const QRectF r(7, 12, e.width - 14, 62);
    const bool hover = e.state == QLatin1String("hover");
    const bool checked = e.state == QLatin1String("checked");
    box(p, r.translated(0, 2), 9, QColor(0, 0, 0, 110), QColor());
    QLinearGradient fill = checked ? vertical(r, QColor(0x4d, 0x3a, 0x24), QColor(0x2a, 0x1f, 0x14))
                           : hover ? vertical(r, QColor(0x46, 0x5f, 0x7a), QColor(0x27, 0x38, 0x4b))
                                   : vertical(r, QColor(0x33, 0x45, 0x5a), QColor(0x1c, 0x28, 0x36));
    const QColor border = checked ? kAccent : hover ? kHover : kEdge;
    // A checked key gets a 2-pixel accent border; box insets it by 1 so it still stays inside r.
    box(p, r, 8, fill, border, checked ? 2 : 1);
    p.setPen(QPen(QColor(255, 255, 255, checked ? 30 : 45), 1));
    p.drawLine(QPointF(r.left() + 8, r.top() + 2.5), QPointF(r.right() - 8, r.top() + 2.5));

    // Indicator lamp, lit on the selected channel.
    const QPointF lamp(r.right() - 12, r.top() + 11);
    // The lamp's radial gradient has radius 5 and sits 12 px in from the right and 11 px down from
    // the body top.
    QRadialGradient lg(lamp, 5);
    const QColor on = e.colour.isValid() ? e.colour : kAccent;
    // Only a checked key draws a translucent halo of radius 8 under the lamp, in the lamp colour
    // at alpha 70.
    if (checked) {
        lg.setColorAt(0, on.lighter(160));
        lg.setColorAt(1, on);
        p.setBrush(QColor(on.red(), on.green(), on.blue(), 70));
        p.setPen(Qt::NoPen);
        p.drawEllipse(lamp, 8, 8);
    } else {
        lg.setColorAt(0, hover ? QColor(0x6a, 0x5a, 0x48) : QColor(0x4a, 0x44, 0x3e));
        lg.setColorAt(1, QColor(0x22, 0x20, 0x1e));
    }
    p.setBrush(lg);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawEllipse(lamp, 4.5, 4.5);

    const QColor ink = checked ? on.lighter(120) : hover ? Qt::white : kInk;
    // The label area starts 14 px below the body top, so it clears the lamp row.
    label(p, r.adjusted(4, 14, -4, -4), e.label, 18, ink, true);
}

// Key cap: light body so the black legend a page writes on it reads; "on" lights it in colour.
void paintKey(QPainter& p, const SkinEntry& e)
{
    const QRectF all(0, 0, e.width, e.height);
    // Corner radius is 4 or a fifth of the shorter side, whichever is smaller, e.g. a 12 x 12 key
    // gets 2.4.
    const qreal radius = qMin<qreal>(4, qMin(e.width, e.height) / 5.0);
    // The body stops 1 px short of the bottom so the shadow box drawn 1 px lower shows as a dark
    // lip.
    const QRectF r = all.adjusted(0, 0, 0, -1);
    box(p, all.adjusted(0, 1, 0, 0), radius, QColor(0, 0, 0, 120), QColor());
    const QColor c = e.colour.isValid() ? e.colour : QColor(0xd8, 0xdd, 0xe3);
    QLinearGradient fill;
    QColor border;
    // Three looks: "on" colours the cap with the entry colour, "hover" uses a fixed light gradient
    // with the colour as border, and any other state is the plain cap.
    if (e.state == QLatin1String("on")) {
        fill = vertical(r, c.lighter(135), c.darker(112));
        border = c.darker(170);
    } else if (e.state == QLatin1String("hover")) {
        fill = vertical(r, QColor(0xf6, 0xf8, 0xfa), QColor(0xcc, 0xd3, 0xdb));
        border = c;
    } else {
        fill = vertical(r, c.lighter(112), c.darker(122));
        border = QColor(0x5d, 0x68, 0x75);
    }
    box(p, r, radius, fill, border);
    p.setPen(QPen(QColor(255, 255, 255, 130), 1));
    p.drawLine(QPointF(r.left() + radius, 1.5), QPointF(r.right() - radius, 1.5));
    if (e.state == QLatin1String("on")) {
        // A thin glow line along the bottom tells "lit" apart from the colour alone.
        p.setPen(QPen(withAlpha(c.lighter(160), 200), 1));
        p.drawLine(QPointF(r.left() + radius, r.bottom() - 1.5), QPointF(r.right() - radius, r.bottom() - 1.5));
    }
    if (!e.label.isEmpty())
        label(p, r, e.label, qMin(13, e.height - 8), QColor(0x11, 0x11, 0x11), false, QColor(0, 0, 0, 0));
}

// Flat dark button (white legend written by the page) or a coloured plate with its own label.
void paintFlat(QPainter& p, const SkinEntry& e)
{
    const QRectF all(0, 0, e.width, e.height);
    const QColor c = e.colour.isValid() ? e.colour : QColor(0x34, 0x49, 0x5e);
    // A disabled plate gets a flatter gradient, a dim border and no top highlight line.
    const bool disabled = e.state == QLatin1String("disabled");
    box(p, all, 4, vertical(all, c.lighter(disabled ? 105 : 128), c.darker(118)),
        disabled ? QColor(0x3a, 0x44, 0x50) : c.lighter(165));
    if (!disabled) {
        p.setPen(QPen(QColor(255, 255, 255, 45), 1));
        p.drawLine(QPointF(4, 1.5), QPointF(e.width - 4, 1.5));
    }
    // isLight picks dark text without shadow on light plates and white text with shadow on dark
    // ones.
    if (!e.label.isEmpty())
        label(p, all.adjusted(2, 0, -2, 0), e.label, qMin(14, e.height - 8),
              isLight(c) ? QColor(0x12, 0x12, 0x12) : Qt::white, true,
              isLight(c) ? QColor(0, 0, 0, 0) : QColor(0, 0, 0, 150));
}

// Curve colour chip: the colour its name gives; "invisible" is an empty outline.
void paintChip(QPainter& p, const SkinEntry& e)
{
    const QRectF r(1, 1, e.width - 2, e.height - 2);
    // "on" fills the chip with the entry colour; any other state draws a dark empty chip crossed
    // by a slash from lower left to upper right.
    if (e.state == QLatin1String("on")) {
        box(p, r, 3, vertical(r, e.colour.lighter(130), e.colour.darker(115)), e.colour.darker(180));
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawLine(QPointF(r.left() + 3, r.top() + 1.5), QPointF(r.right() - 3, r.top() + 1.5));
    } else {
        box(p, r, 3, QColor(0x16, 0x1e, 0x28), QColor(0x7a, 0x86, 0x93));
        p.setPen(QPen(QColor(0x7a, 0x86, 0x93), 1));
        p.drawLine(QPointF(r.left() + 6, r.bottom() - 2), QPointF(r.right() - 6, r.top() + 2));
    }
}

void paintPitch(QPainter& p, const SkinEntry& e)
{
    // The body is 2 px shorter than the image; the shadow box 1 px lower shows below it.
    const QRectF r(0.5, 0.5, e.width - 1, e.height - 2);
    const bool lit = e.state == QLatin1String("checked");
    box(p, QRectF(0, 1, e.width, e.height - 1), 4, QColor(0, 0, 0, 120), QColor());
    if (lit) {
        box(p, r, 3, vertical(r, e.colour.lighter(140), e.colour.darker(115)), e.colour.darker(170));
    } else {
        box(p, r, 3, vertical(r, QColor(0x3c, 0x51, 0x69), QColor(0x1f, 0x2b, 0x38)), kEdge);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawLine(QPointF(3, 2), QPointF(e.width - 3, 2));
    }
    // Two glyphs stacked: accidental (or the first character) above, step below.
    QString top = e.label.left(1);
    // The first character goes on the top row and the rest of the label on the bottom row.
    QString bottom = e.label.mid(1);
    const QFontMetricsF fm(skinFont(12));
    // When the label font has no glyph for the first character, it is replaced by an ASCII "b" for
    // the flat sign and "#" for anything else.
    if (!fm.inFontUcs4(top.at(0).unicode()))
        top = top == QStringLiteral("♭") ? QStringLiteral("b") : QStringLiteral("#");
    const QColor ink = lit ? QColor(0x15, 0x10, 0x08) : kInk;
    const QColor shadow = lit ? QColor(0, 0, 0, 0) : QColor(0, 0, 0, 150);
    // The two rows are 17 px tall at y 3 and y 19, both in 12 px bold.
    label(p, QRectF(0, 3, e.width, 17), top, 12, ink, true, shadow);
    label(p, QRectF(0, 19, e.width, 17), bottom, 12, ink, true, shadow);
}

void paintClose(QPainter& p, const SkinEntry& e)
{
    const QPointF c(e.width / 2.0, e.height / 2.0);
    // Radius is half the shorter side less 2.5, leaving room for the 1-pixel outline and
    // antialiasing inside the image.
    const qreal rr = qMin(e.width, e.height) / 2.0 - 2.5;
    const bool hover = e.state == QLatin1String("hover");
    p.setPen(QPen(hover ? e.colour.darker(150) : kEdge, 1));
    p.setBrush(hover ? QBrush(vertical(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), e.colour.lighter(120), e.colour.darker(120)))
                     : QBrush(QColor(0x22, 0x2f, 0x3e)));
    p.drawEllipse(c, rr, rr);
    p.setPen(QPen(hover ? Qt::white : e.colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Each arm of the cross reaches 0.42 of the radius from the centre in both axes.
    const qreal k = rr * 0.42;
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
}

void paintTab(QPainter& p, const SkinEntry& e)
{
    QPainterPath path;
    const qreal w = e.width, h = e.height;
    // The path starts and ends on the bottom edge and is not closed, so the pen strokes the left
    // side, the rounded top and the right side but no bottom line, while the brush still fills the
    // enclosed area.
    path.moveTo(0.5, h);
    path.lineTo(0.5, 6);
    path.quadTo(0.5, 0.5, 6, 0.5);
    path.lineTo(w - 6, 0.5);
    path.quadTo(w - 0.5, 0.5, w - 0.5, 6);
    path.lineTo(w - 0.5, h);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(vertical(QRectF(0, 0, w, h), QColor(0x3a, 0x4e, 0x65), QColor(0x1e, 0x2a, 0x38)));
    p.drawPath(path);
    // A 3-pixel strip of the entry colour along the top, 3 px in from each side.
    p.fillRect(QRectF(3, 1, w - 6, 3), e.colour);
}

// ---- lamps, indicators, icons ------------------------------------------------------------

void lampAt(QPainter& p, const QPointF& c, qreal rr, const QColor& colour, bool on)
{
    // A lit lamp first gets a halo of 1.6 times its radius, fading from alpha 120 to none.
    if (on) {
        QRadialGradient halo(c, rr * 1.6);
        halo.setColorAt(0, withAlpha(colour, 120));
        halo.setColorAt(1, withAlpha(colour, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, rr * 1.6, rr * 1.6);
    }
    // The gradient centre is shifted up and left so the lamp shows a highlight on that side.
    QRadialGradient g(c - QPointF(rr * 0.3, rr * 0.35), rr * 1.2);
    if (on) {
        g.setColorAt(0, colour.lighter(175));
        g.setColorAt(0.55, colour);
        g.setColorAt(1, colour.darker(160));
    } else {
        // An unlit lamp is the same colour darkened strongly, so it still hints at the hue.
        g.setColorAt(0, colour.darker(260));
        g.setColorAt(1, colour.darker(520));
    }
    p.setBrush(g);
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.drawEllipse(c, rr, rr);
}

void paintLamp(QPainter& p, const SkinEntry& e)
{
    const qreal rr = qMin(e.width, e.height) / 2.0;
    // A lit lamp uses 0.62 of the half size, so its 1.6-times halo (about 0.99 of it) just fits;
    // an unlit one fills the image less 1.5 px.
    lampAt(p, QPointF(e.width / 2.0, e.height / 2.0), e.state == QLatin1String("on") ? rr * 0.62 : rr - 1.5,
           e.colour, e.state == QLatin1String("on"));
}

// Link state: a signal mark, lit in green when online, grey with a red dot when offline.
void paintLink(QPainter& p, const SkinEntry& e)
{
    const bool on = e.state == QLatin1String("on");
    const QPointF c(e.width / 2.0, e.height / 2.0);
    // The face radius is half the shorter side less 1.5, leaving room for the 1.2-pixel outline.
    const qreal rr = qMin(e.width, e.height) / 2.0 - 1.5;
    p.setPen(QPen(on ? e.colour.darker(130) : kEdge, 1.2));
    p.setBrush(QRadialGradient(c, rr));
    QRadialGradient bg(c - QPointF(0, rr * 0.4), rr * 1.3);
    bg.setColorAt(0, QColor(0x2d, 0x3d, 0x50));
    bg.setColorAt(1, QColor(0x10, 0x16, 0x1e));
    p.setBrush(bg);
    p.drawEllipse(c, rr, rr);
    // The dot sits 0.38 radius below the centre and is the origin of both arcs.
    const QPointF dot = c + QPointF(0, rr * 0.38);
    const QColor arc = on ? e.colour : QColor(0x6a, 0x76, 0x83);
    p.setBrush(Qt::NoBrush);
    // Two arcs of radius 0.32 and 0.64 of the face radius around the dot, from 50 to 130 degrees,
    // an 80-degree sweep centred straight up; only their colour follows the state.
    for (int i = 1; i <= 2; ++i) {
        const qreal a = rr * 0.32 * i;
        p.setPen(QPen(arc, qMax(1.5, rr * 0.12), Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(dot.x() - a, dot.y() - a, 2 * a, 2 * a), 50 * 16, 80 * 16);
    }
    // The dot is always drawn lit in the entry colour, whatever the state.
    lampAt(p, dot, qMax(2.0, rr * 0.14), e.colour, true);
}

void paintLinkPanel(QPainter& p, const SkinEntry& e)
{
    const QRectF r(1, 3, e.width - 2, e.height - 6);
    box(p, r, 6, vertical(r, QColor(0x14, 0x1c, 0x26), QColor(0x0c, 0x11, 0x17)), kDarkEdge);
    p.setPen(QPen(QColor(255, 255, 255, 20), 1));
    p.drawLine(QPointF(r.left() + 6, r.bottom() - 0.5), QPointF(r.right() - 6, r.bottom() - 0.5));
    // The lamp sits 18 px from the left edge, and the label starts at 32 px, clear of the lamp.
    lampAt(p, QPointF(r.left() + 18, r.center().y()), 6, e.colour, true);
    label(p, QRectF(r.left() + 32, r.top(), r.width() - 38, r.height()), e.label, 16,
          e.colour.lighter(125), true);
}

void paintDisc(QPainter& p, const SkinEntry& e)
{
    const QPointF c(e.width / 2.0, e.height / 2.0);
    const qreal rr = qMin(e.width, e.height) / 2.0 - 1.0;
    const bool active = e.state == QLatin1String("active");
    QRadialGradient g(c - QPointF(rr * 0.35, rr * 0.4), rr * 1.5);
    g.setColorAt(0, e.colour.lighter(135));
    g.setColorAt(1, e.colour.darker(135));
    p.setBrush(g);
    // "active" brightens and thickens the rim; other states keep a thinner, fainter one.
    p.setPen(QPen(active ? QColor(255, 255, 255, 230) : QColor(255, 255, 255, 120), active ? 1.6 : 1.0));
    p.drawEllipse(c, rr - 0.5, rr - 0.5);
}

void paintRadio(QPainter& p, const SkinEntry& e)
{
    const QPointF c(e.width / 2.0, e.height / 2.0);
    const bool on = e.state == QLatin1String("on");
    QRadialGradient g(c - QPointF(0, 3), 10);
    g.setColorAt(0, QColor(0x25, 0x31, 0x3f));
    g.setColorAt(1, QColor(0x0c, 0x11, 0x17));
    p.setBrush(g);
    // The ring has a fixed radius of 8 around the centre, whatever the image size; "on" adds a lit
    // accent lamp inside it.
    p.setPen(QPen(on ? kAccent : QColor(0x8a, 0x97, 0xa5), 1.5));
    p.drawEllipse(c, 8, 8);
    if (on)
        lampAt(p, c, 4.2, kAccent, true);
}

void paintArrow(QPainter& p, const SkinEntry& e)
{
    QPolygonF tri;
    const qreal cx = e.width / 2.0;
    // "up" is a triangle spanning the full height and pointing up; any other state gives a smaller
    // downward triangle around the centre.
    if (e.state == QLatin1String("up")) {
        tri << QPointF(cx - 5, e.height - 1.5) << QPointF(cx + 5, e.height - 1.5) << QPointF(cx, 1.5);
    } else {
        const qreal cy = e.height / 2.0;
        tri << QPointF(cx - 4.5, cy - 2.5) << QPointF(cx + 4.5, cy - 2.5) << QPointF(cx, cy + 3);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc9, 0xd0, 0xd8));
    p.drawPolygon(tri);
}

void paintMessage(QPainter& p, const SkinEntry& e)
{
    const QPointF c(e.width / 2.0, e.height / 2.0);
    // The circle's radius comes from the width alone, half of it less 6.
    const qreal rr = e.width / 2.0 - 6;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The dark brush set above first draws a shadow 3 px lower, then the shape itself: a triangle
    // for "alert", a circle otherwise.
    if (e.state == QLatin1String("alert")) {
        QPainterPath tri;
        tri.moveTo(c.x(), 10);
        tri.lineTo(e.width - 8, e.height - 14);
        tri.lineTo(8, e.height - 14);
        tri.closeSubpath();
        p.drawPath(tri.translated(0, 3));
        p.setBrush(vertical(tri.boundingRect(), e.colour.lighter(130), e.colour.darker(115)));
        p.setPen(QPen(e.colour.darker(160), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tri);
    } else {
        p.drawEllipse(c + QPointF(0, 3), rr, rr);
        p.setBrush(vertical(QRectF(0, 0, e.width, e.height), e.colour.lighter(135), e.colour.darker(120)));
        p.setPen(QPen(e.colour.darker(150), 2));
        p.drawEllipse(c, rr, rr);
    }
    QPen glyph(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(glyph);
    p.setBrush(Qt::NoBrush);
    // The glyph follows the state: "info", "ok" and "alert" each have their own mark, and any
    // other state draws a cross.
    if (e.state == QLatin1String("info")) {
        p.drawLine(c + QPointF(0, -4), c + QPointF(0, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(0, -21), 6, 6);
    } else if (e.state == QLatin1String("ok")) {
        QPolygonF tick;
        tick << c + QPointF(-20, 2) << c + QPointF(-6, 16) << c + QPointF(21, -15);
        p.drawPolyline(tick);
    } else if (e.state == QLatin1String("alert")) {
        // The alert mark uses fixed y positions 36 to 60 and 74, and dark ink instead of white.
        p.setPen(QPen(QColor(0x1a, 0x14, 0x05), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x(), 36), QPointF(c.x(), 60));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1a, 0x14, 0x05));
        p.drawEllipse(QPointF(c.x(), 74), 5.5, 5.5);
    } else {
        p.drawLine(c + QPointF(-17, -17), c + QPointF(17, 17));
        p.drawLine(c + QPointF(-17, 17), c + QPointF(17, -17));
    }
}

void paintFlag(QPainter& p, const SkinEntry& e)
{
    // s scales a 32-unit design grid to the image width, e.g. a 16-pixel flag gets s = 0.5.
    const qreal s = e.width / 32.0;
    p.setPen(QPen(QColor(0xc9, 0xd0, 0xd8), 2 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8 * s, 4 * s), QPointF(8 * s, 29 * s));
    QPainterPath flag;
    flag.moveTo(9 * s, 5 * s);
    flag.cubicTo(14 * s, 2 * s, 19 * s, 8 * s, 27 * s, 5 * s);
    flag.lineTo(27 * s, 17 * s);
    flag.cubicTo(19 * s, 20 * s, 14 * s, 14 * s, 9 * s, 17 * s);
    flag.closeSubpath();
    p.setPen(QPen(e.colour.darker(150), 1));
    p.setBrush(vertical(flag.boundingRect(), e.colour.lighter(130), e.colour));
    p.drawPath(flag);
}

// Program icon: a plate with three faders.
void paintProgram(QPainter& p, const SkinEntry& e)
{
    const QRectF r(1, 1, e.width - 2, e.height - 2);
    box(p, r, 5, vertical(r, QColor(0x3d, 0x8f, 0xe0), QColor(0x1f, 0x5a, 0x9a)), QColor(0x14, 0x3c, 0x66));
    // The same 32-unit grid; faders sit at 9, 16 and 23 units, each knob centred on the height its
    // knobs entry gives.
    const qreal s = e.width / 32.0;
    const qreal knobs[] = {20, 11, 16};
    for (int i = 0; i < 3; ++i) {
        const qreal x = (9 + i * 7) * s;
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.5 * s));
        p.drawLine(QPointF(x, 6 * s), QPointF(x, 26 * s));
        p.setPen(Qt::NoPen);
        // Only the middle knob is in the accent colour.
        p.setBrush(i == 1 ? kAccent : QColor(Qt::white));
        p.drawRoundedRect(QRectF(x - 3 * s, (knobs[i] - 2) * s, 6 * s, 4 * s), 1, 1);
    }
}

void paintLogo(QPainter& p, const SkinEntry& e)
{
    const QRectF r(0.5, 0.5, e.width - 1, e.height - 1);
    // Corner radius and emblem margin are both a sixth of the shorter side.
    const qreal radius = qMin(e.width, e.height) / 6.0;
    box(p, r, radius, vertical(r, QColor(0x26, 0x36, 0x48), QColor(0x10, 0x17, 0x1f)), kEdge);
    const qreal m = qMin(e.width, e.height) / 6.0;
    emblem(p, r.adjusted(m, m, -m, -m));
}

// ---- sliders ---------------------------------------------------------------------------------

// Grooves run edge to edge along their direction so a longer slider repeats them seamlessly.
void paintGrooveH(QPainter& p, const SkinEntry& e)
{
    // The slot is a quarter of the height, kept between 4 and 8 px, e.g. height 20 gives 5 and
    // height 40 gives 8.
    const qreal t = qBound(4.0, e.height / 4.0, 8.0);
    const QRectF slot(0, (e.height - t) / 2.0, e.width, t);
    if (e.state == QLatin1String("filled"))
        p.fillRect(slot, vertical(slot, kAccent.lighter(125), kAccent.darker(125)));
    else
        p.fillRect(slot, kSlot);
    // A dark line above the slot and a light line below it make it look cut in.
    p.fillRect(QRectF(0, slot.top() - 1, e.width, 1), QColor(0, 0, 0, 150));
    p.fillRect(QRectF(0, slot.bottom(), e.width, 1), QColor(255, 255, 255, 45));
}

void paintGrooveV(QPainter& p, const SkinEntry& e)
{
    // The same rule as the horizontal groove, with width and height swapped.
    const qreal t = qBound(4.0, e.width / 4.0, 8.0);
    const QRectF slot((e.width - t) / 2.0, 0, t, e.height);
    if (e.state == QLatin1String("filled"))
        p.fillRect(slot, horizontal(slot, kAccent.lighter(125), kAccent.darker(125)));
    else
        p.fillRect(slot, kSlot);
    p.fillRect(QRectF(slot.left() - 1, 0, 1, e.height), QColor(0, 0, 0, 150));
    p.fillRect(QRectF(slot.right(), 0, 1, e.height), QColor(255, 255, 255, 45));
}

// Fader track with scale marks every 18 pixels (198 = 11 x 18, so it repeats cleanly).
void paintFaderGroove(QPainter& p, const SkinEntry& e)
{
    const qreal cx = e.width / 2.0;
    // Marks start at y 9 every 18 px, alternating long and bright with short and dim; a 198-pixel
    // groove puts its last mark at 189, and the next tile's first at 198 + 9 = 207, keeping the
    // 18-pixel step.
    for (int y = 9, i = 0; y < e.height; y += 18, ++i) {
        const qreal len = (i % 2 == 0) ? 11 : 7;
        p.fillRect(QRectF(cx - 8 - len, y, len, 1), QColor(0x9a, 0xa6, 0xb2, i % 2 == 0 ? 150 : 90));
        p.fillRect(QRectF(cx + 8, y, len, 1), QColor(0x9a, 0xa6, 0xb2, i % 2 == 0 ? 150 : 90));
    }
    // The 6-wide slot is centred with its edge lines at 4 px from the centre; the marks begin 8 px
    // out, leaving a gap.
    const QRectF slot(cx - 3, 0, 6, e.height);
    p.fillRect(slot, kSlot);
    p.fillRect(QRectF(slot.left() - 1, 0, 1, e.height), QColor(0, 0, 0, 170));
    p.fillRect(QRectF(slot.right(), 0, 1, e.height), QColor(255, 255, 255, 50));
}

// Fader cap: metal, or orange on the selected band.
void paintFader(QPainter& p, const SkinEntry& e)
{
    // The body is 3 px shorter than the image so its shadow, 1.5 px lower, shows beneath.
    const QRectF r(1, 1, e.width - 2, e.height - 3);
    box(p, r.translated(0, 1.5), 3, QColor(0, 0, 0, 130), QColor());
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The close pair of stops at 0.48 and 0.52 makes a sharp dark band across the middle; "hover"
    // lightens all stops by 15%.
    if (e.state == QLatin1String("selected")) {
        g.setColorAt(0, kAccent.lighter(150));
        g.setColorAt(0.48, kAccent);
        g.setColorAt(0.52, kAccent.darker(125));
        g.setColorAt(1, kAccent.darker(110));
    } else {
        const int lift = e.state == QLatin1String("hover") ? 115 : 100;
        g.setColorAt(0, QColor(0xf0, 0xf3, 0xf6).lighter(lift));
        g.setColorAt(0.48, QColor(0xb4, 0xbd, 0xc7).lighter(lift));
        g.setColorAt(0.52, QColor(0x8d, 0x97, 0xa3).lighter(lift));
        g.setColorAt(1, QColor(0xc4, 0xcc, 0xd4).lighter(lift));
    }
    box(p, r, 3, g, QColor(0x2a, 0x33, 0x3d));
    // Four grip lines, two above and two below the centre line.
    for (qreal dy : {-6.0, -3.5, 3.5, 6.0}) {
        p.fillRect(QRectF(r.left() + 5, r.center().y() + dy, r.width() - 10, 1), QColor(0, 0, 0, 55));
    }
    p.fillRect(QRectF(r.left() + 2, r.center().y() - 0.5, r.width() - 4, 1.5),
               e.state == QLatin1String("selected") ? QColor(Qt::white) : QColor(0x1a, 0x1f, 0x26));
}

void capH(QPainter& p, const QRectF& r)
{
    box(p, r.translated(0, 1), 3, QColor(0, 0, 0, 120), QColor());
    box(p, r.adjusted(0, 0, 0, -1), 3, horizontal(r, QColor(0xe8, 0xec, 0xf0), QColor(0x95, 0x9f, 0xaa)),
        QColor(0x2a, 0x33, 0x3d));
    const qreal cx = r.center().x();
    for (qreal dx : {-3.0, 0.0, 3.0})
        p.fillRect(QRectF(cx + dx - 0.5, r.top() + 5, 1, r.height() - 11),
                   dx == 0 ? withAlpha(kAccent.darker(110), 230) : QColor(0, 0, 0, 70));
}

void paintHandleH(QPainter& p, const SkinEntry& e)
{
    // The sliders using "short" show only an 18 pixel wide handle.
    const qreal w = e.state == QLatin1String("short") ? 18 : e.width;
    // With "short" only an 18-pixel-wide handle is drawn at the left; the rest of the image stays
    // transparent.
    capH(p, QRectF(0.5, 0.5, w - 1, e.height - 1));
}

void paintHandleV(QPainter& p, const SkinEntry& e)
{
    const QRectF r(0.5, 0.5, e.width - 1, e.height - 2);
    box(p, r.translated(0, 1), 3, QColor(0, 0, 0, 120), QColor());
    box(p, r, 3, vertical(r, QColor(0xe8, 0xec, 0xf0), QColor(0x95, 0x9f, 0xaa)), QColor(0x2a, 0x33, 0x3d));
    // The single accent line across the middle marks the handle's position.
    p.fillRect(QRectF(r.left() + 2, r.center().y() - 0.75, r.width() - 4, 1.5), withAlpha(kAccent.darker(110), 230));
}

// Knob body: knurled dark metal; it leaves the widget's value arc around it visible.
void paintKnob(QPainter& p, const SkinEntry& e)
{
    const QPointF c(e.width / 2.0, e.height / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // All radii are fixed (shadow 36, body 35, cap 26), so the knob does not scale with the image;
    // the image must be large enough for a 72-pixel disc.
    p.drawEllipse(c + QPointF(0, 2), 36, 36);
    QRadialGradient outer(c - QPointF(10, 14), 52);
    outer.setColorAt(0, QColor(0x6a, 0x77, 0x85));
    outer.setColorAt(1, QColor(0x1a, 0x20, 0x28));
    p.setBrush(outer);
    p.setPen(QPen(QColor(0x0a, 0x0e, 0x13), 1));
    p.drawEllipse(c, 35, 35);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1.2));
    // Sixty knurl ticks, one every 6 degrees, each from 29.5 to 34 px out, inside the body's
    // 35-pixel edge.
    for (int i = 0; i < 60; ++i) {
        const qreal a = i * 6 * M_PI / 180.0;
        const QPointF dir(qCos(a), qSin(a));
        p.drawLine(c + dir * 29.5, c + dir * 34);
    }
    QLinearGradient cap(c - QPointF(0, 26), c + QPointF(0, 26));
    cap.setColorAt(0, QColor(0x56, 0x62, 0x6f));
    cap.setColorAt(1, QColor(0x1c, 0x23, 0x2b));
    p.setBrush(cap);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawEllipse(c, 26, 26);
}

// Pointer: at rest it points to the lower left, where the value arc starts.
void paintPointer(QPainter& p, const SkinEntry& e)
{
    const QPointF c(e.width / 2.0, e.height / 2.0);
    // In image coordinates y grows downward, so (-√½, √½) points to the lower left at 45 degrees.
    const QPointF dir(-M_SQRT1_2, M_SQRT1_2);
    // The pointer is drawn twice: a wider dark stroke as its outline, then the coloured stroke
    // over it, from 8 to 21 px out, with a lighter dot at the tip.
    p.setPen(QPen(QColor(0, 0, 0, 140), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * 8, c + dir * 21);
    p.setPen(QPen(e.colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * 8, c + dir * 21);
    p.setPen(Qt::NoPen);
    p.setBrush(e.colour.lighter(140));
    p.drawEllipse(c + dir * 21, 2.2, 2.2);
}

void paintFill(QPainter& p, const SkinEntry& e)
{
    p.fillRect(QRectF(0, 0, e.width, e.height), e.colour);
}

using Painter = std::function<void(QPainter&, const SkinEntry&)>;

const std::map<QString, Painter>& painters()
{
    // Built once on first use; kinds are matched by exact string, and a kind not in the table
    // makes paintSkin return a null image.
    static const std::map<QString, Painter> table = {
        {QStringLiteral("window"), paintWindow},
        {QStringLiteral("panel"), paintPanel},
        {QStringLiteral("about"), paintAbout},
        {QStringLiteral("cover"), paintCover},
        {QStringLiteral("chback"), paintChannelBack},
        {QStringLiteral("tool"), paintTool},
        {QStringLiteral("channel"), paintChannel},
        {QStringLiteral("key"), paintKey},
        {QStringLiteral("flat"), paintFlat},
        {QStringLiteral("chip"), paintChip},
        {QStringLiteral("pitch"), paintPitch},
        {QStringLiteral("close"), paintClose},
        {QStringLiteral("tab"), paintTab},
        {QStringLiteral("lamp"), paintLamp},
        {QStringLiteral("link"), paintLink},
        {QStringLiteral("linkpanel"), paintLinkPanel},
        {QStringLiteral("disc"), paintDisc},
        {QStringLiteral("radio"), paintRadio},
        {QStringLiteral("arrow"), paintArrow},
        {QStringLiteral("message"), paintMessage},
        {QStringLiteral("flag"), paintFlag},
        {QStringLiteral("program"), paintProgram},
        {QStringLiteral("logo"), paintLogo},
        {QStringLiteral("groove_h"), paintGrooveH},
        {QStringLiteral("groove_v"), paintGrooveV},
        {QStringLiteral("fadergroove"), paintFaderGroove},
        {QStringLiteral("fader"), paintFader},
        {QStringLiteral("handle_h"), paintHandleH},
        {QStringLiteral("handle_v"), paintHandleV},
        {QStringLiteral("knob"), paintKnob},
        {QStringLiteral("pointer"), paintPointer},
        {QStringLiteral("fill"), paintFill},
    };
    return table;
}

} // namespace

bool readManifest(const QString& fileName, QVector<SkinEntry>* entries, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot open %1").arg(fileName);
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        // Blank lines and lines whose very first character is '#' are skipped; a '#' after leading
        // spaces is not a comment.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A valid line has exactly seven tab-separated fields: path, width, height, kind, state,
        // label and colour.
        const QStringList f = line.split(QLatin1Char('\t'));
        bool okW = false, okH = false;
        SkinEntry e;
        if (f.size() == 7) {
            e.path = f[0];
            e.width = f[1].toInt(&okW);
            e.height = f[2].toInt(&okH);
            e.kind = f[3];
            e.state = f[4];
            // "-" means no label; a literal backslash-n in the label becomes a line break.
            e.label = f[5] == QLatin1String("-") ? QString() : QString(f[5]).replace(QLatin1String("\\n"), QLatin1String("\n"));
            // A "-" colour leaves it invalid, which the painters read as "use the default"; any
            // other text must parse as a valid QColor.
            if (f[6] != QLatin1String("-"))
                e.colour = QColor(f[6]);
        }
        // Width and height must be positive integers and the path must start with ":/"; the first
        // bad line stops reading with its 1-based number in the error, and entries already
        // appended stay in *entries.
        if (f.size() != 7 || !okW || !okH || e.width <= 0 || e.height <= 0
            || !e.path.startsWith(QLatin1String(":/"))
            || (f[6] != QLatin1String("-") && !e.colour.isValid())) {
            *error = QStringLiteral("%1:%2: malformed line").arg(fileName).arg(lineNo);
            return false;
        }
        entries->append(e);
    }
    return true;
}

QString skinFontFamily()
{
    // The lambda runs once, on the first call; the result, even an empty string, is reused by
    // every later call.
    static const QString family = [] {
        const QString wanted = QStringLiteral("WenQuanYi Micro Hei");
        // An installed family of the wanted name is used first; otherwise the font file is loaded
        // from a fixed path, and an empty family is returned when that fails too.
        if (QFontDatabase::families().contains(wanted))
            return wanted;
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
        const QStringList loaded = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return loaded.isEmpty() ? QString() : loaded.first();
    }();
    return family;
}

QImage paintSkin(const SkinEntry& entry)
{
    const auto it = painters().find(entry.kind);
    if (it == painters().end())
        return QImage();
    // Painting goes into a premultiplied image starting fully transparent, so untouched pixels
    // stay clear; the result is converted to non-premultiplied ARGB32 for writing.
    QImage image(entry.width, entry.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    it->second(p, entry);
    // The painter must end before the conversion so every drawing command has reached the image.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage previewSheet(const QVector<SkinEntry>& entries, const QVector<QImage>& images)
{
    // Cells fill rows of a 1800-pixel sheet with 10-pixel gaps, each image shown at most 300 px on
    // a side above a 26-pixel caption.
    const int sheetWidth = 1800, maxCell = 300, caption = 26, gap = 10;
    struct Place { QRect cell; QSize shown; };
    QVector<Place> places;
    int x = gap, y = gap, rowHeight = 0;
    for (const QImage& img : images) {
        QSize shown = img.size();
        // Only images larger than 300 are scaled down, keeping their aspect, e.g. 916 x 376
        // becomes 300 x 123; smaller ones stay at full size.
        if (shown.width() > maxCell || shown.height() > maxCell)
            shown.scale(maxCell, maxCell, Qt::KeepAspectRatio);
        // Cells are at least 110 wide so the captions fit under narrow images.
        const int cellW = qMax(shown.width(), 110), cellH = shown.height() + caption;
        // A cell that would pass the sheet's right margin starts a new row below the tallest cell
        // of the current one.
        if (x + cellW > sheetWidth - gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        places.append({QRect(x, y, cellW, cellH), shown});
        x += cellW + gap;
        rowHeight = qMax(rowHeight, cellH);
    }
    // The sheet height comes from the last row's position once every cell is placed.
    QImage sheet(sheetWidth, y + rowHeight + gap, QImage::Format_ARGB32);
    sheet.fill(QColor(0x3b, 0x40, 0x46));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(skinFont(10));
    for (int i = 0; i < images.size(); ++i) {
        const Place& pl = places[i];
        const QRect target(pl.cell.topLeft(), pl.shown);
        // An 8-pixel checkerboard behind each image makes its transparent parts visible; (cx + cy)
        // / 8 alternates the two greys, and edge squares are clipped to the image.
        for (int cy = 0; cy < target.height(); cy += 8)
            for (int cx = 0; cx < target.width(); cx += 8)
                p.fillRect(QRect(target.left() + cx, target.top() + cy, qMin(8, target.width() - cx),
                                 qMin(8, target.height() - cy)),
                           ((cx + cy) / 8) % 2 ? QColor(0x8a, 0x8a, 0x8a) : QColor(0x6a, 0x6a, 0x6a));
        p.drawImage(target, images[i]);
        // The caption gives the file name and the manifest size, not the scaled size shown.
        const QString name = entries[i].path.section(QLatin1Char('/'), -1);
        p.setPen(Qt::white);
        p.drawText(QRect(pl.cell.left(), target.bottom() + 2, pl.cell.width(), 12), Qt::AlignLeft,
                   name);
        p.setPen(QColor(0xbb, 0xbb, 0xbb));
        p.drawText(QRect(pl.cell.left(), target.bottom() + 13, pl.cell.width(), 12), Qt::AlignLeft,
                   QStringLiteral("%1x%2").arg(entries[i].width).arg(entries[i].height));
    }
    return sheet;
}
