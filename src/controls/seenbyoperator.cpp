/*
 * Intersects the widget's rectangle with each ancestor's in window coordinates, then asks the
 * window what lies at the centre of the remaining area; it must be the widget or a descendant.
 */
#include "controls/seenbyoperator.h"

#include <QWidget>

bool seenByOperator(const QWidget* w)
{
    if (!w->isVisible())
        return false;
    const QWidget* window = w->window();
    QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        area &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    area &= window->rect();
    if (area.isEmpty())
        return false;
    const QWidget* hit = window->childAt(area.center());
    return hit == w || w->isAncestorOf(hit);
}
