#pragma once

// Wire format of the unit's serial protocol: the message record that carries
// one request/reply exchange, the request and reply frame layouts, the 7-bit
// checksum, the reply parser, the command numbers and the group indices.
//
// Request (PC -> unit), N = payload length:
//   11 22 33 | 02 01 | CMD | N | payload[N] | CHK | 44 55 66
// Reply (unit -> PC): the same with the markers swapped:
//   44 55 66 | 02 01 | CMD | LEN | data | CHK | 11 22 33
// CHK = (1 + CMD + LEN + sum of the payload bytes) mod 128.
//
// Usage (a sender):
//   auto* m = new ProtocolMessage();           // zero-filled
//   m->cmd = GROUP_MUSIC; m->unitNo = 1;
//   m->len = 2; m->data[0] = 0; m->data[1] = 40;
//   m->replyLen = 0; m->timeoutMs = 100; m->attempts = 2;
//   m->queuedBySender = 1; m->next = nullptr;
//   protocol->post(m);                         // ownership passes to the engine
// The finished message reaches the engine's listener, which deletes it.
//
// Writing and parsing allocate nothing; the whole parser state lives in the
// message, so a message can be parsed without any other context.

#include <cstddef>
#include <cstdint>

// ---- command numbers (CMD byte) -------------------------------------------
// CMD_ = single command, GROUP_ = parameter group with payload [index, value],
// COMP_ / CH_PARAM_ = channel-indexed family with payload [channel, value].
enum : unsigned char {
    CMD_READ_15 = 0,              // read a 15-byte block (reply uninterpreted)
    CMD_PROBE = 1,                // presence probe, no payload, no reply data
    CMD_CONNECT = 2,              // log on; reply: 8 status bytes
    CMD_DISCONNECT = 3,           // log off
    CMD_LOCK = 16,                // 6-byte lock record
    CMD_LOGO_PART = 18,           // [part, 64 bytes]; reply: [part]
    CMD_WRITE_20 = 19,            // 20-byte block
    CMD_READ_UNIT_STATE = 20,     // reply: 8 unit state bytes
    CMD_EQ_BAND = 32,             // one parametric band, 8 bytes
    CMD_EQ_STATE = 33,            // [kind, ch, value]; reply 1 byte
    CMD_GEQ_GAIN = 34,            // [ch, band, gain lo, gain hi, 0]
    COMP_ON = 40,
    CH_PARAM_41 = 41,
    CH_PARAM_42 = 42,
    COMP_THRESHOLD = 43,
    COMP_RATIO = 44,
    CH_PARAM_45 = 45,
    CH_PARAM_46 = 46,
    CH_PARAM_48 = 48,             // 47 is not used
    CH_PARAM_49 = 49,
    CH_PARAM_50 = 50,
    CH_PARAM_51 = 51,
    CH_PARAM_52 = 52,
    GROUP_MIKE = 0x40,
    CMD_READ_STATUS_EXT = 0x41,   // reply: status values 20..58 (39 bytes)
    GROUP_MUSIC = 0x70,
    GROUP_MAIN = 0x80,
    GROUP_SURROUND = 0x90,
    GROUP_SUB = 0xB0,             // payload 2, or 4 for its crossover filters
    GROUP_CENTER = 0xC0,
    GROUP_CINEMA = 0xD0,
    GROUP_SETUP = 0xD1,           // one byte of the device setup block
    CMD_WRITE_DEVICE_SETUP = 0xD2,  // 33 bytes
    CMD_READ_DEVICE_SETUP = 0xD3,   // reply: 33 bytes
    CMD_WRITE_IR_CODES = 0xD4,      // 58 bytes
    CMD_READ_IR_CODES = 0xD5,       // reply: 58 bytes
    CMD_WRITE_RS232_CODES = 0xD6,   // 64 bytes
    CMD_READ_RS232_CODES = 0xD7,    // reply: 64 bytes
    CMD_WRITE_PROGRAM_PART = 0xF0,  // [program, part, 64 bytes]
    CMD_READ_PROGRAM_PART = 0xF1,   // [program, part]; reply [program, part, 64 bytes]
    CMD_STORE_PROGRAM = 0xF2,       // 16 bytes: program and 15-character name
    CMD_RECALL_PROGRAM = 0xF3,      // [program]
    CMD_DELETE_PROGRAM = 0xF4,      // [program]
    CMD_WRITE_13 = 0xF5,            // [a, 12 bytes]
    CMD_READ_PROGRAM_INFO = 0xF6    // [program]; reply [program, in-use, 15 name chars]
};

// ---- group indices (payload byte 0 of a GROUP_ command) --------------------
// The device setup group's indices are SetupIndex (setupblock.h). The
// crossover senders of the remote device address the filters per EQ channel
// with indices of their own; GROUP_MIKE 2 and 3 and GROUP_MUSIC 1 and 2 are
// filter values there although names below give them another meaning.

