#include "device/protocolmessage.h"

int RequestFrame::encode(ProtocolMessage& m, unsigned char* out)
{
    int n = 0;
    write(m, [&](unsigned char b) {
        out[n++] = b;
        return true;
    });
    return n;
}

int ReplyFrame::encode(unsigned char cmd, const unsigned char* data, int len, unsigned char* out)
{
    if (len < 0)
        len = 0;
    if (len > 255)
        len = 255;
    int n = 0;
    for (unsigned char b : kStart)
        out[n++] = b;
    for (unsigned char b : kFixed)
        out[n++] = b;
    out[n++] = cmd;
    out[n++] = static_cast<unsigned char>(len);
    for (int i = 0; i < len; ++i)
        out[n++] = data[i];
    out[n++] = frameChecksum(cmd, data, len);
    for (unsigned char b : kEnd)
        out[n++] = b;
    return n;
}

unsigned char frameChecksum(unsigned char cmd, const unsigned char* payload, int len)
{
    unsigned int sum = 1u + cmd + static_cast<unsigned int>(len & 0xFF);
    for (int i = 0; i < len; ++i)
        sum += payload[i];
    return static_cast<unsigned char>(sum & 0x7F);
}

void feedReplyByte(ProtocolMessage* m, unsigned char b)
{
    if (!m)
        return;
    switch (m->state) {
    case RX_IDLE:
    case 2:
        if (b == 0x44) {
            m->replyCount = 0;
            m->checksum = 0;
            m->state = RX_START2;
        }
        break;
    case RX_START2: // a wrong byte is skipped; no fall back to RX_IDLE
        if (b == 0x55) {
            m->replyCount = 0;
            m->checksum = 0;
            m->state = RX_START3;
        }
        break;
    case RX_START3:
        if (b == 0x66) {
            m->replyCount = 0;
            m->checksum = 0;
            m->state = RX_FIXED1;
        }
        break;
    case RX_FIXED1:
        if (b == 0x02)
            m->state = RX_FIXED2;
        break;
    case RX_FIXED2:
        if (b == 0x01) {
            m->checksum += 1;
            m->state = RX_CMD;
        }
        break;
    case RX_CMD:
        m->replyCmd = b;
        if (b != m->cmd) {
            // The reply to an earlier request that came after its poll ended:
            // skip it and look for the next frame, which this byte may start.
            m->state = RX_IDLE;
            feedReplyByte(m, b);
            break;
        }
        m->checksum += b;
        m->state = RX_LEN;
        break;
    case RX_LEN:
        // The wire length only enters the checksum; the request's replyLen
        // decides how many data bytes are taken.
        m->checksum += b;
        m->replyCount = 0;
        m->state = b != 0 ? RX_DATA : RX_CHECKSUM;
        break;
    case RX_DATA:
        m->checksum += b;
        m->reply[m->replyCount] = b; // replyCount is 8 bits: always inside reply[256]
        ++m->replyCount;
        if (m->replyCount >= m->replyLen)
            m->state = RX_CHECKSUM;
        break;
    case RX_CHECKSUM:
        m->checksum &= 0x7F;
        if (b == m->checksum)
            m->state = RX_END1;
        break;
    case RX_END1:
        if (b == 0x11)
            m->state = RX_END2;
        break;
    case RX_END2:
        if (b == 0x22)
            m->state = RX_END3;
        break;
    case RX_END3:
        if (b == 0x33)
            m->state = RX_COMPLETE;
        break;
    default: // RX_RESET, RX_COMPLETE and unknown values
        m->state = RX_IDLE;
        break;
    }
}
