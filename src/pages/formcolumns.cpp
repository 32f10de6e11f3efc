#include "pages/formcolumns.h"

#include <QWidget>

QString columnObjectName(const QString& name, int column)
{
    return column <= 1 ? name : name + QLatin1Char('_') + QString::number(column);
}

QVector<QVector<QWidget*>> buildColumns(QWidget* parent, const QVector<ColumnControl>& controls, int count,
                                        QPoint step)
{
    QVector<QVector<QWidget*>> columns;
    columns.reserve(count);
    for (int column = 1; column <= count; ++column) {
        const QPoint shift = step * (column - 1);
        QVector<QWidget*> widgets;
        widgets.reserve(controls.size());
        for (const ColumnControl& control : controls) {
            QWidget* w = control.make(parent);
            w->setObjectName(columnObjectName(control.name, column));
            w->setGeometry(control.geometry.translated(shift));
            widgets.append(w);
        }
        columns.append(widgets);
    }
    return columns;
}