enum MikeIndex : unsigned char {       // GROUP_MIKE
    MIKE_IN_MUTE = 0,
    MIKE_IN_VOL = 1,
    MIKE_FX_MUTE = 2,
    MIKE_FX_VOL = 3,
    MIKE_NOISEGATE = 4,
    MIKE_FBC = 5,                      // feedback suppressor level
    MIKE_OPTIMIZE = 6,
    MIKE_ENHANCE = 7,
    MIKE_DIRECT_MODE = 8,
    MIKE_FX_LEVEL = 16,
    MIKE_DIRECT_VOL = 17,
    MIKE_DIRECT_PHASE = 18,
    MIKE_ECHO_VOL = 32,
    MIKE_ECHO_PHASE = 33,
    MIKE_ECHO_DELAY = 34,
    MIKE_ECHO_DEPTH = 35,
    MIKE_ECHO_TO_REVERB = 36,
    MIKE_ECHO_TYPE = 37,
    MIKE_ECHO2_DELAY = 38,
    MIKE_ECHO2_DEPTH = 39,
    MIKE_REVERB_VOL = 64,
    MIKE_REVERB_PHASE = 65,
    MIKE_REVERB_PREDELAY = 66,
    MIKE_REVERB_TIME = 67,
    MIKE_REVERB_TYPE = 68,
    MIKE_MULTICOMP = 112               // heads the whole multiband compressor block
};

enum MusicIndex : unsigned char {      // GROUP_MUSIC
    MUSIC_IN_VOL = 0,
    MUSIC_IN_MUTE = 1,
    MUSIC_NOISEGATE = 3,
    MUSIC_PITCH = 4,
    MUSIC_ENHANCE = 5,
    MUSIC_BALANCE = 16
};

enum MainIndex : unsigned char {       // GROUP_MAIN
    MAIN_L_VOL = 0,
    MAIN_L_MUTE = 2,
    MAIN_R_VOL = 3,
    MAIN_R_MUTE = 5
};

enum SurroundIndex : unsigned char {   // GROUP_SURROUND
    SURROUND_DIRECT_VOL = 0,
    SURROUND_DIRECT_MUTE = 1,
    SURROUND_DIRECT_RATIO = 2,
    SURROUND_DIRECT_PHASE = 3,
    SURROUND_ECHO_VOL = 4,
    SURROUND_ECHO_MUTE = 5,
    SURROUND_ECHO_RATIO = 6,
    SURROUND_ECHO_PHASE = 7,
    SURROUND_REVERB_VOL = 8,
    SURROUND_REVERB_MUTE = 9,
    SURROUND_REVERB_RATIO = 10,
    SURROUND_REVERB_PHASE = 11,
    SURROUND_MUSIC_VOL = 12,           // the music source keeps its own order
    SURROUND_MUSIC_PHASE = 13,
    SURROUND_MUSIC_MUTE = 14,
    SURROUND_MUSIC_RATIO = 15,
    SURROUND_MODE = 16,
    SURROUND_LEFT_DELAY = 17,
    SURROUND_RIGHT_DELAY = 18,
    SURROUND_VOL = 19,
    SURROUND_MUTE = 20
};

enum SubIndex : unsigned char {        // GROUP_SUB
    SUB_OUT_VOL = 0,
    SUB_PHASE = 1,
    SUB_DIRECT_VOL = 2,
    SUB_MUSIC_VOL = 3,
    SUB_DELAY = 4,
    SUB_LPF = 6,                       // [6, index lo, index hi, slope type]
    SUB_VOL = 8,
    SUB_MUTE = 9
};

enum CenterIndex : unsigned char {     // GROUP_CENTER
    CENTER_OUT_VOL = 0,
    CENTER_DIRECT_VOL = 1,
    CENTER_FX_VOL = 2,
    CENTER_MUSIC_VOL = 3,
    CENTER_MUSIC_DELAY = 4,            // also the music page's delay
    CENTER_VOL = 9,
    CENTER_MUTE = 10
};

enum CinemaIndex : unsigned char {     // GROUP_CINEMA
    CINEMA_MODE = 0,                   // 1 on, 0 off
    CINEMA_MAIN_L_VOL = 3,
    CINEMA_MAIN_L_MUTE = 4,
    CINEMA_MAIN_R_VOL = 5,
    CINEMA_MAIN_R_MUTE = 6,
    CINEMA_SUR_L_VOL = 7,
    CINEMA_SUR_L_MUTE = 8,
    CINEMA_SUR_R_VOL = 9,
    CINEMA_SUR_R_MUTE = 10,
    CINEMA_CENTER_VOL = 11,
    CINEMA_CENTER_MUTE = 12,
    CINEMA_SUB_VOL = 13,
    CINEMA_SUB_MUTE = 14
};

