/*
 * Runs the tool bar along the top. The bar builds its buttons from the generated form, hands its
 * status line to the device and to the searcher as their status sink, and serves as the
 * IConnectHost that the CConnectFlow created last drives. The flow and the device-setup press
 * share two values: pressStarted marks programInfoState as due and clears imageBad; a refresh sets
 * imageBad to 100; the first online device-setup press then reads the program information. Each
 * tick, timeOut tracks the language and the lock state.
 */
#include "shell/formtoolbutton.h"
#include "ui_formtoolbutton.h"

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"
#include "pages/system/formdevicesetup.h"
#include "pages/system/formsystemsetup.h"
#include "programs/formprog.h"
#include "shell/dialogabout.h"
#include "shell/globals.h"
#include "shell/widgetstatus.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProgressDialog>
#include <QUrl>

namespace {

QString connectStyle(const char *family)
{
    // Three rules for #btnConnect (normal, hover, pressed) use images numbered 1 to 3; family
    // "online" gives btn_online_1.png normally, _2 on hover and _3 when pressed.
    const QString image = QStringLiteral(":/z9/Z9/btn_") + QLatin1String(family) + QStringLiteral("_");
    QString style;
    const char *states[] = {"", ":hover", ":pressed"};
    for (int i = 0; i < 3; ++i) {
        style += QStringLiteral("#btnConnect") + QLatin1String(states[i]) + QStringLiteral("{background-image: url(")
            + image + QString::number(i + 1)
            + QStringLiteral(".png);border:none;color: rgb(0, 0, 0);}\n");
    }
    return style;
}

// Null while the top facade is missing, so every caller checks it.
IDEVICE *model() { return g_pTop ? g_pTop->device : nullptr; }

} // namespace

FormToolButton::FormToolButton(QWidget *parent)
    : CPage(parent)
    , ui(new Ui::FormToolButton)
{
    ui->setupUi(this);

    IDEVICE *dev = model();
    // The status widget exists only after setupUi, so the sinks are handed out here.
    ICommStatus *sink = ui->widget;
    if (dev)
        dev->setCommStatus(sink);
    if (g_pTop && g_pTop->searcher)
        g_pTop->searcher->setStatusSink(sink);

    // The button images carry the labels, so the generated texts are cleared.
    imageBad = 0;
    ui->btnFile->setText(QString());
    ui->btnabout->setText(QString());
    ui->btnConnect->setText(QString());
    ui->btnDevice->setText(QString());
    ui->btnsystemsetup->setText(QString());
    ui->btnlanguage->setText(QString());
    programInfoState = 0;
    // Matches the setLanguage(1) below, so the first tick restyles only if the device reports
    // another language.
    languageCache = 1;

    if (dev)
        dev->setLanguage(1);
    restyleConnectButton(0);

    // Created last because the flow calls back into the host methods, which use ui.
    m_flow = new CConnectFlow(this, this);
}

FormToolButton::~FormToolButton()
{
    // The link threads keep plain pointers to the status line: withdraw it,
    // then let any exchange that may still hold it run out before the
    // widgets go.
    if (g_pTop)
        g_pTop->quiesceLink(5000, false);
    delete ui;
}

CWidgetStatus *FormToolButton::statusLine() const { return ui->widget; }

QPushButton *FormToolButton::connectButton() const { return ui->btnConnect; }

void FormToolButton::restyleConnectButton(int connected)
{
    // A non-zero value picks the "offline" image family, zero the "online" one.
    ui->btnConnect->setStyleSheet(connectStyle(connected ? "offline" : "online"));
}

void FormToolButton::setConnectEnabled(bool enabled) { ui->btnConnect->setEnabled(enabled); }

void FormToolButton::showConnected(bool connected) { restyleConnectButton(connected ? 1 : 0); }

void FormToolButton::pressStarted()
{
    imageBad = 0;
    programInfoState = kProgramInfoDue;
}

// The only value set is 100 from onRefresh, which passes the 50 threshold.
bool FormToolButton::imageDamaged() const { return imageBad >= kImageBadFrom; }

