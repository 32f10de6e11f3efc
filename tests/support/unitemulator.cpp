/*
 * Emulates a serial unit on the master side of a PtyPair. A worker thread (run) polls the master
 * and a wake pipe, gathers incoming bytes, cuts them into request frames, and answers each frame
 * with a good checksum from a per-command handler, a fixed reply or a default reply, optionally
 * delayed or spoiled by an alteration. Answers wait in a queue with due times and go out in due
 * order, ahead of any flood bytes. Test-thread calls change the shared state under m_mutex and
 * then call wake() so the poll sees the change at once. loadPlausibleUnit installs handlers backed
 * by one in-memory unit, so what a write stores a later read returns.
 */
#include "unitemulator.h"

#include "device/codetables.h"
#include "device/protocolmessage.h"
#include "device/setupblock.h"
#include "device/programimage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The emulator's buffers cross threads; deep copies keep Qt's implicit
// sharing (whose reference counts live in the uninstrumented Qt library)
// out of ThreadSanitizer's way.
QByteArray deep(const QByteArray& b)
{
    // Building from pointer and size copies the bytes, so the result shares no data with b.
    return QByteArray(b.constData(), b.size());
}

EmulatedRequest deep(const EmulatedRequest& r)
{
    EmulatedRequest c = r;
    c.raw = deep(r.raw);
    c.payload = deep(r.payload);
    return c;
}

QList<EmulatedRequest> deep(const QList<EmulatedRequest>& list)
{
    QList<EmulatedRequest> c;
    c.reserve(list.size());
    for (const EmulatedRequest& r : list)
        c.append(deep(r));
    return c;
}

EmulatedReply deep(const EmulatedReply& r)
{
    EmulatedReply c = r;
    c.data = deep(r.data);
    c.raw = deep(r.raw);
    return c;
}

// The data is cut to 255 bytes because the length fits one byte. With spoilChecksum, the byte at 7
// + len (where parseInput finds a request's checksum) is raised by one and masked to seven bits,
// which always differs from the original: 0x7F becomes 0x00.
QByteArray frameBytes(quint8 cmd, const QByteArray& data, bool spoilChecksum)
{
    const int len = static_cast<int>(std::min<qsizetype>(data.size(), 255));
    unsigned char buf[ReplyFrame::kMaxSize];
    const int n = ReplyFrame::encode(cmd, reinterpret_cast<const unsigned char*>(data.constData()),
                                     len, buf);
    QByteArray out(reinterpret_cast<const char*>(buf), n);
    if (spoilChecksum) {
        const int at = 7 + len;
        out[at] = static_cast<char>((static_cast<unsigned char>(out[at]) + 1) & 0x7F);
    }
    return out;
}

} // namespace

// Encodes the frame the host would send for cmd and payload; payload bytes past 255 are dropped.
QByteArray requestFrameBytes(quint8 cmd, const QByteArray& payload)
{
    ProtocolMessage m;
    m.cmd = cmd;
    m.len = static_cast<uint8_t>(std::min<qsizetype>(payload.size(), 255));
    std::memcpy(m.data, payload.constData(), m.len);
    unsigned char out[RequestFrame::kMaxSize];
    return QByteArray(reinterpret_cast<const char*>(out), RequestFrame::encode(m, out));
}

// Example: cmd 0x05 with "0a0b" gives "05: 0a 0b"; the hex round trip normalises the payload text.
QString describeRequest(quint8 cmd, const QByteArray& payloadHex)
{
    return QStringLiteral("%1: %2")
        .arg(cmd, 2, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(QByteArray::fromHex(payloadHex).toHex(' ')));
}

QStringList describeRequests(const QList<EmulatedRequest>& requests)
{
    QStringList out;
    for (const EmulatedRequest& r : requests)
        out << describeRequest(r.cmd, r.payload.toHex());
    return out;
}

