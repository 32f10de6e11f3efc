#include "pages/system/dialogsec.h"
#include "ui_dialogsec.h"

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/topdevice.h"
#include "pages/language.h"
#include "pages/filedialog.h"
#include "pages/fileio.h"
#include "pages/messagebox.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>

#include <algorithm>

namespace {

// Mouse input is held off around the queuing of the parts.
constexpr int kUploadWaitMs = 50;
// Each part may take two attempts of 200 ms on the link; after that and a
// margin for the replies to come through, a missing acknowledgement will not
// come any more.
constexpr int kAckDeadlineMs = Logo::kParts * 2 * 200 + 1000;

// Whether the image library refuses a picture of `size` for the memory it
// takes: more than its allocation limit at 32 bits a pixel (decoders may
// widen a gray or paletted picture to that).
bool exceedsAllocationLimit(const QSize& size)
{
    const int limitMb = QImageReader::allocationLimit();
    if (!size.isValid() || limitMb <= 0)
        return false;
    return qint64(size.width()) * size.height() * 4 > qint64(limitMb) * 1024 * 1024;
}

} // namespace

Dialogsec::Dialogsec(QWidget* parent)
    : CPageDialog(parent)
    , ui(std::make_unique<Ui::Dialogsec>())
    , m_ackDeadline(this)
{
    ui->setupUi(this);
    // Until a picture is read there is nothing to upload but a blank logo.
    ui->btnOkk->setEnabled(false);
    m_ackDeadline.setObjectName(QStringLiteral("ackDeadline"));
    m_ackDeadline.setSingleShot(true);
    m_ackDeadline.setInterval(kAckDeadlineMs);
    connect(&m_ackDeadline, &QTimer::timeout, this, &Dialogsec::reportMissingParts);
}

Dialogsec::~Dialogsec() = default;

void Dialogsec::on_btnfileopen_clicked()
{
    const QString filter = Language::chinese() ? tr("打开图形文件 (*.bmp *.jpg *.png *.JPEG)")
                                               : tr("single program File (*.bmp *.jpg *.png *.JPEG)");
    const QString fileName = getOpenFileName(this, QString(), QString(), filter);
    if (fileName.isEmpty())
        return;

    QFile file(fileName);
    QString reason;
    if (!openRegularFile(file, &reason)) {
        showWarning(this, tr("Read File"), tr("Cannot read file %1: %2.").arg(fileName, reason));
        return;
    }
    QImageReader reader(&file);
    // Taken from the header before the read: a failed read may forget it.
    const QSize size = reader.size();
    QImage picture;
    if (!reader.read(&picture)) {
        // The last picture stays, with its bitmap.
        const QString why = exceedsAllocationLimit(size)
            ? tr("the picture is too large (%1 x %2)").arg(size.width()).arg(size.height())
            : tr("not a picture");
        showWarning(this, tr("Read File"), tr("Cannot read file %1: %2.").arg(fileName, why));
        return;
    }
    m_bitmap = Logo::pack(picture);
    ui->label_6->setPixmap(QPixmap::fromImage(picture));
    ui->btnOkk->setEnabled(true);
}

void Dialogsec::on_btnOkk_clicked()
{
    IDEVICE* device = g_pTop->device;
    m_ackDeadline.stop();
    m_ackFlags.fill(0);
    device->setUiBusy(100);
    delayMs(kUploadWaitMs);
    if (isClosing()) {
        device->setUiBusy(0);
        return;
    }
    m_uploadMark = kUploading;
    for (int part = 0; part < Logo::kParts; ++part)
        device->sendLogoPart(part, Logo::part(m_bitmap, part));
    delayMs(kUploadWaitMs);
    device->setUiBusy(0);
    // The acknowledgements may all have come in during the wait.
    if (uploading() && !isClosing())
        m_ackDeadline.start();
}

void Dialogsec::on_btnCancell_clicked()
{
    reject();
}

bool Dialogsec::allAcknowledged() const
{
    return std::all_of(m_ackFlags.begin(), m_ackFlags.begin() + Logo::kParts,
                       [](quint8 flag) { return flag == kAcked; });
}

void Dialogsec::onRefresh(int cmd, int arg1, int)
{
    if (cmd != REFRESH_LOGO_PART_ACK)
        return;
    if (arg1 >= 0 && arg1 < int(m_ackFlags.size()))
        m_ackFlags[size_t(arg1)] = kAcked;
    if (!allAcknowledged())
        return;
    m_ackFlags.fill(0);
    m_ackDeadline.stop();
    if (uploading())
        showInformation(this, QStringLiteral("LOGO"), tr("操作成功!          "));
    m_uploadMark = 0;
}

void Dialogsec::reportMissingParts()
{
    if (!uploading())
        return;
    QStringList missing;
    for (int part = 0; part < Logo::kParts; ++part)
        if (m_ackFlags[size_t(part)] != kAcked)
            missing << QString::number(part);
    m_uploadMark = 0;
    const QString parts = missing.join(QStringLiteral(", "));
    showWarning(this, QStringLiteral("LOGO"),
                Language::chinese()
                    ? tr("LOGO上传未完成: 设备没有确认第 %1 部分 (共 0 至 8 部分).\n请再按\"修改\"重试.").arg(parts)
                    : tr("The logo upload did not finish: the unit did not acknowledge part %1 (of parts 0 to 8).\n"
                         "Press \"修改\" to try again.")
                          .arg(parts));
}
