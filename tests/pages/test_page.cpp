/*
 * Tests the page base classes and the PageRig that page tests stand on. It checks that refresh
 * broadcasts reach pages and dialogs on the GUI thread, that each page registers its own observer
 * and drops it when destroyed, and that focus-gated edits are sent only on the tick. It also
 * checks that the language watch fires once and that column builders name and place repeated
 * controls. SamplePage mirrors a real page: a focused knob change updates its spin box and raises
 * a pending count that the tick turns into sends of the current gain.
 */
#include <QtTest>

#include <QSpinBox>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include "controls/rotaryslider.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "pagerig.h"
#include "pages/formcolumns.h"
#include "pages/language.h"
#include "pages/page.h"
#include "shell/startup.h"
#include "ui_samplepage.h"

namespace {

// A page as the real ones are written: its form, one focus-gated value pair
// and its pending counter, sent on the tick.
class SamplePage : public CPage
{
    Q_OBJECT
public:
    explicit SamplePage(QWidget* parent = nullptr)
        : CPage(parent)
    {
        // setupUi creates knob_gain and spinBox_gain and connects on_knob_gain_valueChanged to the
        // knob by name.
        ui.setupUi(this);
    }

    Ui::SamplePage ui;
    QStringList handled;               // "cmd,arg1,arg2" in arrival order
    // The thread each refresh ran on, kept parallel to handled.
    QList<QThread*> handledOn;
    CLanguageWatch language;
    // Counts ticks on which the language watch reported a change.
    int retexts = 0;
    quint8 gain = 0;
    // Edits not yet sent; only the tick lowers it.
    quint8 pending = 0;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override
    {
        handled << QStringLiteral("%1,%2,%3").arg(cmd).arg(arg1).arg(arg2);
        handledOn << QThread::currentThread();
    }
    void onTimeOut() override
    {
        if (language.changed())
            ++retexts;
        if (pending > 0) {
            // Three quick edits give pending 3; min(3,2)-1 = 1, so this tick sends and one more
            // tick sends again, then the count stays at 0. A burst thus yields at most two sends,
            // each carrying the gain current at its own tick.
            pending = qMin<quint8>(pending, 2) - 1;
            g_pTop->device->setMusicParam(3, gain);
        }
    }

public slots:
    void on_knob_gain_valueChanged(int value)
    {
        // A change set by the program while the knob has no focus returns here, so the spin box is
        // not updated and nothing is counted.
        if (!ui.knob_gain->hasFocus())
            return;
        gain = quint8(value);
        ui.spinBox_gain->setValue(value);
        ++pending;
    }
};

class SampleDialog : public CPageDialog
{
    Q_OBJECT
public:
    using CPageDialog::CPageDialog;
    int refreshes = 0;

protected slots:
    // Only counts calls, to show that a CPageDialog receives the same broadcasts as a page.
    void onRefresh(int, int, int) override { ++refreshes; }
};

} // namespace

