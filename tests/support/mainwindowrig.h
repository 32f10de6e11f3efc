#pragma once

// The real main window started in-process, with no unit to search for, and
// what the operator sees of its widgets. The visibility rule is the tests'
// own: the window's focus chain has one of its own, which this one checks.
//
//   MainWindowRig rig;                       // initTestCase()
//   QVERIFY(rig.start());
//   auto page = rig.showSection("btnmusic", 2);  // page 2 goes with the guard
//   QVERIFY(shown(rig.window()->findChild<QWidget*>("setuptabWidget")));
//   rig.finish();                             // cleanupTestCase()

#include "configdir.h"
#include "ptypair.h"

#include "controls/seenbyoperator.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "shell/formchtool.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"

#include <QPushButton>
#include <QRect>
#include <QScopeGuard>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <memory>

// The buttons of the sections the channel tool bar shows (its theatre-mode
// button stays hidden).
inline constexpr const char* kSectionButtons[] = {"btnmike", "btnmusic", "btnsub", "btncenter", "btnsurround"};

class MainWindowRig
{
public:
    // The program's start-up as main() runs it, in a directory of its own;
    // false when the directory could not be set up.
    bool start()
    {
        m_config = std::make_unique<ConfigDir>("Title 1 KaraokeEditor\n");
        if (!m_config->isValid())
            return false;
        setKdspPorts({});
        kdsp::prepareStartup();
        m_window = kdsp::startApplication();
        return true;
    }

    void finish()
    {
        kdsp::finishApplication(std::move(m_window));
        m_config.reset();
    }

    CMainWindow* window() const { return m_window.get(); }

    QPushButton* sectionButton(const QString& name) const
    {
        return m_window->container()->form().formchtool->findChild<QPushButton*>(name);
    }

    QTabWidget* systemSetupTabs() const { return m_window->findChild<QTabWidget*>(QStringLiteral("setuptabWidget")); }

    // Waits until the window's timer has ticked `count` times more: the
    // ticks set the pages' texts and lay the sections out. False when it
    // does not tick.
    static bool waitForTicks(int count)
    {
        struct TickCounter : IDISPWIDGET {
            void refresh(int, int, int) override {}
            void timeOut() override { ++ticks; }
            int ticks = 0; // the ticks come on the GUI thread
        } counter;
        // Registered last, it counts a tick once every page has had it.
        IDEVICE* device = g_pTop->device;
        device->addDispWidget(&counter);
        const bool ticked = QTest::qWaitFor([&counter, count] { return counter.ticks >= count; }, 10000);
        device->removeDispWidget(&counter);
        return ticked;
    }

    // Shows a section by its button and, for setupPage >= 0, that setup page
    // over it. The same request that shows a setup page takes it away, so
    // the guard returned sends it again: the next case starts from the
    // section alone.
    [[nodiscard]] auto showSection(const QString& section, int setupPage)
    {
        QTest::mouseClick(sectionButton(section), Qt::LeftButton);
        IDEVICE* device = g_pTop->device;
        if (setupPage >= 0)
            device->broadcastRefresh(REFRESH_SHOW_PAGE, setupPage, 0);
        return qScopeGuard([=] {
            if (setupPage >= 0)
                device->broadcastRefresh(REFRESH_SHOW_PAGE, setupPage, 0);
        });
    }

private:
    std::unique_ptr<ConfigDir> m_config;
    std::unique_ptr<CMainWindow> m_window;
};

// The part of `w` its ancestors let through, in window coordinates.
inline QRect unclippedRect(const QWidget* w)
{
    const QWidget* window = w->window();
    QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        rect &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return rect & window->rect();
}

// Shown, and not clipped away whole by its ancestors.
inline bool shown(const QWidget* w) { return w->isVisible() && !unclippedRect(w).isEmpty(); }

// The widget's path in its window by object names (class names where it has
// none), for failure messages.
inline QString describe(const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QLatin1String(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/'));
}