// Raw bytes win outright. Otherwise replyCmd is used when it is non-negative, else the request's
// cmd. StrayBytes puts 00 99 before the frame and a 99 after its first byte; Truncated keeps the
// first half (12 bytes keep 6); BadEndMarker zeroes the second-to-last byte. NoAnswer's empty
// result is dropped by queueOutgoing, so nothing is sent.
QByteArray EmulatedReply::encode(quint8 cmd) const
{
    if (!raw.isEmpty())
        return raw;
    const quint8 c = replyCmd >= 0 ? static_cast<quint8>(replyCmd) : cmd;
    switch (fault) {
    case ReplyFault::None:
        return frameBytes(c, data, false);
    case ReplyFault::NoAnswer:
        return QByteArray();
    case ReplyFault::BadChecksum:
        return frameBytes(c, data, true);
    case ReplyFault::StrayBytes: {
        QByteArray f = frameBytes(c, data, false);
        f.insert(1, '\x99');
        return QByteArray("\x00\x99", 2) + f;
    }
    case ReplyFault::Truncated: {
        const QByteArray f = frameBytes(c, data, false);
        return f.left(f.size() / 2);
    }
    case ReplyFault::MissingLastByte: {
        const QByteArray f = frameBytes(c, data, false);
        return f.left(f.size() - 1);
    }
    case ReplyFault::BadEndMarker: {
        QByteArray f = frameBytes(c, data, false);
        f[f.size() - 2] = '\0';
        return f;
    }
    }
    // Reached only for a value outside the enum.
    return QByteArray();
}

// Without a valid pty or a wake pipe no thread starts; the emulator then never answers, and the
// destructor skips the join.
UnitEmulator::UnitEmulator()
{
    if (!m_pty.isValid())
        return;
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wakePipe[0] = m_wakePipe[1] = -1;
        return;
    }
    // Started last because run reads m_pty and m_wakePipe from the first moment.
    m_thread = std::thread([this] { run(); });
}

// The stop flag is set under the mutex and followed by a wake so the poll returns early. The join
// comes before the pipe is closed so the thread never polls a closed descriptor.
UnitEmulator::~UnitEmulator()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    for (int& fd : m_wakePipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// Steady clock, so due times are unaffected by changes to the wall clock.
long long UnitEmulator::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void UnitEmulator::wake()
{
    // The pipe is non-blocking: when it is full the write fails, but the bytes already in it keep
    // the poll awake.
    if (m_wakePipe[1] >= 0) {
        const char c = 1;
        ssize_t r = ::write(m_wakePipe[1], &c, 1);
        (void)r; // a full pipe already wakes the thread
    }
}

// A reply and a handler for one cmd exclude each other: each setter erases the other kind, so the
// latest call wins.
void UnitEmulator::setReply(quint8 cmd, const EmulatedReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers.erase(cmd);
    m_replies[cmd] = deep(reply);
}

void UnitEmulator::setHandler(quint8 cmd, ReplyHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies.erase(cmd);
    m_handlers[cmd] = std::move(handler);
}

void UnitEmulator::removeReply(quint8 cmd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies.erase(cmd);
    m_handlers.erase(cmd);
}

// The default answers commands that have neither a reply nor a handler; passing nullopt leaves
// such requests unanswered.
void UnitEmulator::setDefaultReply(std::optional<EmulatedReply> reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default.reset();
    if (reply)
        m_default = deep(*reply);
}

void UnitEmulator::clearReplies()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies.clear();
    m_handlers.clear();
    m_default.reset();
}

// An alteration that neither delays nor spoils is removed rather than stored, and negative delays
// count as 0.
void UnitEmulator::alterReply(quint8 cmd, int extraDelayMs, ReplyFault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (extraDelayMs <= 0 && fault == ReplyFault::None)
        m_alterations.erase(cmd);
    else
        m_alterations[cmd] = {std::max(0, extraDelayMs), fault};
}

QByteArray UnitEmulator::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return deep(m_received);
}

QList<EmulatedRequest> UnitEmulator::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return deep(m_requests);
}

int UnitEmulator::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

// The predicate also counts requests that came before the wait, and it guards against spurious
// wakeups; parseInput notifies. Returns false when fewer than count arrived in time.
bool UnitEmulator::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_requestArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return m_requests.size() >= count; });
}

void UnitEmulator::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
    m_requests.clear();
}

// Copying and clearing under one lock loses no request that arrives in between.
QList<EmulatedRequest> UnitEmulator::takeRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<EmulatedRequest> taken = deep(m_requests);
    m_requests.clear();
    m_received.clear();
    return taken;
}

void UnitEmulator::send(const QByteArray& bytes, int delayMs)
{
    queueOutgoing(bytes, delayMs);
}

void UnitEmulator::startFlood(const QByteArray& pattern)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An empty pattern falls back to a one-byte pattern, so a flood always has bytes to send.
        m_floodPattern = pattern.isEmpty() ? QByteArray(1, '\xA5') : deep(pattern);
    }
    wake();
}

