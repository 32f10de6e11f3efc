#pragma once

struct ProtocolMessage;
class ISerialPort;

// Receives every finished message of a protocol engine, on the engine's
// worker thread and outside its port mutex. The listener owns the message
// from then on and deletes it. It may post further messages from here; they
// are sent by the same worker, after this call returns.
class IProtocolEvent {
public:
    virtual void onMessage(ProtocolMessage* message) = 0;
    virtual ~IProtocolEvent() = default;
};

// A protocol engine as its senders see it. Attach the port and the listener
// once, before the first post.
class IPROTOCOL {
public:
    virtual void setSerialPort(ISerialPort* port) = 0;
    virtual ISerialPort* serialPort() const = 0;
    virtual void addListener(IProtocolEvent* listener) = 0;
    // False when the listener was not registered.
    virtual bool removeListener(IProtocolEvent* listener) = 0;
    // Queues a message allocated with `new`; ownership passes to the engine.
    // With 12 messages already waiting the message is deleted at once, with no
    // listener call, and the result is false: the sender reports it.
    virtual bool post(ProtocolMessage* message) = 0;
    // Queues a message that must go out: every message still waiting is
    // deleted first (unsent, with no listener call), so it is never refused.
    // The one in transaction finishes first.
    virtual void postDroppingQueued(ProtocolMessage* message) = 0;
    virtual ~IPROTOCOL() = default;
};
