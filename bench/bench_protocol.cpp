// CPU cost of writing and parsing frames, beside the time the same frame
// takes on the wire at 38400 baud 8N1 (10 bits a byte).

#include "device/protocolmessage.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

double wireMicroseconds(int bytes)
{
    return bytes * 10.0 / 38400.0 * 1e6;
}

ProtocolMessage request(unsigned char cmd, const unsigned char* payload, int len, int replyLen)
{
    ProtocolMessage m;
    m.cmd = cmd;
    m.len = static_cast<uint8_t>(len);
    if (len)
        std::memcpy(m.data, payload, static_cast<size_t>(len));
    m.replyLen = static_cast<uint8_t>(replyLen);
    return m;
}

// Writes the request one byte at a time, as the engine does through the port.
int writeRequest(ProtocolMessage& m, unsigned char* line)
{
    int n = 0;
    RequestFrame::write(m, [&](unsigned char b) {
        line[n++] = b;
        return true;
    });
    return n;
}

int parseReply(ProtocolMessage& m, const unsigned char* wire, int size)
{
    std::memset(m.reply, 0, 100);
    m.state = RX_IDLE;
    int i = 0;
    while (i < size && m.state != RX_COMPLETE)
        feedReplyByte(&m, wire[i++]);
    return i;
}

void setCounters(benchmark::State& state, int requestBytes, int replyBytes)
{
    state.counters["request_bytes"] = requestBytes;
    state.counters["reply_bytes"] = replyBytes;
    state.counters["wire_us"] = wireMicroseconds(requestBytes + replyBytes);
    state.SetItemsProcessed(state.iterations());
}

// Writes the request and parses its reply, once per iteration.
void runExchange(benchmark::State& state, unsigned char cmd, const unsigned char* payload, int len,
                 const unsigned char* replyData, int replyLen)
{
    ProtocolMessage m = request(cmd, payload, len, replyLen);
    unsigned char reply[ReplyFrame::kMaxSize];
    const int replySize = ReplyFrame::encode(cmd, replyData, replyLen, reply);
    unsigned char line[RequestFrame::kMaxSize];
    int written = 0;
    for (auto _ : state) {
        written = writeRequest(m, line);
        benchmark::DoNotOptimize(line);
        benchmark::DoNotOptimize(parseReply(m, reply, replySize));
        if (m.state != RX_COMPLETE)
            state.SkipWithError("reply not parsed");
    }
    setCounters(state, written, replySize);
}

// A parameter value and its acknowledgement: 13-byte request, 11-byte reply.
void BM_Exchange13(benchmark::State& state)
{
    const unsigned char payload[2] = {0, 40};
    runExchange(state, GROUP_MUSIC, payload, 2, nullptr, 0);
}
BENCHMARK(BM_Exchange13);

// A program part read: 13-byte request, 77-byte reply [program, part, 64 bytes].
void BM_ProgramPart77(benchmark::State& state)
{
    const unsigned char payload[2] = {0, 4};
    unsigned char data[66];
    for (int i = 0; i < 66; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 3);
    runExchange(state, CMD_READ_PROGRAM_PART, payload, 2, data, 66);
}
BENCHMARK(BM_ProgramPart77);

// The 77-byte reply alone.
void BM_ParseReply77(benchmark::State& state)
{
    ProtocolMessage m = request(CMD_READ_PROGRAM_PART, nullptr, 0, 66);
    unsigned char data[66] = {};
    unsigned char reply[ReplyFrame::kMaxSize];
    const int replySize = ReplyFrame::encode(CMD_READ_PROGRAM_PART, data, 66, reply);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseReply(m, reply, replySize));
    setCounters(state, 0, replySize);
}
BENCHMARK(BM_ParseReply77);

} // namespace

BENCHMARK_MAIN();
