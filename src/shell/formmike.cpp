/*
 * Builds a fixed-geometry test page by hand: two labelled buttons, a close button, three rotary
 * knobs and a read-only 5×5 table, then lets connectSlotsByName attach the on_<name>_clicked slots
 * by object name. The first button's slot serialises a byte pattern and writes it to kTestFile
 * through saveWholeFile; the close button only hides the page.
 */
#include "shell/formmike.h"

#include <QDataStream>
#include <QByteArray>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "controls/rotaryslider.h"
#include "pages/fileio.h"
#include "pages/messagebox.h"

FormMike::FormMike(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
}

void FormMike::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FormMike"));
    resize(551, 364);

    // Each child gets an object name because connectSlotsByName finds slots by matching it, so
    // renaming a button detaches its slot.
    auto makeButton = [this](const char* name, const QRect& geometry, const QString& text) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        b->setText(text);
        return b;
    };
    auto makeKnob = [this](const char* name, const QRect& geometry, Qt::Orientation orientation) {
        auto* knob = new QRotarySlider(this);
        knob->setObjectName(QLatin1String(name));
        knob->setGeometry(geometry);
        knob->setOrientation(orientation);
        return knob;
    };

    pushButton = makeButton("pushButton", QRect(40, 140, 41, 23), tr("音量"));
    verticalSlider = makeKnob("verticalSlider", QRect(10, 20, 96, 96), Qt::Vertical);
    horizontalSlider = makeKnob("horizontalSlider", QRect(160, 10, 50, 50), Qt::Horizontal);
    pushButton_2 = makeButton("pushButton_2", QRect(50, 170, 41, 23), tr("增益"));
    btnclose = makeButton("btnclose", QRect(140, 70, 75, 23), tr("关闭"));

    // Rows are selected whole and one at a time, nothing can be edited, and with tab-key
    // navigation off Tab leaves the table instead of moving between cells.
    EQTable = new QTableWidget(5, 5, this);
    EQTable->setObjectName(QStringLiteral("EQTable"));
    EQTable->setGeometry(190, 100, 241, 171);
    for (int i = 0; i < 5; ++i) {
        EQTable->setHorizontalHeaderItem(i, new QTableWidgetItem(tr("新建列")));
        EQTable->setVerticalHeaderItem(i, new QTableWidgetItem(tr("新建行")));
    }
    EQTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EQTable->setSelectionMode(QAbstractItemView::SingleSelection);
    EQTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    EQTable->setTabKeyNavigation(false);

    verticalSlider_2 = makeKnob("verticalSlider_2", QRect(230, 30, 50, 50), Qt::Vertical);

    setWindowTitle(tr("Form"));
    // Must run after every named child exists, or its slot is not connected.
    QMetaObject::connectSlotsByName(this);
}

bool FormMike::on_pushButton_clicked()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Each quint8 goes into the stream as one byte, so the 5 × 10 pairs (i, j) give exactly 100
    // bytes: 0,0 0,1 … 0,9 1,0 … 4,9.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 10; ++j)
            out << quint8(i) << quint8(j);
    const QString name = QString::fromLatin1(kTestFile);
    QString reason;
    // On failure saveWholeFile fills reason, which the warning shows next to the file name.
    if (!saveWholeFile(name, bytes, &reason)) {
        showWarning(this, tr("Write File"), tr("Cannot write file %1: %2.").arg(name, reason));
        return false;
    }
    return true;
}

void FormMike::on_btnclose_clicked()
{
    // Hiding keeps the page object and its widgets; it can be shown again as it was.
    hide();
}
