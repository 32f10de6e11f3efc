/*
 * Implements the in-memory side of the model: the observer registry with its thread-aware
 * broadcast, the link and selection state, the counter and the init volumes, while every protocol
 * send has an empty body. Pages register through addDispWidget. broadcastRefresh and
 * broadcastTimeOut both go through walk, which copies the list and re-checks each entry's id
 * before calling it. State setters take m_mutex only around the store and release it before any
 * broadcast, so the observer lock is never taken while the state lock is held. Every value read or
 * written here without m_mutex is an atomic.
 */
#include "device/localdevice.h"

#include "device/ibusywatch.h"
#include "device/idispwidget.h"

#include <QCoreApplication>
#include <QThread>


namespace {
constexpr quint8 kLanguageAnswer = 23;  // the model always answers "Chinese"
}

// ---------------------------------------------------------------------------
// Observers and tick

bool CLocalDevice::onGuiThread()
{
    // Without an application object there is no GUI thread to compare against, so the caller
    // counts as the GUI thread and walk takes the unlocked copy path.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return true;
    return QThread::currentThread() == app->thread();
}

// A null page is ignored. The same page may be added more than once; each addition gets its own id
// from the ever-increasing counter.
void CLocalDevice::addDispWidget(IDISPWIDGET *widget)
{
    if (!widget)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
    m_observers.append(ObserverEntry{widget, m_nextObserverId++});
}

// Removes only the first entry whose address matches, so a page added twice needs two calls. The
// result is false when nothing matches, null included.
bool CLocalDevice::removeDispWidget(IDISPWIDGET *widget)
{
    std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
    for (qsizetype i = 0; i < m_observers.size(); ++i) {
        if (m_observers.at(i).widget == widget) {
            m_observers.removeAt(i);
            return true;
        }
    }
    return false;
}

int CLocalDevice::observerCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
    return int(m_observers.size());
}

// Looks up by id, not address: if a page is removed during a walk and a new page is then
// registered at the same address, the snapshot's old entry matches no id and is skipped.
bool CLocalDevice::isRegistered(quint64 id) const
{
    std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
    for (const ObserverEntry &e : m_observers) {
        if (e.id == id)
            return true;
    }
    return false;
}

// Copies under the lock so the walk can iterate while handlers append to or remove from
// m_observers.
std::vector<CLocalDevice::ObserverEntry> CLocalDevice::observerSnapshot() const
{
    std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
    return std::vector<ObserverEntry>(m_observers.cbegin(), m_observers.cend());
}

template <typename Call>
void CLocalDevice::walk(Call call)
{
    // On a worker, hold the lock for the whole walk: a page that unregisters
    // in its destructor on the GUI thread then waits instead of being called
    // after its death. On the GUI thread, broadcasts re-enter (pages register,
    // unregister and broadcast from their handlers), so walk a copy without
    // holding the lock and skip entries removed meanwhile.
    std::unique_lock<std::recursive_mutex> walkLock(m_observerMutex, std::defer_lock);
    // The mutex is recursive, so isRegistered and observerSnapshot can lock it again on this
    // thread while walkLock holds it, and a worker-side handler may register or unregister pages
    // without deadlock.
    if (!onGuiThread())
        walkLock.lock();
    const std::vector<ObserverEntry> snapshot = observerSnapshot();
    for (const ObserverEntry &e : snapshot) {
        // Entries added during the walk are not in the snapshot, so they are first called on the
        // next broadcast.
        if (isRegistered(e.id))
            call(e.widget);
    }
}

void CLocalDevice::broadcastRefresh(int cmd, int arg1, int arg2)
{
    walk([cmd, arg1, arg2](IDISPWIDGET *w) { w->refresh(cmd, arg1, arg2); });
}

void CLocalDevice::broadcastTimeOut()
{
    walk([](IDISPWIDGET *w) { w->timeOut(); });
}

void CLocalDevice::searchFinished(int) {}
void CLocalDevice::setCommStatus(ICommStatus *) {}
// Stored atomically because setUiBusy reads it without m_mutex, from whichever thread changes the
// busy value.
void CLocalDevice::setBusyWatch(IBusyWatch *watch) { m_busyWatch.store(watch); }

// ---------------------------------------------------------------------------
// Input section

void CLocalDevice::setTestGain(int) {}
// The input gain and spare values are not kept: their setters discard the value and their getters
// answer 0.
void CLocalDevice::setInputGain(int, int) {}

void CLocalDevice::setInputLink(int on)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Any positive value is stored as 1; zero stays 0, and a negative value keeps only its low
    // byte, e.g. -1 becomes 255.
    m_inputLink = on > 0 ? 1 : quint8(on);
}

void CLocalDevice::setInputSpare(int, int) {}
int CLocalDevice::getInputGain(int) { return 0; }

quint8 CLocalDevice::getInputLink()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_inputLink;
}

int CLocalDevice::getInputSpare(int) { return 0; }

// ---------------------------------------------------------------------------
// Link and selection state

