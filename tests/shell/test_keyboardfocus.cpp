/*
 * Presses Tab, or Shift+Tab, starting from the tool bar's connect button, for each section and for
 * three setup pages. A row fails if focus stalls, reaches a widget the operator cannot see,
 * repeats a widget before getting back to the start, or never returns. The rig starts once for all
 * rows, and each row shows its layout and waits for it to be laid out before walking.
 */
#include <QtTest>

#include <QApplication>
#include <QPushButton>

#include "mainwindowrig.h"
#include "shell/formtoolbutton.h"

// Tab and Shift+Tab on the real main window: the focus walks only over what
// the operator sees of the section shown and comes round to where it began.
class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private:
    MainWindowRig m_rig;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.start());
        QApplication::setActiveWindow(m_rig.window());
        QVERIFY(QTest::qWaitForWindowActive(m_rig.window()));
    }

    void cleanupTestCase() { m_rig.finish(); }

    void tabCyclesOverWhatIsShown_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("setupPage");
        QTest::addColumn<bool>("backwards");
        for (bool backwards : {false, true}) {
            const char* const way = backwards ? "backwards" : "forwards";
            for (const char* section : kSectionButtons)
                QTest::addRow("%s %s", section, way) << section << -1 << backwards;
            for (int page : {0, 1, 2})
                QTest::addRow("setup page %d %s", page, way) << "btnmusic" << page << backwards;
        }
    }

    void tabCyclesOverWhatIsShown()
    {
        QFETCH(QString, section);
        QFETCH(int, setupPage);
        QFETCH(bool, backwards);

        auto hideSetupPage = m_rig.showSection(section, setupPage);
        // The tick lays the section out (and sets the window's height).
        QVERIFY(m_rig.waitForTicks(2));

        const FormToolButton* bar = m_rig.window()->container()->form().formtoolbutton;
        auto* start = bar->findChild<QPushButton*>(QStringLiteral("btnConnect"));
        QVERIFY(seenByOperator(start));
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);

        // The window's widget count bounds the walk. A cycle that closes without reaching the
        // start revisits a widget and fails the repeat check. One that never closes ends the loop
        // with focus elsewhere, so the comparison after the loop fails instead of looping forever.
        const int limit = m_rig.window()->findChildren<QWidget*>().size();
        QList<QWidget*> visited;
        bool reachedOtherBarButton = false;
        for (int i = 0; i < limit; ++i) {
            QWidget* from = QApplication::focusWidget();
            QVERIFY(from);
            QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* now = QApplication::focusWidget();
            QVERIFY2(now && now != from, qPrintable(QStringLiteral("Tab stays on ") + describe(from)));
            if (now == start)
                break;
            QVERIFY2(seenByOperator(now), qPrintable(QStringLiteral("Tab reaches ") + describe(now)));
            QVERIFY2(!visited.contains(now), qPrintable(QStringLiteral("Tab loops at ") + describe(now)));
            visited << now;
            // Set as soon as focus reaches any tool bar widget other than the start.
            reachedOtherBarButton = reachedOtherBarButton || bar->isAncestorOf(now);
        }
        QCOMPARE(QApplication::focusWidget(), start);
        QVERIFY2(reachedOtherBarButton, "no other tool bar button on the way");
        // More than five stops rules out a cycle that only hops between a handful of widgets.
        QVERIFY(visited.size() > 5);
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "test_keyboardfocus.moc"
