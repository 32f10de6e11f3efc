/*
 * Test dialog that drives the unit through the top object g_pTop. Search starts the searcher.
 * Online opens the main serial port on the port the searcher found and turns the model's test
 * online state on, and Offline turns it off. The slider and the Gain button set the test gain.
 * Each slot does nothing when the top object or the model is absent, except Online, which first
 * needs a found port.
 */
#include "shell/dialogcommtest.h"

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/topdevice.h"
#include "shell/dialogmessage.h"

#include <QPushButton>
#include <QSlider>

namespace {

// Null when there is no top object, so every caller checks it before using the model.
IDEVICE *model() { return g_pTop ? g_pTop->device : nullptr; }

} // namespace

// Returns false without searching when the top object or its searcher is absent; otherwise it
// returns the searcher's own result.
bool startDeviceSearch()
{
    if (!g_pTop || !g_pTop->searcher)
        return false;
    return g_pTop->searcher->startSearch();
}

DialogComm::DialogComm(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
}

DialogComm::~DialogComm() = default;

void DialogComm::setupForm()
{
    setObjectName(QStringLiteral("DialogComm"));
    resize(400, 300);
    setWindowTitle(tr("Comm Test"));

    auto makeButton = [this](const char *name, int x, int y, const QString &text) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 75, 23);
        b->setText(text);
        return b;
    };
    BtnSearch = makeButton("BtnSearch", 80, 40, tr("Search"));
    BtnOnline = makeButton("BtnOnline", 80, 80, tr("Online"));
    BtnOffine = makeButton("BtnOffine", 80, 120, tr("Offline"));
    BtnGain = makeButton("BtnGain", 80, 160, tr("Gain"));
    BtnOk = makeButton("BtnOk", 240, 210, tr("OK"));

    horizontalSlider = new QSlider(Qt::Horizontal, this);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    horizontalSlider->setGeometry(180, 90, 160, 16);
    // Test gain runs from 0 to 72; the Gain button sets the fixed value 30 inside this range.
    horizontalSlider->setRange(0, 72);

    connect(BtnOk, &QPushButton::clicked, this, &QWidget::close);
    // Hooks up the on_<object>_<signal> slots below by the object names set above, so renaming a
    // widget unhooks its slot.
    QMetaObject::connectSlotsByName(this);
}

void DialogComm::on_horizontalSlider_valueChanged(int value)
{
    if (IDEVICE *dev = model())
        dev->setTestGain(value);
}

void DialogComm::on_BtnGain_clicked()
{
    if (IDEVICE *dev = model())
        dev->setTestGain(30);
}

void DialogComm::on_BtnOffine_clicked()
{
    if (IDEVICE *dev = model())
        dev->setTestOnline(0);
}

void DialogComm::on_BtnOnline_clicked()
{
    // Port 0 means the searcher is missing or has not found the unit, so the press stops with a
    // message.
    const int port = (g_pTop && g_pTop->searcher) ? g_pTop->searcher->currentPort() : 0;
    if (port == 0) {
        CDialogMessage::run(this, tr("NO device had been find.\nPlease Search device first."));
        return;
    }
    {
        // Setting the port and opening it both happen under the port lock, which is released at
        // the end of the block, before the model is told to go online.
        auto lock = g_pTop->lockPort();
        g_pTop->serialPort->setPort(port);
        g_pTop->serialPort->open();
    }
    if (IDEVICE *dev = model())
        dev->setTestOnline(1);
}

void DialogComm::on_BtnSearch_clicked()
{
    startDeviceSearch();
}