int CLocalDevice::linkedChannelLocked(int ch) const
{
    // Partner tables indexed by channel. In mode 0, channels 0 and 2 pair up, as do 1 and 3, while
    // 4 and 5 have none (-1). In mode 1 each channel pairs with the one three away, e.g. 4 gives
    // 1.
    static const int mode0[EQ_CHANNEL_COUNT] = {2, 3, 0, 1, -1, -1};
    static const int mode1[EQ_CHANNEL_COUNT] = {3, 4, 5, 0, 1, 2};
    if (ch < 0 || ch >= EQ_CHANNEL_COUNT)
        return -1;
    // Reads m_linkMode without locking; callers hold m_mutex, as linkedChannel does. Any mode
    // other than 0 or 1 yields -1 for every channel.
    if (m_linkMode == 0)
        return mode0[ch];
    if (m_linkMode == 1)
        return mode1[ch];
    return -1;
}

int CLocalDevice::linkedChannel(int ch)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return linkedChannelLocked(ch);
}

// m_online is atomic, so this setter and isOnline skip m_mutex.
void CLocalDevice::setOnline(quint8 state) { m_online = state; }

void CLocalDevice::setLockState(quint8 type, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Only the type is kept; the password argument is ignored by the model.
    m_lockState = type;
}

void CLocalDevice::setUnitNumber(quint8 n)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_unitNumber = n;
}

void CLocalDevice::setOutSelectFlag(quint8 v)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_outSelectFlag = v;
}

void CLocalDevice::setCurrentChannel(int ch)
{
    {
        // The band is reset together with the channel under one lock, so a reader never sees the
        // new channel paired with the old channel's band.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_currentChannel = quint8(ch);
        m_currentBand = 0;
    }
    // Broadcast after the lock is released. Observers read the model from refresh, and a worker
    // walk takes the observer lock before the state lock. Holding m_mutex here while walk takes
    // the observer lock would reverse that order.
    broadcastRefresh(REFRESH_CHANNEL, ch, 0);
}

void CLocalDevice::setCurrentBand(quint8 band)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_currentBand = band;
    }
    broadcastRefresh(REFRESH_BAND, 0, 0);
}

void CLocalDevice::setCurrentGeqBand(quint8 band)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_currentGeqBand = band;
}

void CLocalDevice::setLink(quint8 on)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_link = on;
}

void CLocalDevice::setDelayUnit(quint8 unit)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_delayUnit = unit;
}

void CLocalDevice::setEditBlocked(int on, int, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Same collapse as setInputLink: positive becomes 1, zero is kept and a negative value is
    // truncated to a byte. The two trailing arguments are ignored.
    m_editBlocked = on > 0 ? 1 : quint8(on);
}

void CLocalDevice::setEditOverride(quint8 v)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_editOverride = v;
}

int CLocalDevice::isOnline() { return m_online; }

// Each expansion defines an int getter that reads one member under m_mutex, widening the quint8
// fields to int.
#define KDSP_LOCKED_GETTER(name, member)                      \
    int CLocalDevice::name()                                  \
    {                                                         \
        std::lock_guard<std::recursive_mutex> lock(m_mutex);  \
        return member;                                        \
    }

KDSP_LOCKED_GETTER(getLockState, m_lockState)
KDSP_LOCKED_GETTER(getUnitNumber, m_unitNumber)
KDSP_LOCKED_GETTER(getOutSelectFlag, m_outSelectFlag)
KDSP_LOCKED_GETTER(getCurrentChannel, m_currentChannel)
KDSP_LOCKED_GETTER(getCurrentBand, m_currentBand)
KDSP_LOCKED_GETTER(getCurrentGeqBand, m_currentGeqBand)
KDSP_LOCKED_GETTER(getLink, m_link)
KDSP_LOCKED_GETTER(getDelayUnit, m_delayUnit)
KDSP_LOCKED_GETTER(isEditBlocked, m_editBlocked)
KDSP_LOCKED_GETTER(getEditOverride, m_editOverride)
KDSP_LOCKED_GETTER(getCounter, m_counter)

#undef KDSP_LOCKED_GETTER

void CLocalDevice::resetLinkState()
{
    // Returns the link fields to their disconnected values. Unit number and output selection
    // restart at 1, not 0. The GEQ band, delay unit, edit flags, counter and link mode are left as
    // they are, and nothing is broadcast.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_online = 0;
    m_lockState = 0;
    m_unitNumber = 1;
    m_outSelectFlag = 1;
    m_currentChannel = 0;
    m_currentBand = 0;
    m_link = 0;
    m_inputLink = 0;
}

// ---------------------------------------------------------------------------
// Protocol operations: the model sends nothing.

void CLocalDevice::sendProbe() {}
void CLocalDevice::sendConnect() {}
void CLocalDevice::sendDisconnect() {}
void CLocalDevice::sendLock(const LockBytes &) {}
void CLocalDevice::sendLogoPart(int, const LogoPartData &) {}
void CLocalDevice::sendBlock20(const Block20Data &) {}
void CLocalDevice::requestUnitState() {}
void CLocalDevice::sendBand(int, int, PackedBand) {}
void CLocalDevice::sendGeqGain(int, int, int) {}

