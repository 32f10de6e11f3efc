// Reply handling of the remote device: runs on the main engine's worker
// thread for every finished message, writes the local model directly, shows
// the result text and broadcasts the refresh code of the commands that carry
// data.
//
// Log-on, log-off and the probe report through the link state and the
// connect flow. Every other exchange is a transfer, and the status line
// always tells its outcome: the sent text only for a reply the unit gave and
// the program could use, the failed text otherwise. So a failure is never
// shown as sent, and the next transfer that gets through replaces it.

#include "device/remotedevice.h"

#include "device/localdevice.h"
#include "device/protocolmessage.h"
#include "device/icommstatus.h"
#include "device/idispwidget.h"

#include <QString>

#include <algorithm>

namespace {

QString connectedText(bool zh) { return zh ? QStringLiteral("连机成功") : QStringLiteral("Connected"); }
QString linkBusyText(bool zh) { return zh ? QStringLiteral("连机中") : QStringLiteral("Connected"); }
QString disconnectedText(bool zh) { return zh ? QStringLiteral("离线") : QStringLiteral("Disconnect"); }
QString sentText(bool zh) { return zh ? QStringLiteral("发送成功") : QStringLiteral("Send is OK"); }
QString failedText(bool zh) { return zh ? QStringLiteral("发送失败") : QStringLiteral("Send failed"); }

bool isTransfer(quint8 cmd) { return cmd != CMD_PROBE && cmd != CMD_CONNECT && cmd != CMD_DISCONNECT; }

// Frees a finished message and every message linked behind it.
void releaseChain(ProtocolMessage *message)
{
    while (message) {
        ProtocolMessage *next = message->next;
        delete message;
        message = next;
    }
}

} // namespace

bool CRemoteDevice::chineseTexts() { return m_local->getLanguage() != 0; }

void CRemoteDevice::showText(const QString &text)
{
    if (ICommStatus *sink = m_status.load())
        sink->setStatusText(text);
}

// The sent text with a running row of one to six dots, so that repeated
// transfers are visibly distinct.
void CRemoteDevice::showDots()
{
    m_dots = m_dots < 5 ? quint8(m_dots + 1) : quint8(0);
    showText(sentText(chineseTexts()) + QString(m_dots + 1, QLatin1Char('.')));
}

void CRemoteDevice::reportRefused(quint8 cmd)
{
    if (isTransfer(cmd))
        showText(failedText(chineseTexts()));
}

void CRemoteDevice::onMessage(ProtocolMessage *message)
{
    if (!message)
        return;
    m_local->setRequestPending(0);

    const bool good = message->failed == 0;
    const quint8 *reply = message->reply;
    CLocalDevice *model = m_local;

    // A log-off takes the link offline whether or not the unit answered.
    if (!good && message->cmd != CMD_DISCONNECT) {
        if (isTransfer(message->cmd))
            showText(failedText(chineseTexts()));
        releaseChain(message);
        return;
    }

    switch (message->cmd) {
    case CMD_PROBE:
        showDots();
        break;
    case CMD_CONNECT:
        showText(connectedText(chineseTexts()));
        model->setOnline(1);
        for (int i = 0; i <= 6; ++i)
            model->setStatusValue(quint8(i), reply[i]);
        model->setStatusValue(60, reply[7]);
        model->broadcastRefresh(REFRESH_STATUS, 0, 0);
        break;
    case CMD_DISCONNECT:
        model->setOnline(0);
        showText(disconnectedText(chineseTexts()));
        break;
    case CMD_LOCK:
    case CMD_WRITE_20:
    case CMD_RECALL_PROGRAM:
        showText(linkBusyText(chineseTexts()));
        break;
    case CMD_LOGO_PART:
        model->broadcastRefresh(REFRESH_LOGO_PART_ACK, reply[0], 0);
        showDots();
        break;
    case CMD_READ_UNIT_STATE:
        for (int i = 0; i < UNIT_STATE_SIZE; ++i)
            model->setUnitStateByte(i, reply[i]);
        model->broadcastRefresh(REFRESH_UNIT_STATE, 0, 0);
        showDots();
        break;
    case CMD_READ_STATUS_EXT:
        model->setReplyReceived(100);
        for (int i = 20; i <= 58; ++i)
            model->setStatusValue(quint8(i), reply[i - 20]);
        model->broadcastRefresh(REFRESH_STATUS_EXT, 0, 0);
        showDots();
        break;
    case CMD_READ_DEVICE_SETUP:
        model->setReplyReceived(100);
        for (int i = 0; i < DEVICE_SETUP_WIRE_SIZE; ++i)
            model->loadDeviceSetupByte(quint8(i), reply[i]);
        model->broadcastRefresh(REFRESH_DEVICE_SETUP, 0, 0);
        showDots();
        break;
    case CMD_READ_IR_CODES: {
        showText(linkBusyText(chineseTexts()));
        model->setReplyReceived(100);
        IrCodeTable table;
        std::copy(reply, reply + IR_CODE_TABLE_SIZE, table.begin());
        model->setIrCodeTable(table);
        model->broadcastRefresh(REFRESH_IR_CODES, 0, 0);
        showDots();
        break;
    }
    case CMD_READ_RS232_CODES: {
        model->setReplyReceived(100);
        Rs232CodeTable table;
        std::copy(reply, reply + RS232_CODE_TABLE_SIZE, table.begin());
        model->setRs232CodeTable(table);
        model->broadcastRefresh(REFRESH_RS232_CODES, 0, 0);
        showDots();
        break;
    }
    case CMD_WRITE_PROGRAM_PART:
        model->broadcastRefresh(REFRESH_PROGRAM_WRITTEN, 0, 0);
        showDots();
        break;
    case CMD_READ_PROGRAM_PART: {
        // The reply names its own program and part; numbers outside the
        // model's store make the reply unusable.
        const int prog = reply[0];
        const int part = reply[1];
        if (prog < UNIT_PROGRAM_COUNT && part < PROGRAM_PART_COUNT) {
            for (int i = 0; i < PROGRAM_PART_SIZE; ++i)
                model->setProgramPartByte(quint8(prog), quint8(part), quint8(i), reply[2 + i]);
            model->broadcastRefresh(REFRESH_PROGRAM_PART, prog, part);
            showDots();
        } else {
            showText(failedText(chineseTexts()));
        }
        break;
    }
    case CMD_READ_PROGRAM_INFO:
        model->setReplyReceived(100);
        for (int i = 0; i <= 16; ++i)
            model->setProgramInfoByte(reply[0], i, reply[i]);
        model->broadcastRefresh(REFRESH_PROGRAM_INFO, reply[0], 0);
        showDots();
        break;
    default:
        // Writes, parameter groups, bands, stores and deletes: the reply
        // carries nothing but the acknowledgement.
        showDots();
        break;
    }
    releaseChain(message);
}
