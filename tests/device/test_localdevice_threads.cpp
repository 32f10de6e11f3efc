// The model under the load it meets in the program: a protocol worker writes
// replies and broadcasts while the GUI thread reads, ticks, broadcasts and
// builds and destroys pages that register and unregister.
#include "device/localdevice.h"
#include "device/idispwidget.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr quint32 kAlive = 0xA11CE5ED;
constexpr quint32 kDead = 0xDEADBEEF;

std::atomic<int> g_callsAfterDeath{0};

pid_t currentTid() { return pid_t(::syscall(SYS_gettid)); }

// Whether the thread is asleep in the kernel, as a thread blocked on a lock
// is. Read from its stat line: the state follows the parenthesised name.
// Without that line there is no telling: taken as asleep.
bool threadSleeps(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::string::size_type name = line.rfind(')');
    return name == std::string::npos || name + 2 >= line.size() || line[name + 2] == 'S';
}

// The handshake that puts a page's teardown on the GUI thread right inside a
// worker's call into that page. Kept outside the page, which may be gone
// while the worker still waits.
struct Handshake
{
    std::mutex lock;
    std::condition_variable changed;
    pid_t guiTid = 0;
    int round = 0;                 // counts the pages torn down so
    const void *awaited = nullptr; // the page the GUI thread waits to tear down
    bool inside = false;           // a worker's call is inside it
    bool leaving = false;          // its destructor began
    // The last round whose page finished unregistering.
    std::atomic<int> unregistered{0};
};
Handshake g_handshake;

// A short-lived page: counts its calls and notices being called once gone.
struct Page : IDISPWIDGET
{
    explicit Page(IDEVICE &model) : model(model) { model.addDispWidget(this); }
    ~Page()
    {
        int round = 0;
        {
            std::lock_guard<std::mutex> lock(g_handshake.lock);
            if (g_handshake.awaited == this) {
                g_handshake.leaving = true;
                round = g_handshake.round;
            }
        }
        g_handshake.changed.notify_all();
        model.removeDispWidget(this);
        if (round > 0)
            g_handshake.unregistered.store(round);
        state.store(kDead);
    }
    void refresh(int, int, int) override
    {
        if (state.load() != kAlive)
            ++g_callsAfterDeath;
        ++refreshes;
        if (std::this_thread::get_id() != guiThread)
            holdForTeardown();
    }
    void timeOut() override
    {
        if (state.load() != kAlive)
            ++g_callsAfterDeath;
    }

    // On the GUI thread: waits until a worker is inside this page (or has
    // ended); the caller then destroys the page.
    void awaitWorker(const std::atomic<bool> &workerDone)
    {
        std::unique_lock<std::mutex> lock(g_handshake.lock);
        ++g_handshake.round;
        g_handshake.awaited = this;
        g_handshake.inside = false;
        g_handshake.leaving = false;
        g_handshake.changed.wait(lock, [&] { return g_handshake.inside || workerDone.load(); });
    }

    IDEVICE &model;
    const std::thread::id guiThread = std::this_thread::get_id();
    std::atomic<quint32> state{kAlive};
    std::atomic<int> refreshes{0};

private:
    // On the worker: when the GUI thread waits to tear this page down, stay
    // inside until it has begun. From then on either the walk holds it off
    // (it sleeps on the model's lock) or its unregistering returns while this
    // call still runs. The page may be gone by then: nothing of it is read.
    void holdForTeardown()
    {
        std::unique_lock<std::mutex> lock(g_handshake.lock);
        if (g_handshake.awaited != this || g_handshake.inside)
            return;
        g_handshake.inside = true;
        const int round = g_handshake.round;
        g_handshake.changed.notify_all();
        g_handshake.changed.wait(lock, [round] { return g_handshake.leaving || g_handshake.round != round; });
        lock.unlock();
        while (g_handshake.unregistered.load() != round && !threadSleeps(g_handshake.guiTid))
            std::this_thread::yield();
        if (g_handshake.unregistered.load() == round)
            ++g_callsAfterDeath;
    }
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
    // Pages torn down while the worker's broadcast is inside them.
    constexpr int kTeardowns = 100;
    CLocalDevice model;
    Counter first, last;
    model.addDispWidget(&first);

    g_handshake.guiTid = currentTid();
    std::atomic<bool> done{false};
    std::atomic<int> teardowns{0};
    int broadcasts = 0;
    std::thread worker([&] {
        for (int i = 0; i < kBroadcasts || teardowns.load() < kTeardowns; ++i, ++broadcasts) {
            // What the reply handling does: store, then announce.
            model.setRequestPending(0);
            model.setStatusValue(quint8(i % 62), quint8(i));
            model.setProgramPartByte(quint8(i % 160), quint8(i % 5), quint8(i % 64), quint8(i));
            model.loadDeviceSetupByte(quint8(28 + i % 2), quint8(i % 61));
            model.setProgramInfoByte(i % 50, i % 21, quint8(i));
            model.broadcastRefresh(REFRESH_PROGRAM_PART, i % 160, i % 5);
        }
        {
            std::lock_guard<std::mutex> lock(g_handshake.lock);
            done = true;
        }
        g_handshake.changed.notify_all();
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
        if (pagesBuilt % 3 == 0) {
            if (kept && teardowns.load() < kTeardowns) {
                kept->awaitWorker(done);
                ++teardowns;
                kept.reset(); // first: a new page would wait for the lock the worker holds
                std::lock_guard<std::mutex> lock(g_handshake.lock);
                g_handshake.awaited = nullptr;
            }
            kept = std::make_unique<Page>(model);  // the previous one dies here
        }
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
    QCOMPARE(teardowns.load(), kTeardowns);
    QCOMPARE(first.workerCodes.load(), broadcasts);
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