void CLocalDevice::setCompOn(quint8, quint8) {}
void CLocalDevice::sendChParam41(quint8, quint8) {}
void CLocalDevice::sendChParam42(quint8, quint8) {}
void CLocalDevice::setCompThreshold(quint8, quint8) {}
void CLocalDevice::setCompRatio(quint8, quint8) {}
void CLocalDevice::sendChParam45(quint8, quint8) {}
void CLocalDevice::sendChParam46(quint8, quint8) {}
void CLocalDevice::sendChParam48(quint8, quint8) {}
void CLocalDevice::sendChParam49(quint8, quint8) {}
void CLocalDevice::sendChParam50(quint8, quint8) {}
void CLocalDevice::sendChParam51(quint8, quint8) {}
void CLocalDevice::sendChParam52(quint8, quint8) {}
void CLocalDevice::setMikeParam(quint8, quint8) {}
void CLocalDevice::requestStatusExt() {}
void CLocalDevice::setMusicParam(quint8, quint8) {}
void CLocalDevice::setMainParam(quint8, quint8) {}
void CLocalDevice::setSurroundParam(quint8, quint8) {}
void CLocalDevice::setSubParam(quint8, quint8) {}
void CLocalDevice::setCenterParam(quint8, quint8) {}
void CLocalDevice::sendRaw(quint8, int, const quint8 *) {}
void CLocalDevice::setCinemaParam(quint8, quint8) {}

void CLocalDevice::requestDeviceSetup() {}
void CLocalDevice::requestIrCodeTable() {}
void CLocalDevice::requestRs232CodeTable() {}
void CLocalDevice::requestBlock15() {}

void CLocalDevice::writeUnitProgramPart(int, int, const ProgramPartData &) {}
void CLocalDevice::requestUnitProgram(int, int) {}
void CLocalDevice::storeUnitProgram(int, const ProgramName &) {}
void CLocalDevice::recallUnitProgram(int) {}
void CLocalDevice::deleteUnitProgram(int) {}
void CLocalDevice::sendBlock13(quint8, const Block13Data &) {}
void CLocalDevice::requestUnitProgramInfo(int) {}

void CLocalDevice::closeLink() {}

// ---------------------------------------------------------------------------
// Bookkeeping

quint8 CLocalDevice::getRequestPending() { return m_requestPending; }
// The request-pending and reply-received flags are atomics and bypass m_mutex.
void CLocalDevice::setRequestPending(quint8 v) { m_requestPending = v; }

void CLocalDevice::setCounter(int v)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_counter = v;
}

void CLocalDevice::incCounter()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ++m_counter;
}

void CLocalDevice::decCounter()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Compared unsigned: 1 or less (0 included) becomes 0.
    if (unsigned(m_counter) <= 1u)
        m_counter = 0;
    else
        --m_counter;
}

// Each expansion defines setInitVolN and getInitVolN for one N from 1 to 6, mapping N to slot N-1
// of m_initVolumes under m_mutex.
#define KDSP_INIT_VOL(n)                                       \
    void CLocalDevice::setInitVol##n(quint8 v)                 \
    {                                                          \
        std::lock_guard<std::recursive_mutex> lock(m_mutex);   \
        m_initVolumes[n - 1] = v;                              \
    }                                                          \
    quint8 CLocalDevice::getInitVol##n()                       \
    {                                                          \
        std::lock_guard<std::recursive_mutex> lock(m_mutex);   \
        return m_initVolumes[n - 1];                           \
    }

KDSP_INIT_VOL(1)
KDSP_INIT_VOL(2)
KDSP_INIT_VOL(3)
KDSP_INIT_VOL(4)
KDSP_INIT_VOL(5)
KDSP_INIT_VOL(6)

#undef KDSP_INIT_VOL

int CLocalDevice::getUiBusy() { return m_uiBusy; }
void CLocalDevice::setUiBusy(int v)
{
    // exchange stores v and returns the replaced value in one step, so each notification matches a
    // real change in whether input is held.
    const bool held = busyHoldsInput(v);
    if (busyHoldsInput(m_uiBusy.exchange(v)) == held)
        return;
    // With no watch attached the change is only recorded. The watch hears held or released, not
    // the raw busy value.
    if (IBusyWatch *watch = m_busyWatch.load())
        watch->busyChanged(held);
}
quint8 CLocalDevice::getReplyReceived() { return m_replyReceived; }
void CLocalDevice::setReplyReceived(quint8 v) { m_replyReceived = v; }

void CLocalDevice::setLanguage(quint8 lang)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_language = lang;
}

quint8 CLocalDevice::getLanguage() { return kLanguageAnswer; }

void CLocalDevice::setTestOnline(int) {}

void CLocalDevice::copyChannel(int, int) {}
void CLocalDevice::reservedOpC() {}

void CLocalDevice::setSpareFlag(quint8 v)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spareFlag = v;
}

quint8 CLocalDevice::getSpareFlag()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_spareFlag;
}
