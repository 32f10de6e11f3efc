#include "programs/formprog.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "programs/programimage.h"

static_assert(ProgramImage::kSize == PROGRAM_IMAGE_SIZE, "program image size");
static_assert(ProgramImage::kPartSize == PROGRAM_PART_SIZE, "program part size");

namespace {
constexpr int kMaxFetchProgram = 48;
constexpr int kFetchRounds = 100;
constexpr int kInfoBytes = 17;      // bytes 0..16 of a program information row
constexpr int kInfoInUse = 1;
constexpr int kInfoNameFirst = 2;
} // namespace

FormProg::FormProg(QWidget* parent)
    : CPage(parent)
    , m_parts(UNIT_PROGRAM_COUNT)
    , m_arrived(UNIT_PROGRAM_COUNT)
{
    for (auto& flags : m_arrived)
        flags.fill(false);

    // Opaque: the page is shown over the section pages.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "FormProg { background-color: rgb(12, 22, 38);"
        " border: 1px solid rgba(130, 165, 210, 130); border-radius: 4px; }"
        "QListWidget#programList { background-color: rgb(8, 16, 28); color: rgb(196, 210, 228);"
        " border: 1px solid rgba(130, 165, 210, 100); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(QStringLiteral("程式管理"), this);
    title->setObjectName(QStringLiteral("standInFace"));
    title->setAlignment(Qt::AlignHCenter);
    title->setStyleSheet(QStringLiteral("color: rgb(196, 210, 228); font-size: 13px;"));
    layout->addWidget(title);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("programList"));
    for (int prog = 1; prog < kInfoPrograms; ++prog)
        m_list->addItem(QStringLiteral("%1").arg(prog, 2, 10, QLatin1Char('0')));
    layout->addWidget(m_list);

    m_lockCover = new QWidget(this);
    m_lockCover->setObjectName(QStringLiteral("lockCover"));
    m_lockCover->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 120);"));
    m_lockCover->setAttribute(Qt::WA_StyledBackground);
    m_lockCover->hide();

}

bool FormProg::partArrived(int program, int part) const
{
    if (program < 0 || program >= UNIT_PROGRAM_COUNT || part < 0 || part >= PROGRAM_PART_COUNT)
        return false;
    return m_arrived[static_cast<size_t>(program)][static_cast<size_t>(part)];
}

bool FormProg::allPartsArrived(int program) const
{
    for (int part = 0; part < PROGRAM_PART_COUNT; ++part)
        if (!partArrived(program, part))
            return false;
    return true;
}

QString FormProg::programName(int program) const
{
    if (program < 0 || program >= kInfoPrograms)
        return QString();
    return m_names[static_cast<size_t>(program)];
}

bool FormProg::programInUse(int program) const
{
    if (program < 0 || program >= kInfoPrograms)
        return false;
    return m_inUse[static_cast<size_t>(program)];
}

bool FormProg::fetchProgram(int program)
{
    // Negative numbers would index outside the flags; treat them like the
    // out-of-range numbers above 48.
    if (program > kMaxFetchProgram || program < 0)
        program = 1;
    IDEVICE* device = g_pTop->device;
    device->setUiBusy(100);
    m_arrived[static_cast<size_t>(program)].fill(false);
    device->requestUnitProgram(program, 0);
    for (int round = 0; round < kFetchRounds; ++round) {
        delayMs(5);
        delayMs(50);
        if (allPartsArrived(program))
            break;
    }
    device->setUiBusy(0);
    return allPartsArrived(program);
}

void FormProg::takeProgramPart(int program, int part)
{
    // Both numbers come from the unit's reply.
    if (program < 0 || program >= UNIT_PROGRAM_COUNT || part < 0 || part >= PROGRAM_PART_COUNT)
        return;
    g_pTop->device->getProgramPart(static_cast<quint8>(program), static_cast<quint8>(part),
                                   m_parts[static_cast<size_t>(program)][static_cast<size_t>(part)]);
    m_arrived[static_cast<size_t>(program)][static_cast<size_t>(part)] = true;
    if (part == PROGRAM_PART_COUNT - 1 && program == 0)
        publishImage(program);
}

void FormProg::publishImage(int program)
{
    const auto& parts = m_parts[static_cast<size_t>(program)];
    for (int part = 0; part < PROGRAM_PART_COUNT; ++part)
        g_programImage.setPart(part, parts[static_cast<size_t>(part)].data());
    if (g_programImage.hasValidEndMarkers())
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_IMAGE, 0, 0);
    else
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_IMAGE_BAD,
                                         g_programImage.byte(ProgramImage::endMarker1),
                                         g_programImage.byte(ProgramImage::endMarker2));
}

void FormProg::takeProgramInfo(int program)
{
    g_pTop->noteReply(CTOPVORX::ReplyProgramInfo);
    if (program < 0 || program >= kInfoPrograms)
        return;
    QByteArray info;
    for (int i = 0; i < kInfoBytes; ++i)
        info.append(static_cast<char>(g_pTop->device->getProgramInfoByte(program, i)));
    m_inUse[static_cast<size_t>(program)] = info.at(kInfoInUse) != 0;
    QByteArray raw = info.mid(kInfoNameFirst);
    const int nul = raw.indexOf('\0');
    if (nul >= 0)
        raw.truncate(nul);
    const QString name = QString::fromLocal8Bit(raw).trimmed();
    m_names[static_cast<size_t>(program)] = name;
    if (program >= 1 && program <= m_list->count())
        m_list->item(program - 1)->setText(
            QStringLiteral("%1  %2").arg(program, 2, 10, QLatin1Char('0')).arg(name));
}

void FormProg::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case REFRESH_STATUS: {
        const StatusRecord status = g_pTop->device->getStatusRecord();
        m_lockCover->setGeometry(rect());
        m_lockCover->setVisible((status.lockFlags & LOCK_PROGRAM) != 0);
        m_lockCover->raise();
        break;
    }
    case REFRESH_PROGRAM_WRITTEN:
        ++m_writtenParts;
        break;
    case REFRESH_PROGRAM_PART:
        takeProgramPart(arg1, arg2);
        break;
    case REFRESH_PROGRAM_INFO:
        takeProgramInfo(arg1);
        break;
    default:
        break;
    }
}