void UnitEmulator::stopFlood()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_floodPattern.clear();
    }
    wake();
}

int UnitEmulator::repliesSent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

// The due time is now plus the delay, with negative delays counting as now. The sequence number
// keeps equal due times in the order they were queued. Empty bytes are ignored, so they never
// count in m_sent.
void UnitEmulator::queueOutgoing(const QByteArray& bytes, int delayMs)
{
    if (bytes.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outgoing.push_back({nowMs() + std::max(0, delayMs), m_seq++, deep(bytes)});
    }
    wake();
}

void UnitEmulator::run()
{
    const int master = m_pty.masterFd();
    constexpr int kFloodChunk = 4096;
    for (;;) {
        // The 100 ms cap bounds how long a queued answer or stop request can wait when no wake
        // comes.
        int timeout = 100;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                break;
            if (m_floodPattern.isEmpty()) {
                m_floodTx.clear();
            } else {
                // Whole copies of the pattern are appended until at least 4096 bytes wait; a
                // 3-byte pattern from empty fills 4098.
                while (m_floodTx.size() < kFloodChunk)
                    m_floodTx.append(m_floodPattern.constData(), m_floodPattern.size());
            }
            // Move what is due to the line, earliest first.
            std::sort(m_outgoing.begin(), m_outgoing.end(), [](const Outgoing& a, const Outgoing& b) {
                return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.seq < b.seq;
            });
            const long long now = nowMs();
            auto it = m_outgoing.begin();
            // m_sent counts answers moved to m_tx, not bytes that reached the line.
            while (it != m_outgoing.end() && it->dueMs <= now) {
                m_tx.append(it->bytes.constData(), it->bytes.size());
                ++m_sent;
                ++it;
            }
            m_outgoing.erase(m_outgoing.begin(), it);
            // The poll then sleeps until the next due answer, clamped to 0..100 ms: one due in 30
            // ms gives a 30 ms wait.
            if (!m_outgoing.empty())
                timeout = static_cast<int>(std::clamp<long long>(m_outgoing.front().dueMs - now, 0, 100));
        }

        // Only this thread touches m_tx and m_floodTx, so they are read here without the lock.
        const bool sending = !m_tx.isEmpty() || !m_floodTx.isEmpty();
        // POLLOUT is asked for only while something waits, since a writable master would otherwise
        // end every poll at once.
        pollfd fds[2] = {{master, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0},
                         {m_wakePipe[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, timeout);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // The pipe is drained so its bytes don't keep ending later polls.
        if (fds[1].revents & POLLIN) {
            char sink[64];
            while (::read(m_wakePipe[0], sink, sizeof sink) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            char buf[512];
            QByteArray got;
            ssize_t n;
            // The master is non-blocking, so the loop ends once the queue is empty instead of
            // blocking.
            while ((n = ::read(master, buf, sizeof buf)) > 0)
                got.append(buf, static_cast<int>(n));
            if (!got.isEmpty()) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_received.append(got.constData(), got.size());
                }
                // m_rx is the worker's own parse buffer; m_received is the copy shared with tests.
                m_rx += got;
                parseInput();
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            ::usleep(1000); // no reader on the slave side for a moment: don't spin
        }
        // Answers first, so a frame is never split by flood bytes.
        if (!m_tx.isEmpty()) {
            // A write may be partial; the rest stays in m_tx and POLLOUT is asked for again on the
            // next pass.
            const ssize_t n = ::write(master, m_tx.constData(), static_cast<size_t>(m_tx.size()));
            if (n > 0)
                m_tx.remove(0, static_cast<int>(n));
        }
        if (m_tx.isEmpty() && !m_floodTx.isEmpty()) {
            const ssize_t n = ::write(master, m_floodTx.constData(), static_cast<size_t>(m_floodTx.size()));
            if (n > 0) {
                m_floodTx.remove(0, static_cast<int>(n));
                // m_floodSent counts bytes actually written.
                m_floodSent += n;
            }
        }
    }
}

// A frame read from the code: three start bytes, byte 3 equal to 0x02, the unit at 4, the cmd at
// 5, the length at 6, the payload from 7, the checksum at 7 + len, and the end marker at 8 + len.
// A frame that does not fit loses only its first byte before the scan restarts, so a false start
// inside noise cannot hide a real frame behind it.
void UnitEmulator::parseInput()
{
    static const QByteArray start("\x11\x22\x33", 3);
    static const QByteArray end("\x44\x55\x66", 3);
    for (;;) {
        const int at = static_cast<int>(m_rx.indexOf(start));
        if (at < 0) {
            // Keep a possible partial start marker.
            if (m_rx.size() > 2)
                m_rx.remove(0, m_rx.size() - 2);
            return;
        }
        m_rx.remove(0, at);
        // Seven bytes are needed to read up to and including the length byte.
        if (m_rx.size() < 7)
            return;
        const auto byte = [this](int i) { return static_cast<unsigned char>(m_rx.at(i)); };
        if (byte(3) != 0x02) {
            m_rx.remove(0, 1);
            continue;
        }
        const int len = byte(6);
        const int total = RequestFrame::size(len);
        // Waits for the rest of the frame from later reads.
        if (m_rx.size() < total)
            return;
        // A bad end marker means the length byte may be noise, so only one byte is dropped instead
        // of the claimed frame.
        if (m_rx.mid(8 + len, 3) != end) {
            m_rx.remove(0, 1);
            continue;
        }
        EmulatedRequest req;
        req.raw = m_rx.left(total);
        req.cmd = byte(5);
        req.unit = byte(4);
        req.payload = m_rx.mid(7, len);
        req.checksumOk = byte(7 + len)
            == frameChecksum(req.cmd, reinterpret_cast<const unsigned char*>(req.payload.constData()), len);
        m_rx.remove(0, total);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Frames with a bad checksum are recorded too, but only good ones are answered.
            m_requests.append(deep(req));
        }
        // Notified after the lock is released, so the woken waiter can take the mutex at once.
        m_requestArrived.notify_all();
        if (req.checksumOk)
            answer(req);
    }
}

