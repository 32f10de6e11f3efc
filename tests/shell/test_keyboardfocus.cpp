#include <QtTest>

#include <QApplication>
#include <QPushButton>

#include "configdir.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "ptypair.h"
#include "shell/formchtool.h"
#include "shell/formtoolbutton.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"

namespace {

// The part of `w` its ancestors let through, in window coordinates.
QRect unclippedRect(const QWidget* w)
{
    const QWidget* window = w->window();
    QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        rect &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return rect & window->rect();
}

// Shown, inside the area its ancestors show, and not under another widget.
bool seenByOperator(QWidget* w)
{
    if (!w->isVisible())
        return false;
    const QRect rect = unclippedRect(w);
    if (rect.isEmpty())
        return false;
    QWidget* hit = w->window()->childAt(rect.center());
    return hit == w || w->isAncestorOf(hit);
}

QString describe(const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QLatin1String(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/'));
}

} // namespace

// Tab and Shift+Tab on the real main window: the focus walks only over what
// the operator sees of the section shown and comes round to where it began.
class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ConfigDir> m_config;
    std::unique_ptr<CMainWindow> m_window;

    QPushButton* sectionButton(const char* name) const
    {
        return m_window->container()->form().formchtool->findChild<QPushButton*>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        m_config = std::make_unique<ConfigDir>("Title 1 KaraokeEditor\n");
        QVERIFY(m_config->isValid());
        setKdspPorts({});
        kdsp::prepareStartup();
        m_window = kdsp::startApplication();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanupTestCase()
    {
        kdsp::finishApplication(std::move(m_window));
        m_config.reset();
    }

    void tabCyclesOverWhatIsShown_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("setupPage");
        QTest::addColumn<bool>("backwards");
        for (bool backwards : {false, true}) {
            const char* const way = backwards ? "backwards" : "forwards";
            for (const char* section : {"btnmike", "btnmusic", "btnsub", "btncenter", "btnsurround"})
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

        QTest::mouseClick(sectionButton(qPrintable(section)), Qt::LeftButton);
        // The same request shows the setup page and takes it away again.
        IDEVICE* device = g_pTop->device;
        if (setupPage >= 0)
            device->broadcastRefresh(REFRESH_SHOW_PAGE, setupPage, 0);
        auto hideSetupPage = qScopeGuard([=] {
            if (setupPage >= 0)
                device->broadcastRefresh(REFRESH_SHOW_PAGE, setupPage, 0);
        });
        // The tick lays the section out (and sets the window's height).
        QTest::qWait(2 * CMainWindow::kTickMs);

        const FormToolButton* bar = m_window->container()->form().formtoolbutton;
        auto* start = bar->findChild<QPushButton*>(QStringLiteral("btnConnect"));
        QVERIFY(seenByOperator(start));
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);

        const int limit = m_window->findChildren<QWidget*>().size();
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
            reachedOtherBarButton = reachedOtherBarButton || bar->isAncestorOf(now);
        }
        QCOMPARE(QApplication::focusWidget(), start);
        QVERIFY2(reachedOtherBarButton, "no other tool bar button on the way");
        QVERIFY(visited.size() > 5);
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "test_keyboardfocus.moc"
