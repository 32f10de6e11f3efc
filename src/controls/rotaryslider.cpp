/*
 * Draws a QAbstractSlider as a knob, with a grey 270-degree track and a darker arc from its
 * lower-left start out to the value. A press records the pointer position. Each move turns the
 * offset from the last position into a value step and sets the slider position. The release
 * applies a last step, sets the value and lets go, and hiding lets go as well.
 */
#include "controls/rotaryslider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
const QString kBodyImage = QStringLiteral(":/buttons/images/but/rot_backup.png");
const QString kPointerImage = QStringLiteral(":/buttons/images/but/rot_slider.png");
constexpr double kArcDegrees = 270.0;
}  // namespace

QRotarySlider::QRotarySlider(QWidget* parent) : QAbstractSlider(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

double QRotarySlider::valueAngle() const
{
    const int span = maximum() - minimum();
    if (span == 0)
        return 0.0;  // an empty range has no position on the arc
    const double ratio = double(value() - minimum()) / double(span);
    // Below 5 the full range fills 270 degrees, whatever the range is.
    if (scaleMode < 5)
        return ratio * kArcDegrees;
    // From 5 on, the full arc is maximum * 270 / 60 in integer arithmetic. A maximum of 60 gives
    // 270 degrees and a maximum of 30 gives 135.
    return ratio * double(maximum() * 270 / 60);
}

int QRotarySlider::valueFromDrag(int x, int y)
{
    if (x == lastX && y == lastY)
        return value();
    const int dx = x - lastX;
    const int dy = y - lastY;
    // The larger axis decides the step. Moving from (10, 10) to (13, 11) gives step -3, which
    // raises the value by 3. Moving down lowers it.
    int step = std::abs(dy) > std::abs(dx) ? dy : -dx;
    // Halving truncates, so a one-pixel move on a short range changes nothing, yet the stored
    // position still advances.
    if (maximum() < 20)
        step /= 2;
    int v = value() - step;
    lastX = x;
    lastY = y;
    // The floor is 0, not the minimum: the pages' knobs all start at 0.
    if (v < 0)
        v = 0;
    if (v > maximum())
        v = maximum();
    return v;
}

bool QRotarySlider::event(QEvent* e)
{
    return QAbstractSlider::event(e);
}

void QRotarySlider::sliderChange(SliderChange change)
{
    QAbstractSlider::sliderChange(change);
}

void QRotarySlider::paintEvent(QPaintEvent*)
{
    const double angle = valueAngle();
    QPainter painter(this);

    QPen pen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const QRect arcRect = rect().adjusted(5, 4, -4, -4);
    // Qt measures angles in sixteenths of a degree, counterclockwise from three o'clock. The track
    // runs from -45 degrees (lower right) round to 225 degrees (lower left).
    painter.drawArc(arcRect, -45 * 16, 270 * 16);
    painter.drawText(QPoint(5, 86), tr("小"));
    painter.drawText(QPoint(86, 86), tr("大"));

    painter.setRenderHint(QPainter::Antialiasing, true);
    pen.setColor(isEnabled() ? QColor(100, 100, 100, 250) : QColor(127, 127, 127, 127));
    pen.setWidth(7);
    painter.setPen(pen);
    // The arc ends at 225 degrees, so it grows clockwise from the lower left as the angle rises.
    painter.drawArc(arcRect, int(225.0 - angle) * 16, int(angle) * 16);

    const QPoint centre(width() / 2, height() / 2);

    const QPixmap body(kBodyImage);
    painter.translate(centre);
    if (!body.isNull()) {
        painter.drawPixmap(-(body.width() / 2), -(body.height() / 2), body);
    } else {
        // No skin image: a plain disc stands in for the knob body.
        painter.setPen(QPen(QColor(60, 60, 60), 2));
        painter.setBrush(QColor(90, 90, 90));
        const int r = std::max(4, std::min(width(), height()) / 2 - 14);
        painter.drawEllipse(QPoint(0, 0), r, r);
        painter.setBrush(Qt::NoBrush);
    }
    painter.resetTransform();

    // Every style draws the same pointer image.
    const QPixmap pointer(kPointerImage);
    painter.translate(centre);
    // A positive rotation turns the pointer clockwise on screen, matching the value arc.
    painter.rotate(angle);
    if (!pointer.isNull()) {
        painter.drawPixmap(-(pointer.width() / 2), -(pointer.height() / 2), pointer);
    } else {
        // Stand-in pointer aimed at the arc's start (lower left) before rotation.
        painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        const double len = std::max(4, std::min(width(), height()) / 2 - 20);
        painter.drawLine(QPointF(0, 0), QPointF(-len * M_SQRT1_2, len * M_SQRT1_2));
    }
    painter.resetTransform();
}

void QRotarySlider::mousePressEvent(QMouseEvent* e)
{
    setSliderDown(true);
    const QPoint p = e->position().toPoint();
    // The first drag step is measured from the press point, so the press alone never moves the
    // value.
    lastX = p.x();
    lastY = p.y();
    e->accept();
}

void QRotarySlider::mouseMoveEvent(QMouseEvent* e)
{
    // Only a press on the knob turns it; hidden, it has let go.
    if (!isSliderDown())
        return;
    const QPoint p = e->position().toPoint();
    setSliderPosition(valueFromDrag(p.x(), p.y()));
    e->accept();
}

void QRotarySlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (!isSliderDown())
        return;
    const QPoint p = e->position().toPoint();
    // setValue commits the final position even when tracking is off and moves only updated the
    // slider position.
    setValue(valueFromDrag(p.x(), p.y()));
    setSliderDown(false);
    e->accept();
}

void QRotarySlider::hideEvent(QHideEvent* e)
{
    // Clearing the down state makes later moves and the release do nothing.
    setSliderDown(false);
    QAbstractSlider::hideEvent(e);
}