// The lookups are made under the lock, but the handler runs outside it, because handlers may call
// setters that lock the non-recursive m_mutex. A handler returning nullopt leaves the request
// unanswered. Alterations apply to handler replies as well: they add to the delay and replace the
// fault.
void UnitEmulator::answer(const EmulatedRequest& request)
{
    ReplyHandler handler;
    std::optional<EmulatedReply> reply;
    std::optional<Alteration> alteration;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto a = m_alterations.find(request.cmd); a != m_alterations.end())
            alteration = a->second;
        if (auto h = m_handlers.find(request.cmd); h != m_handlers.end())
            handler = h->second;
        else if (auto f = m_replies.find(request.cmd); f != m_replies.end())
            reply = deep(f->second);
        else if (m_default)
            reply = deep(*m_default);
    }
    if (handler)
        reply = handler(request);
    if (!reply)
        return;
    if (alteration) {
        reply->delayMs += alteration->extraDelayMs;
        if (alteration->fault != ReplyFault::None)
            reply->fault = alteration->fault;
    }
    queueOutgoing(reply->encode(request.cmd), reply->delayMs);
}

// ---- a plausible unit --------------------------------------------------------

namespace {

constexpr int kPrograms = 49;   // 0 = current settings, 1..30 user, 31..45 presets, spare
constexpr int kImageSize = 320;
constexpr int kPartSize = 64;
constexpr int kNameSize = 15;

template<std::size_t N>
QByteArray bytesOf(const std::array<quint8, N>& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), int(N));
}

// Shared by the handlers through a shared_ptr, so it lives as long as they do; only the worker
// thread calls them.
struct PlausibleUnit {
    // The blocks a unit leaves the factory with, as the pages start: the
    // setup block and its three spare bytes, code tables of distinct codes.
    QByteArray setup = bytesOf(SetupBlock::startValues()) + QByteArray(3, '\0');
    QByteArray irCodes = bytesOf(CodeTables::irStart());
    QByteArray rs232Codes = bytesOf(CodeTables::rs232Start());
    std::array<QByteArray, kPrograms> programs;
    std::array<bool, kPrograms> inUse{};
    std::array<QByteArray, kPrograms> names;

