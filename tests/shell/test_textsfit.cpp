#include <QtTest>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabWidget>

#include "mainwindowrig.h"

namespace {

QRect windowRect(const QWidget* w, const QRect& local) { return local.translated(w->mapTo(w->window(), QPoint(0, 0))); }

// The texts a spin box shows over its range, as it formats them itself.
struct SpinText : QSpinBox {
    using QSpinBox::textFromValue;
};
struct DoubleSpinText : QDoubleSpinBox {
    using QDoubleSpinBox::textFromValue;
};
struct GroupOption : QGroupBox {
    using QGroupBox::initStyleOption;
};

QStringList spinTexts(const QAbstractSpinBox* box)
{
    QStringList texts;
    if (!box->specialValueText().isEmpty())
        texts << box->specialValueText();
    if (auto* spin = qobject_cast<const QSpinBox*>(box)) {
        const auto format = &SpinText::textFromValue;
        for (int v = spin->minimum(); v <= spin->maximum(); v += qMax(1, spin->singleStep()))
            texts << spin->prefix() + (spin->*format)(v) + spin->suffix();
    } else if (auto* spin = qobject_cast<const QDoubleSpinBox*>(box)) {
        const auto format = &DoubleSpinText::textFromValue;
        const double step = spin->singleStep() > 0 ? spin->singleStep() : 1.0;
        for (double v = spin->minimum(); v <= spin->maximum() + step / 2; v += step)
            texts << spin->prefix() + (spin->*format)(qMin(v, spin->maximum())) + spin->suffix();
    }
    return texts;
}

int widest(const QFontMetrics& metrics, const QStringList& texts, QString* which)
{
    int most = 0;
    for (const QString& text : texts) {
        const int width = metrics.horizontalAdvance(text);
        if (width > most) {
            most = width;
            *which = text;
        }
    }
    return most;
}

// Every text the operator sees in `window` that is cut: by its own width
// or height, or by an ancestor that shows only part of its widget.
QStringList cutTexts(QWidget* window)
{
    QStringList faults;
    auto report = [&faults](const QWidget* w, const QString& text, const QString& why) {
        faults << QStringLiteral("%1 \"%2\": %3").arg(describe(w), text, why);
    };
    // A widget that shows at all shows whole.
    auto checkWhole = [&](const QWidget* w, const QString& text) {
        const QRect visible = unclippedRect(w);
        if (visible != windowRect(w, w->rect()))
            report(w, text,
                   QStringLiteral("only %1x%2 of %3x%4 shown")
                       .arg(visible.width())
                       .arg(visible.height())
                       .arg(w->width())
                       .arg(w->height()));
    };

    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!shown(label) || text.trimmed().isEmpty() || Qt::mightBeRichText(text))
            continue;
        const QFontMetrics metrics(label->font());
        const QRect room
            = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const QRect needed = metrics.boundingRect(room, int(label->alignment()), text);
        const int inkHeight = metrics.tightBoundingRect(text).height();
        if (needed.width() > room.width() || inkHeight > room.height()) {
            report(label, text,
                   QStringLiteral("needs %1x%2, has %3x%4")
                       .arg(needed.width())
                       .arg(inkHeight)
                       .arg(room.width())
                       .arg(room.height()));
        } else if (!unclippedRect(label).contains(
                       windowRect(label, QRect(needed.left(), room.top(), needed.width(), room.height())))) {
            report(label, text, QStringLiteral("cut by its parent"));
        }
    }

    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!shown(combo) || combo->count() == 0)
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        // The sheet only frames the box: the desktop style draws the text,
        // in its own field, one pixel in from each side.
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            & QApplication::style()
                  ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                  .adjusted(1, 0, -1, 0);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QString text;
        const int width = widest(combo->fontMetrics(), items, &text);
        if (width > field.width())
            report(combo, text, QStringLiteral("needs %1, has %2").arg(width).arg(field.width()));
        checkWhole(combo, combo->currentText());
    }

    for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>()) {
        if (!shown(box))
            continue;
        const QLineEdit* edit = box->findChild<QLineEdit*>();
        if (!edit)
            continue;
        // The line edit keeps two pixels of its contents free on each side.
        const QMargins margins = edit->textMargins();
        const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
        QString text;
        const int width = widest(edit->fontMetrics(), spinTexts(box), &text);
        if (width > room)
            report(box, text, QStringLiteral("needs %1, has %2").arg(width).arg(room));
        checkWhole(box, box->text());
    }
    // A control in a titled group stays inside the group's frame: the frame
    // lies below the title, whose height follows the font.
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (!shown(group) || group->title().isEmpty())
            continue;
        QStyleOptionGroupBox option;
        (group->*(&GroupOption::initStyleOption))(&option);
        const QRect frame
            = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool control = qobject_cast<QLabel*>(child) || qobject_cast<QAbstractSpinBox*>(child)
                || qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractButton*>(child)
                || qobject_cast<QAbstractSlider*>(child);
            if (control && shown(child) && !frame.adjusted(1, 1, -1, -1).contains(child->geometry()))
                report(child, group->title(), QStringLiteral("lies over the group's frame"));
        }
    }
    return faults;
}

} // namespace

// Every text of the real main window, skinned by the real style sheet and
// set in the fonts the desktop has, is shown whole: labels, combo box items
// and spin box values, in every section and setup page (the model always
// answers Chinese, so no English text is ever shown).
class TestTextsFit : public QObject
{
    Q_OBJECT

private:
    MainWindowRig m_rig;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.start());
        QVERIFY(QTest::qWaitForWindowExposed(m_rig.window()));
    }

    void cleanupTestCase() { m_rig.finish(); }

    void everyTextFits_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("setupPage");
        QTest::addColumn<int>("setupTab");
        for (const char* section : kSectionButtons)
            QTest::addRow("%s", section) << section << -1 << 0;
        for (int page : {0, 1})
            QTest::addRow("setup page %d", page) << "btnmusic" << page << 0;
        // The system setup: serial codes, remote control codes, lock.
        for (int tab : {0, 1, 2})
            QTest::addRow("setup page 2 tab %d", tab) << "btnmusic" << 2 << tab;
    }

    void everyTextFits()
    {
        QFETCH(QString, section);
        QFETCH(int, setupPage);
        QFETCH(int, setupTab);

        auto hideSetupPage = m_rig.showSection(section, setupPage);
        QTabWidget* tabs = m_rig.systemSetupTabs();
        if (setupPage == 2) {
            QVERIFY(tabs && setupTab < tabs->count());
            tabs->setCurrentIndex(setupTab);
        }
        // Back to the first tab before the page goes (guards unwind in reverse).
        auto firstTab = qScopeGuard([=] {
            if (setupPage == 2)
                tabs->setCurrentIndex(0);
        });
        // The ticks set the texts and lay the section out.
        QVERIFY(m_rig.waitForTicks(3));
        m_rig.window()->grab();

        const QStringList faults = cutTexts(m_rig.window());
        for (const QString& fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts cut").arg(faults.size())));
    }
};

QTEST_MAIN(TestTextsFit)
#include "test_textsfit.moc"
