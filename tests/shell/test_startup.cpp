/*
 * Starts the program in-process against an emulated unit on a serial port, then checks what
 * start-up shows, how section buttons switch channel, page and height, that the timer tick reaches
 * registered widgets, how the busy value gates mouse input and drives the cursor, and that closing
 * logs the unit off. initTestCase writes the configuration, points the port list at the emulator,
 * loads the unit and only then prepares and starts the application. All slots share one window,
 * one unit and the global `g_pTop`, and run in declaration order, so each test leaves the
 * microphone section selected and the close test must stay last.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "pages/system/formdevicesetup.h"
#include "shell/formchtool.h"
#include "shell/globals.h"
#include "device/idispwidget.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "busyprobe.h"
#include "configdir.h"
#include "mainlink.h"
#include "unitemulator.h"

namespace {

// Display widget that counts the ticks the device hands it through `timeOut()`; `refresh` is
// ignored.
struct TickCounter : IDISPWIDGET
{
    int ticks = 0;
    void refresh(int, int, int) override {}
    void timeOut() override { ++ticks; }
};

// Object names of every section page; at start-up all must be hidden, and after a section click at
// most the one named in the row may show.
const char* const kSectionPages[] = {"formmainparams", "formmikeparams",     "formcenterparams",
                                     "formsubparams",  "formsurroundparams", "formmikeeffect",
                                     "formmainvol",    "formmikevol",        "formcentervol",
                                     "formsubvol",     "formsurroundvol",    "formcinemavol"};

} // namespace

// The program started in-process the way main() starts it, without the event
// loop: what the user sees right after start-up and while switching sections.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Created with the test object, so its port path exists before initTestCase hands it to
    // `setKdspPorts`.
    UnitEmulator m_unit;
    std::unique_ptr<ConfigDir> m_config;
    std::unique_ptr<CMainWindow> m_window;

    // Aborts the whole run with qFatal rather than failing one check, because every caller
    // dereferences the result at once.
    QWidget* page(const char* name) const
    {
        auto* w = m_window->findChild<QWidget*>(QLatin1String(name));
        if (!w)
            qFatal("no page %s", name);
        return w;
    }
    // Looks only inside the channel selector named "formchtool"; the form itself is not checked
    // for null.
    QPushButton* sectionButton(const QString& name) const
    {
        return m_window->findChild<FormChTool*>(QStringLiteral("formchtool"))
            ->findChild<QPushButton*>(name);
    }

private slots:
    void initTestCase()
    {
        // The title given here is the window title that windowHasSizeTitleAndSkin expects.
        m_config = std::make_unique<ConfigDir>("Title 1 KaraokeEditor\nAboutText 2\nline one\nline two\n");
        QVERIFY(m_config->isValid());

        QVERIFY(m_unit.isValid());
        // The port list must name the emulator, and the unit must be loaded, before prepareStartup
        // creates `g_pTop`.
        setKdspPorts({m_unit.portPath()});
        m_unit.loadPlausibleUnit();
        kdsp::prepareStartup();
        QVERIFY(g_pTop);
        m_window = kdsp::startApplication();
        QVERIFY(m_window->isVisible());
    }

    void cleanupTestCase()
    {
        // The window is handed over to be torn down; the global program form pointer must be
        // cleared by that.
        kdsp::finishApplication(std::move(m_window));
        QCOMPARE(g_pFormProg, nullptr);
        m_config.reset();
    }

    void windowHasSizeTitleAndSkin()
    {
        // The width stays 1014 in every section; 700 is the height of the microphone section shown
        // at start.
        QCOMPARE(m_window->size(), QSize(1014, 700));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("KaraokeEditor"));
        QVERIFY(!m_window->styleSheet().isEmpty());
    }

    void startsOnMicrophoneSection()
    {
        QCOMPARE(g_pTop->device->getCurrentChannel(), 0);
        QCOMPARE(g_pTop->device->getCurrentBand(), 0);
        QVERIFY(sectionButton(QStringLiteral("btnmike"))->isChecked());
        for (const char* name : kSectionPages)
            QVERIFY2(page(name)->isHidden(), name);
        QVERIFY(g_pFormProg && g_pFormDeviceSetup && g_pFormSystemSetup && g_pFormChTool);
        QCOMPARE(static_cast<QWidget*>(g_pFormDeviceSetup), page("Formdevicesetup"));
    }

    void sectionButtonLaysOutItsSection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("shownPage");
        QTest::addColumn<int>("height");
        // Columns: button, expected channel, the only page left visible (empty for none), and the
        // height the tick sets. The last row goes back to the microphone, which later tests start
        // from.
        QTest::newRow("music") << "btnmusic" << 1 << "formmainparams" << 700;
        QTest::newRow("subwoofer") << "btnsub" << 2 << "formsubparams" << 450;
        QTest::newRow("centre") << "btncenter" << 3 << "formcenterparams" << 450;
        QTest::newRow("effect") << "btnsurround" << 4 << "formmikeeffect" << 450;
        QTest::newRow("microphone") << "btnmike" << 0 << QString() << 700;
    }

    void sectionButtonLaysOutItsSection()
    {
        QFETCH(QString, button);
        QFETCH(int, channel);
        QFETCH(QString, shownPage);
        QFETCH(int, height);

        QPushButton* b = sectionButton(button);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->isChecked());
        QCOMPARE(g_pTop->device->getCurrentChannel(), channel);
        for (const char* name : kSectionPages)
            QVERIFY2(page(name)->isHidden() == (shownPage != QLatin1String(name)), name);
        // The tick sets the height from the selected channel.
        QTRY_COMPARE(m_window->height(), height);
        QCOMPARE(m_window->width(), 1014);
    }

    void tickReachesRegisteredPages()
    {
        TickCounter probe;
        // The probe lives on the stack, so it must be removed before the test returns;
        // removeDispWidget must report that it found it.
        g_pTop->device->addDispWidget(&probe);
        QTRY_VERIFY(probe.ticks >= 2);
        QVERIFY(g_pTop->device->removeDispWidget(&probe));
    }

    void busyValueGatesMouseInput_data()
    {
        QTest::addColumn<int>("busy");
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("idle") << 0 << false;
        QTest::newRow("2 still passes") << 2 << false;
        QTest::newRow("3 swallows") << 3 << true;
        QTest::newRow("long operation") << 100 << true;
        // The rows set the threshold: 0 and 2 let clicks through, 3 and above swallow them, and so
        // does -1.
        QTest::newRow("negative reads as large") << -1 << true;
    }

    void busyValueGatesMouseInput()
    {
        QFETCH(int, busy);
        QFETCH(bool, swallowed);

        // Starting from channel 0 makes a click that passes show up as channel 1.
        QTest::mouseClick(sectionButton(QStringLiteral("btnmike")), Qt::LeftButton);
        QCOMPARE(g_pTop->device->getCurrentChannel(), 0);

        g_pTop->device->setUiBusy(busy);
        // The operator sees that the click will be swallowed.
        QCOMPARE(busyCursorShown(), swallowed);
        QCOMPARE(QApplication::overrideCursor() != nullptr, swallowed);
        QPushButton* music = sectionButton(QStringLiteral("btnmusic"));
        QTest::mouseClick(music, Qt::LeftButton);
        // The double click is sent too, because the filter takes double clicks as well as presses.
        QTest::mouseDClick(music, Qt::LeftButton);
        // The busy value is cleared before the remaining checks, so a failing compare cannot leave
        // input held off for the next row.
        g_pTop->device->setUiBusy(0);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(g_pTop->device->getCurrentChannel(), swallowed ? 0 : 1);
        QCOMPARE(music->isChecked(), !swallowed);
    }

    // Busy periods nest and overlap, and operations push cursors of their
    // own: the busy cursor stands exactly while input is held off or an
    // operation's own cursor stands, and nothing is left over.
    // Steps: "b<value>" sets the busy value, "+" an operation pushes its own
    // wait cursor, "-" it restores it; `shown` says after each step whether
    // a busy cursor stands.
    void busyCursorFollowsNestedPeriods_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("an operation inside another") << QStringList{"b100", "b100", "b100", "b0"}
                                                     << QList<bool>{true, true, true, false};
        QTest::newRow("values that all hold input") << QStringList{"b3", "b100", "b-1", "b2"}
                                                    << QList<bool>{true, true, true, false};
        QTest::newRow("own cursor inside the period") << QStringList{"b100", "+", "-", "b0"}
                                                      << QList<bool>{true, true, true, false};
        QTest::newRow("own cursor outlives the period") << QStringList{"b100", "+", "b0", "-"}
                                                        << QList<bool>{true, true, true, false};
        QTest::newRow("period inside an own cursor") << QStringList{"+", "b100", "b0", "-"}
                                                     << QList<bool>{true, true, true, false};
        QTest::newRow("a message box lets the mouse through") << QStringList{"b100", "b0", "b100", "b0"}
                                                              << QList<bool>{true, false, true, false};
    }

    void busyCursorFollowsNestedPeriods()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, shown);
        QList<bool> seen;
        for (const QString& step : steps) {
            // "+" and "-" push and pop the application override cursor directly, as an operation
            // would; `busyCursorShown()` is sampled after every step.
            if (step == QLatin1String("+"))
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else if (step == QLatin1String("-"))
                QApplication::restoreOverrideCursor();
            else
                g_pTop->device->setUiBusy(step.mid(1).toInt());
            seen << busyCursorShown();
        }
        QCOMPARE(seen, shown);
        // The override cursor stack must be empty at the end, so no row leaks a cursor into the
        // next.
        QVERIFY(!QApplication::overrideCursor());
    }

    void busyFilterTakesOnlyPressesDoubleClicksAndMoves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("press") << int(QEvent::MouseButtonPress) << true;
        QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << true;
        QTest::newRow("move") << int(QEvent::MouseMove) << true;
        QTest::newRow("release") << int(QEvent::MouseButtonRelease) << false;
    }

    void busyFilterTakesOnlyPressesDoubleClicksAndMoves()
    {
        QFETCH(int, type);
        QFETCH(bool, swallowed);
        // The events are built on the stack and passed straight to the window's filter without
        // dispatch, so each return value says whether the filter took that event.
        QWidget* target = page("widget_3");
        QMouseEvent mouse(QEvent::Type(type), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);

        g_pTop->device->setUiBusy(100);
        const bool mouseTaken = m_window->eventFilter(target, &mouse);
        const bool keyTaken = m_window->eventFilter(target, &key);
        const bool wheelTaken = m_window->eventFilter(target, &wheel);
        g_pTop->device->setUiBusy(0);
        QCOMPARE(mouseTaken, swallowed);
        QVERIFY(!keyTaken);
        QVERIFY(!wheelTaken);
        // Once the busy value is back to 0, the same mouse press passes.
        QVERIFY(!m_window->eventFilter(target, &mouse));
    }

    // Runs last: it closes the window.
    void closingLogsTheUnitOffBeforeTheWindowGoes()
    {
        // Clearing first makes the count cover only what closing sends.
        m_unit.clearReceived();
        m_window->close();
        // Gives any send time to reach the emulator before counting.
        QTest::qWait(200);
        QCOMPARE(m_unit.requestCount(), 0);   // offline: nothing to say

        // Shown again and logged on so that closing has a session to log off.
        m_window->show();
        QVERIFY(logOnMainLink(1));
        m_unit.clearReceived();

        m_window->close();
        // close() came back only once the engine had sent the log-off.
        QVERIFY(dynamic_cast<CProtocol*>(g_pTop->protocol)->isIdle());
        const QList<EmulatedRequest> sent = m_unit.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(int(sent.first().cmd), int(CMD_DISCONNECT));
        QCOMPARE(g_pTop->device->isOnline(), 0);
        // The port is closed while the guard returned by lockPort is held, until the end of scope.
        auto lock = g_pTop->lockPort();
        g_pTop->serialPort->close();
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