QWidget *FormToolButton::messageParent() { return this; }

void FormToolButton::timeOut()
{
    IDEVICE *dev = model();
    if (!dev)
        return;
    const quint8 lang = dev->getLanguage();
    if (lang != languageCache) {
        languageCache = lang;
        // The style follows whether the device currently reports being online (isOnline() == 1).
        restyleConnectButton(dev->isOnline() == 1);
    }
    const StatusRecord status = dev->getStatusRecord();
    if (status.lockFlags != 0) // either lock flag byte
        ui->btnlock->setText(languageCache ? tr("解锁") : tr("Unlock"));
    else
        ui->btnlock->setText(languageCache ? tr("加锁") : tr("lock"));
}

// Does nothing; the parameterless overload below runs the connect flow.
void FormToolButton::on_btnConnect_clicked(bool) {}

void FormToolButton::on_btnlanguage_clicked()
{
    DialogAbout dialog(this);
    IDEVICE *dev = model();
    // Without a device the dialog gets language 1, the same default as languageCache.
    dialog.setLanguageTexts(dev ? dev->getLanguage() : 1);
    dialog.exec();
}

void FormToolButton::on_btnConnect_clicked()
{
    m_flow->run();
}

void FormToolButton::on_btnsystemsetup_clicked()
{
    // The page index goes in the first argument: 0 file, 1 device setup, 2 system setup.
    if (IDEVICE *dev = model())
        dev->broadcastRefresh(REFRESH_SHOW_PAGE, 2, 0);
}

void FormToolButton::on_btnabout_clicked()
{
    // The help file is looked for beside the executable and opened with the desktop's handler; the
    // result is not checked.
    const QString path =
        QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/Vocalmix4ch.chm")).absoluteFilePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FormToolButton::on_btnlock_clicked()
{
    // The lock button only hides these three pages; its text is set by timeOut.
    if (g_pFormDeviceSetup)
        g_pFormDeviceSetup->hide();
    if (g_pFormProg)
        g_pFormProg->hide();
    if (g_pFormSystemSetup)
        g_pFormSystemSetup->hide();
}

void FormToolButton::on_btnDevice_clicked()
{
    IDEVICE *dev = model();
    // Disabled for the whole handler, so a second press cannot start while the read below waits.
    ui->btnDevice->setEnabled(false);
    if (dev)
        dev->broadcastRefresh(REFRESH_SHOW_PAGE, 1, 0);

    if (dev && programInfoState == kProgramInfoDue && dev->isOnline() > 0) {
        const bool zh = dev->getLanguage() != 0;
        QProgressDialog progress;
        setUpOnlineProgress(progress, zh);
        // The loop waits with events running: no other press may act inside it.
        dev->setUiBusy(CConnectFlow::kBusy);

        // The replies are taken in by the program page as they come; the
        // requests are simply paced, not matched with their answers.
        for (int program = 1; program <= 45 && !isClosing(); ++program) {
            g_pTop->expectReply(CTOPVORX::ReplyProgramInfo);
            dev->requestUnitProgramInfo(program);
            delayMs(50);
            // Programs 1 to 45 move the bar from 16 to 60; it jumps to 100 when the loop ends,
            // even when closing stops it early.
            progress.setValue(program + 15);
        }
        progress.setValue(100);
        dev->setUiBusy(0);
    }

    // Marked done even offline or without a device, so later presses only show the page.
    programInfoState = kProgramInfoDone;
    ui->btnDevice->setEnabled(true);
}

void FormToolButton::on_btnFile_clicked()
{
    if (IDEVICE *dev = model())
        dev->broadcastRefresh(REFRESH_SHOW_PAGE, 0, 0);
}

void FormToolButton::onRefresh(int cmd, int, int)
{
    // Every other refresh command is ignored here.
    if (cmd == REFRESH_PROGRAM_IMAGE_BAD)
        imageBad = 100;
}

void FormToolButton::onTimeOut() { timeOut(); }
