#pragma once

// Repeated columns of a page form (equaliser bands, graphic bands, channels)
// are built from one description instead of being drawn column by column.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QWidget;

// Object name of `column` (counted from 1): the first column keeps the bare
// name, column N is "name_N".
QString columnObjectName(const QString& name, int column);
// The other naming of repeated controls: the column number appended to every
// column's name ("slider_g" -> "slider_g1", "slider_g2", ...).
QString numberedObjectName(const QString& name, int column);
using ColumnNaming = QString (*)(const QString& name, int column);

// One control of a column: how to make it, its bare object name and where it
// stands in the first column.
struct ColumnControl
{
    std::function<QWidget*(QWidget* parent)> make;
    QString name;
    QRect geometry;
};

// Builds `count` columns of `controls` on `parent`, each moved by `step`
// from the one before. Result: [column][control], in the order given.
QVector<QVector<QWidget*>> buildColumns(QWidget* parent, const QVector<ColumnControl>& controls, int count,
                                        QPoint step);

// One column of `controls` on `parent` (a column container of its own, or
// a shared parent with `shift` from the first column's geometry), named for
// `column`. Result: the controls in the order given.
QVector<QWidget*> buildColumn(QWidget* parent, const QVector<ColumnControl>& controls, int column,
                              QPoint shift = QPoint(), ColumnNaming naming = columnObjectName);

// Convenience for the common case of a control class with a parent-only
// constructor.
template<class W>
ColumnControl columnControl(const QString& name, const QRect& geometry)
{
    return {[](QWidget* parent) -> QWidget* { return new W(parent); }, name, geometry};
}