// ---- reply parser states (ProtocolMessage::state) ---------------------------
enum : int {
    RX_IDLE = 0,      // waits for 0x44 (2 behaves the same)
    RX_RESET = 1,     // any byte returns to RX_IDLE
    RX_START2 = 3,    // 0x55
    RX_START3 = 4,    // 0x66
    RX_FIXED1 = 5,    // 0x02
    RX_FIXED2 = 6,    // 0x01
    RX_CMD = 7,       // reply command byte
    RX_LEN = 8,       // length byte
    RX_DATA = 9,      // data bytes
    RX_CHECKSUM = 10, // checksum byte
    RX_END1 = 11,     // 0x11
    RX_END2 = 12,     // 0x22
    RX_END3 = 13,     // 0x33
    RX_COMPLETE = 14  // reply complete; no further byte is fed
};

// One request/reply exchange. Allocate with `new` (value-initialised, so all
// zero); the engine deletes a message it refuses, the listener deletes a
// finished one.
struct ProtocolMessage {
    uint8_t cmd = 0;          // command byte of the request
    uint8_t unitNo = 0;       // unit number; not transmitted
    uint8_t len = 0;          // payload bytes sent from data
    uint8_t data[256] = {};   // payload
    int32_t checksum = 0;     // running checksum (writing and parsing)
    uint8_t replyCmd = 0;     // command byte found in the last reply header
    uint8_t attempts = 0;     // how many times the frame may be written
    uint8_t replyCount = 0;   // payload index while writing; data bytes stored while parsing
    uint8_t replyLen = 0;     // reply data bytes expected (the wire LEN is not used)
    uint8_t reply[256] = {};  // reply data bytes
    int32_t state = RX_IDLE;  // parser state, RX_*
    int32_t timeoutMs = 0;    // reply time-out; sets the length of the poll
    uint8_t failed = 0;       // 0: complete valid reply received; 1 otherwise
    uint8_t queuedBySender = 0; // set by senders; not read
    ProtocolMessage* next = nullptr; // must be null; a chained message is not sent
};

// Request frame layout and writer.
struct RequestFrame {
    static constexpr unsigned char kStart[3] = {0x11, 0x22, 0x33};
    static constexpr unsigned char kFixed[2] = {0x02, 0x01};
    static constexpr unsigned char kEnd[3] = {0x44, 0x55, 0x66};
    static constexpr int kOverhead = 11;                 // frame size without payload
    static constexpr int kMaxSize = kOverhead + 255;
    static constexpr int size(int payloadLen) { return kOverhead + payloadLen; }

    // Writes the frame of `m` byte by byte through `put(unsigned char) -> bool`,
    // updating m.checksum, m.replyCount and m.state on the way. Stops at the
    // first byte `put` refuses and returns false; true when all were written.
    template <typename Put>
    static bool write(ProtocolMessage& m, Put&& put);

    // The whole frame of `m` into `out` (at least size(m.len) bytes); returns
    // the number of bytes. Updates the message as write() does.
    static int encode(ProtocolMessage& m, unsigned char* out);
};

// Reply frame layout; encode() builds a reply as the unit sends it (used by
// the unit emulator and tests).
struct ReplyFrame {
    static constexpr unsigned char kStart[3] = {0x44, 0x55, 0x66};
    static constexpr unsigned char kFixed[2] = {0x02, 0x01};
    static constexpr unsigned char kEnd[3] = {0x11, 0x22, 0x33};
    static constexpr int kOverhead = 11;
    static constexpr int kMaxSize = kOverhead + 255;
    static constexpr int size(int dataLen) { return kOverhead + dataLen; }

    // Writes the reply frame [cmd, len, data] into `out` (size(len) bytes)
    // and returns its size. `data` may be null when len is 0.
    static int encode(unsigned char cmd, const unsigned char* data, int len, unsigned char* out);
};

// (1 + cmd + len + sum of the payload) mod 128; the same for both directions.
unsigned char frameChecksum(unsigned char cmd, const unsigned char* payload, int len);

// Advances the reply parser of `m` by one received byte. Never fails: a wrong
// byte is skipped and the expected one awaited. A frame whose command byte is
// not m->cmd answers another request: the parser drops it and waits for the
// next start marker. After RX_COMPLETE the next byte returns the parser to
// RX_IDLE.
void feedReplyByte(ProtocolMessage* m, unsigned char b);

// ---- inline template ----------------------------------------------------------
template <typename Put>
bool RequestFrame::write(ProtocolMessage& m, Put&& put)
{
    m.checksum = 0;
    for (unsigned char b : kStart)
        if (!put(b))
            return false;
    for (unsigned char b : kFixed)
        if (!put(b))
            return false;
    m.checksum = 1; // the fixed 0x01 counts as 1
    m.state = RX_IDLE;
    if (!put(m.cmd))
        return false;
    m.checksum += m.cmd;
    if (!put(m.len))
        return false;
    m.checksum += m.len;
    for (m.replyCount = 0; m.replyCount < m.len; ++m.replyCount) {
        const unsigned char b = m.data[m.replyCount];
        if (!put(b))
            return false;
        m.checksum += b;
    }
    m.checksum &= 0x7F;
    if (!put(static_cast<unsigned char>(m.checksum & 0xFF)))
        return false;
    for (unsigned char b : kEnd)
        if (!put(b))
            return false;
    return true;
}
