#pragma once

// Recording stand-ins for the remote device's collaborators: an engine that
// keeps what was posted, an observer page and a status line. All are safe to
// call from a protocol worker thread.

#include "device/iprotocol.h"
#include "device/protocolmessage.h"
#include "device/icommstatus.h"
#include "device/idispwidget.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// What a sender put into one message.
struct PostedMessage {
    quint8 cmd = 0;
    quint8 unitNo = 0;
    QByteArray payload;
    int replyLen = 0;
    int timeoutMs = 0;
    int attempts = 0;
    int queuedBySender = 0;
    bool chained = false;

    bool operator==(const PostedMessage& o) const
    {
        return cmd == o.cmd && unitNo == o.unitNo && payload == o.payload && replyLen == o.replyLen
            && timeoutMs == o.timeoutMs && attempts == o.attempts
            && queuedBySender == o.queuedBySender && chained == o.chained;
    }

    QString describe() const
    {
        return QStringLiteral("cmd %1 unit %2 payload [%3] reply %4 %5 ms x%6 queued %7%8")
            .arg(cmd, 2, 16, QLatin1Char('0'))
            .arg(unitNo)
            .arg(QString::fromLatin1(payload.toHex(' ')))
            .arg(replyLen)
            .arg(timeoutMs)
            .arg(attempts)
            .arg(queuedBySender)
            .arg(chained ? QStringLiteral(" chained") : QString());
    }
};

// An engine that takes every message, records it and deletes it.
class RecordingProtocol : public IPROTOCOL {
public:
    void setSerialPort(ISerialPort* port) override { m_port = port; }
    ISerialPort* serialPort() const override { return m_port; }
    void addListener(IProtocolEvent* listener) override { m_listeners.append(listener); }
    bool removeListener(IProtocolEvent* listener) override { return m_listeners.removeOne(listener); }
    bool post(ProtocolMessage* m) override
    {
        PostedMessage p;
        p.cmd = m->cmd;
        p.unitNo = m->unitNo;
        p.payload = QByteArray(reinterpret_cast<const char*>(m->data), m->len);
        p.replyLen = m->replyLen;
        p.timeoutMs = m->timeoutMs;
        p.attempts = m->attempts;
        p.queuedBySender = m->queuedBySender;
        p.chained = m->next != nullptr;
        Unit unit;
        IProtocolEvent* listener = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_posted.append(p);
            unit = m_unit;
            listener = m_listener;
        }
        if (!unit || !listener) {
            delete m;
            return true;
        }
        // Finished as the real engine finishes it: with the unit's reply, or
        // failed without one, handed over on a worker thread.
        const std::optional<QByteArray> reply = unit(p);
        m->failed = reply ? 0 : 1;
        m->state = reply ? RX_COMPLETE : RX_IDLE;
        for (int i = 0; reply && i < reply->size() && i < 256; ++i)
            m->reply[i] = quint8(reply->at(i));
        std::thread worker([listener, m] { listener->onMessage(m); });
        worker.join();
        return true;
    }

    // Nothing ever waits here, so there is nothing to drop; counted apart.
    void postDroppingQueued(ProtocolMessage* m) override
    {
        ++m_droppingPosts;
        post(m);
    }
    int droppingPosts() const { return m_droppingPosts.load(); }

    // What the unit answers to a posted message: its reply data, or nothing.
    using Unit = std::function<std::optional<QByteArray>(const PostedMessage&)>;
    // From now on every posted message is answered by `unit` and handed to
    // `listener`; an empty `unit` goes back to recording only.
    void answerWith(IProtocolEvent* listener, Unit unit)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_listener = listener;
        m_unit = std::move(unit);
    }

    QList<PostedMessage> posted() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_posted;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted.clear();
    }

private:
    mutable std::mutex m_lock;
    QList<PostedMessage> m_posted;
    Unit m_unit;
    IProtocolEvent* m_listener = nullptr;
    ISerialPort* m_port = nullptr;
    QList<IProtocolEvent*> m_listeners;
    std::atomic<int> m_droppingPosts{0};
};

// Lists recorded on a worker thread are handed to the test thread as deep
// copies: sharing them would let the worker check a reference count the test
// thread drops without any ordering between the two.
inline QStringList deepCopy(const QStringList& list)
{
    QStringList copy;
    copy.reserve(list.size());
    for (const QString& text : list)
        copy << QString(text.constData(), text.size());
    return copy;
}

// An observer page that records every refresh as "cmd,arg1,arg2".
class RecordingPage : public IDISPWIDGET {
public:
    void refresh(int cmd, int arg1, int arg2) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls << QStringLiteral("%1,%2,%3").arg(cmd).arg(arg1).arg(arg2);
    }
    void timeOut() override {}

    QStringList calls() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return deepCopy(m_calls);
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.clear();
    }

private:
    mutable std::mutex m_lock;
    QStringList m_calls;
};

// A status line that keeps every text it was given, in order.
class RecordingStatus : public ICommStatus {
public:
    void setStatusText(const QString& text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_texts << QString(text.constData(), text.size()); // not shared with the caller
    }

    QStringList texts() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return deepCopy(m_texts);
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_texts.clear();
    }

private:
    mutable std::mutex m_lock;
    QStringList m_texts;
};

// A byte array of the given type filled with first, first + 1, ...
template <typename Array>
Array counting(int first)
{
    Array a{};
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = quint8(first + int(i));
    return a;
}

// n bytes first, first + 1, ... in hex, as payloads are written in the tables.
inline QByteArray countingHex(int first, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(first + i));
    return b.toHex();
}

// A finished message as an engine hands it to its listener.
inline ProtocolMessage* finishedMessage(quint8 cmd, bool failed, const QByteArray& reply = QByteArray(),
                                        const QByteArray& payload = QByteArray())
{
    auto* m = new ProtocolMessage();
    m->cmd = cmd;
    m->unitNo = 1;
    m->len = quint8(payload.size());
    for (int i = 0; i < payload.size(); ++i)
        m->data[i] = quint8(payload.at(i));
    m->replyLen = quint8(reply.size());
    for (int i = 0; i < reply.size(); ++i)
        m->reply[i] = quint8(reply.at(i));
    m->failed = failed ? 1 : 0;
    m->state = failed ? RX_IDLE : RX_COMPLETE;
    return m;
}