// The page base and the rig every page test stands on.
class TestPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void refreshReachesTheGuiThreadOnly()
    {
        PageRig rig;
        SamplePage page;
        rig.broadcastFromWorker(REFRESH_STATUS, 1, 2);
        rig.broadcast(REFRESH_CHANNEL, 3, 0); // GUI thread: handled inside the broadcast
        // The expected strings give the numeric commands in arrival order: the worker-side
        // broadcast first, then the GUI-thread one.
        QCOMPARE(page.handled, (QStringList{"2,1,2", "224,3,0"}));
        QCOMPARE(page.handledOn, (QList<QThread*>{qApp->thread(), qApp->thread()}));

        // Queued, not run on the worker: nothing arrives before the event loop.
        std::thread worker([] { g_pTop->device->broadcastRefresh(REFRESH_STATUS, 9, 9); });
        worker.join();
        // broadcastRefresh from a raw std::thread is queued to the GUI thread, so the third
        // refresh arrives only when processEvents runs.
        QCOMPARE(page.handled.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(page.handled.size(), 3);
    }

    void observersFollowConstructionAndGoWithThePage()
    {
        PageRig rig;
        auto first = std::make_unique<SamplePage>();
        auto second = std::make_unique<SampleDialog>();
        // Each page or dialog gets its own observer.
        QVERIFY(first->observer() != second->observer());
        rig.broadcast(REFRESH_STATUS);
        QCOMPARE(first->handled.size(), 1);
        QCOMPARE(second->refreshes, 1);

        // A destroyed page is no longer called (ASan would catch the call).
        first.reset();
        // After first is destroyed, broadcasts on both paths reach only second, taking its count
        // from 1 to 3.
        rig.broadcast(REFRESH_STATUS);
        rig.broadcastFromWorker(REFRESH_STATUS);
        QCOMPARE(second->refreshes, 3);
        second.reset();
        // With both gone the broadcast reaches nobody; the check is that this returns without a
        // crash.
        rig.broadcast(REFRESH_STATUS);
    }

    // A reply may raise a refresh while pages are built and torn down.
    void workerBroadcastsWhilePagesComeAndGo()
    {
        // Over 200 rounds a page and a dialog are built, handed queued refreshes and destroyed
        // while a worker broadcasts nonstop; the test passes by finishing.
        PageRig rig;
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            while (!stop)
                g_pTop->device->broadcastRefresh(REFRESH_STATUS, 0, 0);
        });
        for (int i = 0; i < 200; ++i) {
            SamplePage page;
            SampleDialog dialog;
            QCoreApplication::processEvents();
        }
        stop = true;
        worker.join();
        // Delivers refreshes that were queued after the last page was destroyed.
        QCoreApplication::processEvents();
    }

    void editsSendOnTheTickOnlyWithFocus()
    {
        PageRig rig;
        SamplePage page;
        QVERIFY(rig.show(&page));

        page.ui.knob_gain->setValue(20); // set by the program: no focus, no send
        rig.tick(2);
        QCOMPARE(rig.takeSent(), QStringList());
        // The spin box stays 0, which shows the slot returned early.
        QCOMPARE(page.ui.spinBox_gain->value(), 0);

        QVERIFY(rig.focus(page.ui.knob_gain));
        page.ui.knob_gain->setValue(30);
        page.ui.knob_gain->setValue(40);
        page.ui.knob_gain->setValue(41);
        QCOMPARE(page.ui.spinBox_gain->value(), 41);
        rig.tick();
        // 41 is sent as 0x29 for parameter 3, from the pending count of 3 left by three focused
        // edits.
        QCOMPARE(rig.takeSent(), QStringList{"70: 03 29"});
        page.ui.knob_gain->setValue(42); // later sends carry the value of their own tick
        rig.tick();
        QCOMPARE(rig.takeSent(), QStringList{"70: 03 2a"});
        rig.tick();
        QCOMPARE(rig.takeSent(), QStringList{"70: 03 2a"});
        rig.tick();
        QCOMPARE(rig.takeSent(), QStringList());

        rig.setOnline(false); // offline edits are consumed and gone
        page.ui.knob_gain->setValue(10);
        rig.tick(2);
        rig.setOnline(true);
        rig.tick();
        QCOMPARE(rig.takeSent(), QStringList());
    }

    void languageWatchSetsTextsOnTheFirstTickOnly()
    {
        PageRig rig;
        SamplePage page;
        rig.tick(3);
        QCOMPARE(page.retexts, 1);
        // After three ticks the watch has reported one change and caches the model's language.
        QCOMPARE(page.language.cached(), rig.model()->getLanguage());
        QVERIFY(page.language.chinese());
        QVERIFY(!Language::isChinese(0));
        QCOMPARE(Language::pick(Language::chinese(), "中", "en"), QStringLiteral("中"));
    }

    void columnsAreNamedAndPlacedFromOneDescription()
    {
        QWidget parent;
        const QVector<ColumnControl> band = {columnControl<QRotarySlider>("knob_freq", QRect(10, 20, 40, 40)),
                                             columnControl<QSpinBox>("spinBox_gain", QRect(12, 70, 36, 20))};
        // Seven copies of the band are made, each shifted by 60 pixels: column 6's spin box starts
        // at x = 12 + 6 * 60 = 372.
        const auto columns = buildColumns(&parent, band, 7, QPoint(60, 0));
        QCOMPARE(columns.size(), 7);
        QCOMPARE(columns[0][0]->objectName(), QStringLiteral("knob_freq"));
        // The first column keeps the plain names; column n adds the suffix _n+1, so column 1 gives
        // "_2" and column 6 gives "_7".
        QCOMPARE(columns[1][1]->objectName(), QStringLiteral("spinBox_gain_2"));
        QCOMPARE(columns[6][0]->objectName(), QStringLiteral("knob_freq_7"));
        QCOMPARE(columns[6][1]->geometry(), QRect(372, 70, 36, 20));
        QVERIFY(qobject_cast<QRotarySlider*>(parent.findChild<QWidget*>("knob_freq_3")));
        QCOMPARE(parent.findChildren<QSpinBox*>().size(), 7);
    }
};

QTEST_MAIN(TestPage)
#include "test_page.moc"
