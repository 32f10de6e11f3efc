/*
 * Builds repeated columns of controls from one ColumnControl list. buildColumns calls buildColumn
 * once for each column number from 1 to count, with an offset that grows by step for each column.
 * buildColumn makes each control on the parent, names it through the naming function and places
 * it. The default naming is columnObjectName, which gives each column's widgets their own object
 * names.
 */
#include "pages/formcolumns.h"

#include <QWidget>

QString columnObjectName(const QString& name, int column)
{
    // Column 1, and any number below it, keeps the bare name; column 3 of "gain" becomes "gain_3".
    return column <= 1 ? name : name + QLatin1Char('_') + QString::number(column);
}

QString numberedObjectName(const QString& name, int column)
{
    return name + QString::number(column);
}

QVector<QWidget*> buildColumn(QWidget* parent, const QVector<ColumnControl>& controls, int column, QPoint shift,
                              ColumnNaming naming)
{
    QVector<QWidget*> widgets;
    widgets.reserve(controls.size());
    for (const ColumnControl& control : controls) {
        QWidget* w = control.make(parent);
        w->setObjectName(naming(control.name, column));
        // The stored geometry is the first column's, so shift is the whole offset; buildColumns
        // passes step × (column − 1), which leaves column 1 unmoved.
        w->setGeometry(control.geometry.translated(shift));
        widgets.append(w);
    }
    return widgets;
}

QVector<QVector<QWidget*>> buildColumns(QWidget* parent, const QVector<ColumnControl>& controls, int count,
                                        QPoint step)
{
    QVector<QVector<QWidget*>> columns;
    columns.reserve(count);
    // A count of zero or less runs no iteration and returns no columns.
    for (int column = 1; column <= count; ++column)
        columns.append(buildColumn(parent, controls, column, step * (column - 1)));
    return columns;
}