    PlausibleUnit()
    {
        // Layout as written here: parametric bands of 6 bytes from 22 and 178 (frequency at +0,
        // gain at +2, Q at +4), and 2-byte graphic gains from 64 and 220.
        QByteArray image(kImageSize, '\0');
        const auto putGain = [&image](int at) {
            image[at] = static_cast<char>(150); // 0 dB, little-endian
            image[at + 1] = 0;
        };
        // Octave-spaced bands from 125 Hz to 8 kHz (frequency index 238 is
        // 1 kHz, 36 steps an octave), a moderate Q.
        const auto putBand = [&image](int at, int band) {
            // Band 0 gives 130, band 3 gives 238 and band 6 gives 346.
            const int freq = 130 + 36 * band;
            image[at] = static_cast<char>(freq & 0xFF);
            image[at + 1] = static_cast<char>(freq >> 8);
            image[at + 4] = 10;
        };
        for (int i = 0; i < 7; ++i) {
            putBand(22 + 6 * i, i);
            putBand(178 + 6 * i, i);
            putGain(22 + 6 * i + 2);  // microphone parametric bands
            putGain(178 + 6 * i + 2); // music parametric bands
            putGain(64 + 2 * i);      // microphone graphic bands
            putGain(220 + 2 * i);     // music graphic bands
        }
        // Mid-range volumes, centred balance, the music in its own key.
        for (const int at : {int(ProgramImage::micVolume), int(ProgramImage::micEffectVolume),
                             int(ProgramImage::musicVolume)})
            image[at] = 21;
        image[ProgramImage::musicBalance] = 20;
        // Subwoofer and centre at 0 dB, the subwoofer crossing over at 100 Hz.
        image[ProgramImage::subGain] = 20;
        image[ProgramImage::subDirectGain] = 41;
        image[ProgramImage::subMusicGain] = 41;
        image[ProgramImage::subLpfFreq] = 118;
        image[ProgramImage::centerGain] = 30;
        image[ProgramImage::musicPitch] = 7;
        image[318] = static_cast<char>(0xA5);
        image[319] = static_cast<char>(0x5A);
        // Every slot starts from the same image. Only 31..45 are in use, named "PRESET 01" to
        // "PRESET 15" and padded with spaces to 15; the other names are all spaces.
        for (int p = 0; p < kPrograms; ++p) {
            programs[p] = image;
            const bool preset = p >= 31 && p <= 45;
            inUse[p] = preset;
            names[p] = preset ? QByteArray("PRESET ") + QByteArray::number(p - 30).rightJustified(2, '0')
                              : QByteArray();
            names[p] = names[p].leftJustified(kNameSize, ' ', true);
        }
    }
};

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// The program comes from the first payload byte; an empty payload means 0, and 49 or more gives
// -1, which the handlers treat as no program.
int programIndex(const QByteArray& payload)
{
    const int p = payload.isEmpty() ? 0 : static_cast<unsigned char>(payload.at(0));
    return p < kPrograms ? p : -1;
}

} // namespace

