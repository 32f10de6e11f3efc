// The model under the load it meets in the program: a protocol worker writes
// replies and broadcasts while the GUI thread reads, ticks, broadcasts and
// builds and destroys pages that register and unregister.
#include "device/localdevice.h"
#include "device/idispwidget.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr quint32 kAlive = 0xA11CE5ED;
constexpr quint32 kDead = 0xDEADBEEF;

std::atomic<int> g_callsAfterDeath{0};

// A short-lived page: counts its calls and notices being called once gone.
struct Page : IDISPWIDGET
{
    explicit Page(IDEVICE &model) : model(model) { model.addDispWidget(this); }
    ~Page()
    {
        model.removeDispWidget(this);
        state.store(kDead);
    }
    void refresh(int, int, int) override
    {
        if (state.load() != kAlive)
            ++g_callsAfterDeath;
        if (std::this_thread::get_id() != guiThread) {
            // Stay a little inside the call: a page must not be torn down
            // while a worker's broadcast is still in it.
            for (int i = 0; i < 20; ++i)
                std::this_thread::yield();
            if (state.load() != kAlive)
                ++g_callsAfterDeath;
        }
        ++refreshes;
    }
    void timeOut() override
    {
        if (state.load() != kAlive)
            ++g_callsAfterDeath;
    }
    IDEVICE &model;
    const std::thread::id guiThread = std::this_thread::get_id();
    std::atomic<quint32> state{kAlive};
    std::atomic<int> refreshes{0};
};

struct Counter : IDISPWIDGET
{
    void refresh(int cmd, int, int) override
    {
        if (cmd == REFRESH_PROGRAM_PART)
            ++workerCodes;
        else
            ++guiCodes;
    }
    void timeOut() override { ++ticks; }
    std::atomic<int> workerCodes{0};
    std::atomic<int> guiCodes{0};
    std::atomic<int> ticks{0};
};

} // namespace

class TestLocalDeviceThreads : public QObject
{
    Q_OBJECT

private slots:
    void workerBroadcastsWhilePagesComeAndGo();
};

void TestLocalDeviceThreads::workerBroadcastsWhilePagesComeAndGo()
{
    constexpr int kBroadcasts = 20000;
    CLocalDevice model;
    Counter first, last;
    model.addDispWidget(&first);

    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kBroadcasts; ++i) {
            // What the reply handling does: store, then announce.
            model.setRequestPending(0);
            model.setStatusValue(quint8(i % 62), quint8(i));
            model.setProgramPartByte(quint8(i % 160), quint8(i % 5), quint8(i % 64), quint8(i));
            model.loadDeviceSetupByte(quint8(28 + i % 2), quint8(i % 61));
            model.setProgramInfoByte(i % 50, i % 21, quint8(i));
            model.broadcastRefresh(REFRESH_PROGRAM_PART, i % 160, i % 5);
        }
        done = true;
    });

    int guiBroadcasts = 0;
    int ticks = 0;
    int pagesBuilt = 0;
    std::unique_ptr<Page> kept;
    while (!done.load() || pagesBuilt < 100) {
        {
            Page dialog(model);  // a dialog: registers, lives briefly, unregisters
            Page twice(model);
            model.addDispWidget(&twice);
            model.broadcastRefresh(REFRESH_CURVE, 0, 0);
            ++guiBroadcasts;
            model.removeDispWidget(&twice);
        }
        if (pagesBuilt % 3 == 0)
            kept = std::make_unique<Page>(model);  // the previous one dies here
        model.broadcastTimeOut();
        ++ticks;
        model.setBandGain(pagesBuilt % 2, pagesBuilt % 7, 150 + pagesBuilt % 120, 0);
        (void)model.getStatusRecord();
        (void)model.getLastProgramImage(0);
        (void)model.getProgramInfoByte(pagesBuilt % 49, 3);
        (void)model.getBandGain(0, 3);
        ++pagesBuilt;
    }
    worker.join();
    kept.reset();
    model.addDispWidget(&last);

    QCOMPARE(g_callsAfterDeath.load(), 0);
    QCOMPARE(first.workerCodes.load(), kBroadcasts);
    QCOMPARE(first.guiCodes.load(), guiBroadcasts);
    QCOMPARE(first.ticks.load(), ticks);
    QCOMPARE(last.workerCodes.load(), 0);
    QCOMPARE(model.observerCount(), 2);
    // The caps hold whatever order the two threads wrote in.
    const int cap = 210 + model.getDeviceSetupBlock()[28];
    for (int band = 0; band < 7; ++band)
        QVERIFY(model.getBandGain(0, band) <= cap);
    model.removeDispWidget(&first);
    model.removeDispWidget(&last);
}

QTEST_GUILESS_MAIN(TestLocalDeviceThreads)
#include "test_localdevice_threads.moc"