void UnitEmulator::loadPlausibleUnit()
{
    // Cleared first so nothing from earlier setups survives; the default ack below answers every
    // command without its own entry.
    clearReplies();
    auto unit = std::make_shared<PlausibleUnit>();

    setDefaultReply(EmulatedReply::ack());
    setReply(CMD_CONNECT, EmulatedReply::withData(QByteArray::fromHex("000001010000") + char(kProductCode) + '\x01'));
    setReply(CMD_READ_15, EmulatedReply::withData(zeros(15)));
    setReply(CMD_READ_UNIT_STATE, EmulatedReply::withData(zeros(8)));
    setReply(CMD_READ_STATUS_EXT, EmulatedReply::withData(zeros(39)));

    // Echoes the first payload byte; the EQ_STATE handler returns the third byte, or a zero when
    // the payload is shorter.
    setHandler(CMD_LOGO_PART, [](const EmulatedRequest& r) {
        return EmulatedReply::withData(r.payload.left(1));
    });
    setHandler(CMD_EQ_STATE, [](const EmulatedRequest& r) {
        return EmulatedReply::withData(r.payload.size() >= 3 ? r.payload.mid(2, 1) : zeros(1));
    });

    // A pointer to member lets one lambda serve the setup block and both code tables.
    const auto readBlock = [unit](QByteArray PlausibleUnit::*block) {
        return [unit, block](const EmulatedRequest&) { return EmulatedReply::withData((*unit).*block); };
    };
    const auto writeBlock = [unit](QByteArray PlausibleUnit::*block) {
        return [unit, block](const EmulatedRequest& r) {
            QByteArray& b = (*unit).*block;
            // The block never changes size: a 10-byte payload overwrites only its first 10 bytes,
            // and a longer one is cut to the block.
            b.replace(0, std::min(b.size(), r.payload.size()), r.payload.left(b.size()));
            return EmulatedReply::ack();
        };
    };
    setHandler(CMD_READ_DEVICE_SETUP, readBlock(&PlausibleUnit::setup));
    setHandler(CMD_WRITE_DEVICE_SETUP, writeBlock(&PlausibleUnit::setup));
    setHandler(CMD_READ_IR_CODES, readBlock(&PlausibleUnit::irCodes));
    setHandler(CMD_WRITE_IR_CODES, writeBlock(&PlausibleUnit::irCodes));
    setHandler(CMD_READ_RS232_CODES, readBlock(&PlausibleUnit::rs232Codes));
    setHandler(CMD_WRITE_RS232_CODES, writeBlock(&PlausibleUnit::rs232Codes));
    // The payload is an index and a value; an index past the setup block is ignored, and an ack
    // comes back either way.
    setHandler(GROUP_SETUP, [unit](const EmulatedRequest& r) {
        if (r.payload.size() >= 2) {
            const int i = static_cast<unsigned char>(r.payload.at(0));
            if (i < unit->setup.size())
                unit->setup[i] = r.payload.at(1);
        }
        return EmulatedReply::ack();
    });

    // The reply echoes program and part, padded to two bytes, then 64 bytes of that part (five
    // parts per image). For example 03 02 returns 03 02 and bytes 128..191 of program 3; a bad
    // program or part returns zeros.
    setHandler(CMD_READ_PROGRAM_PART, [unit](const EmulatedRequest& r) {
        const int p = programIndex(r.payload);
        const int part = r.payload.size() >= 2 ? static_cast<unsigned char>(r.payload.at(1)) : 0;
        QByteArray data = r.payload.left(2).leftJustified(2, '\0');
        if (p >= 0 && part < kImageSize / kPartSize)
            data += unit->programs[p].mid(part * kPartSize, kPartSize);
        else
            data += zeros(kPartSize);
        return EmulatedReply::withData(data);
    });
    setHandler(CMD_WRITE_PROGRAM_PART, [unit](const EmulatedRequest& r) {
        const int p = programIndex(r.payload);
        const int part = r.payload.size() >= 2 ? static_cast<unsigned char>(r.payload.at(1)) : 0;
        // Changes the image only when all 64 bytes came, yet acks in every case.
        if (p >= 0 && part < kImageSize / kPartSize && r.payload.size() >= 2 + kPartSize)
            unit->programs[p].replace(part * kPartSize, kPartSize, r.payload.mid(2, kPartSize));
        return EmulatedReply::ack();
    });
    setHandler(CMD_STORE_PROGRAM, [unit](const EmulatedRequest& r) {
        const int p = programIndex(r.payload);
        // p > 0 keeps slot 0, the current settings, from being overwritten; the name is payload
        // bytes 1..15, padded or cut to 15.
        if (p > 0) {
            unit->programs[p] = unit->programs[0];
            unit->inUse[p] = true;
            unit->names[p] = r.payload.mid(1, kNameSize).leftJustified(kNameSize, ' ', true);
        }
        return EmulatedReply::ack();
    });
    setHandler(CMD_RECALL_PROGRAM, [unit](const EmulatedRequest& r) {
        const int p = programIndex(r.payload);
        if (p > 0)
            unit->programs[0] = unit->programs[p];
        return EmulatedReply::ack();
    });
    setHandler(CMD_DELETE_PROGRAM, [unit](const EmulatedRequest& r) {
        const int p = programIndex(r.payload);
        // The image stays; only the in-use flag and the name are cleared.
        if (p > 0) {
            unit->inUse[p] = false;
            unit->names[p] = QByteArray(kNameSize, ' ');
        }
        return EmulatedReply::ack();
    });
    setHandler(CMD_READ_PROGRAM_INFO, [unit](const EmulatedRequest& r) {
        const int p = programIndex(r.payload);
        // The index byte is echoed (zero for an empty payload), then the in-use flag and the
        // 15-byte name; an invalid index reports flag 0 and a blank name.
        QByteArray data = r.payload.left(1).leftJustified(1, '\0');
        if (p >= 0)
            data += char(unit->inUse[p] ? 1 : 0) + unit->names[p];
        else
            data += '\0' + QByteArray(kNameSize, ' ');
        return EmulatedReply::withData(data);
    });
}
