/*
 * Lays out a fixed-height command panel by hand. It then lets connectSlotsByName bind each
 * on_<objectName>_clicked slot to the button with that object name, and connects the three menu
 * actions explicitly. A click writes one value into the device model reached through g_pTop
 * (online state, input link or output-select flag), opens a modal dialog, or hands a chosen
 * program file to the model. onRefresh re-reads the model, so checked and enabled states after a
 * click reflect the model and not the click. buildForm must run before any wiring, because both
 * the menus and the slot binding need the buttons to exist.
 */
#include "shell/widgetbuttons.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include <memory>

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/topdevice.h"
#include "pages/output/dialogchcopy.h"
#include "pages/system/dialoglock.h"
#include "programs/dialogprog.h"
#include "shell/dialogabout.h"
#include "shell/dialogcommtest.h"
#include "shell/dialogmessage.h"
#include "pages/filedialog.h"
#include "shell/widgetstatus.h"

namespace {

// Reads the facade's device pointer at every call rather than keeping a copy.
IDEVICE* model() { return g_pTop->device; }

// Builds the dialog with the bar as its parent, runs it modally and
// destroys it when it closes.
template<class Dialog>
void runDialog(QWidget* parent)
{
    Dialog dialog(parent);
    dialog.exec();
}

// connectSlotsByName matches on the object name, so renaming a button quietly unbinds its
// on_<name>_clicked slot. The parent takes ownership of the button.
QPushButton* makeButton(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    return b;
}

// The image buttons: icon 16 x 16, minimum size policy.
void imageButton(QPushButton* b)
{
    b->setIconSize(QSize(16, 16));
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

} // namespace

CWidgetButtons::CWidgetButtons(QWidget* parent)
    : CPage(parent)
{
    // Must come first: the menu wiring below dereferences btnFile and btnDevice, and
    // connectSlotsByName at the end only finds children that already exist.
    buildForm();

    m_fileMenu = new QMenu;
    m_deviceMenu = new QMenu;
    // The actions are owned by this page and the menus only list them, so deleting the menus in
    // the destructor leaves the actions alive until the page goes.
    m_actOpen = new QAction(tr("Open"), this);
    m_actSave = new QAction(tr("Save"), this);
    m_actSearch = new QAction(tr("Search"), this);
    m_fileMenu->addAction(m_actOpen);
    m_fileMenu->addAction(m_actSave);
    m_deviceMenu->addAction(m_actSearch);
    btnFile->setMenu(m_fileMenu);
    btnDevice->setMenu(m_deviceMenu);
    // The actions are not named children with matching slots, so these three need explicit
    // connections.
    connect(m_actOpen, &QAction::triggered, this, &CWidgetButtons::openFile);
    connect(m_actSave, &QAction::triggered, this, &CWidgetButtons::saveFile);
    connect(m_actSearch, &QAction::triggered, this, &CWidgetButtons::searchDevice);
    // Binds every on_..._clicked slot by object name. btnHelp, btnComm, btnDeviceSetup, btnProg_2,
    // btnSystemLock and btnAbout keep no pointer and are reached only this way.
    QMetaObject::connectSlotsByName(this);
}

// The menus have no parent widget.
CWidgetButtons::~CWidgetButtons()
{
    delete m_fileMenu;
    delete m_deviceMenu;
}

void CWidgetButtons::buildForm()
{
    setWindowTitle(QStringLiteral("Form"));
    resize(700, 320);
    // The height is pinned at 320 while the width may shrink to 0. CWidgetDevice replaces these
    // limits after construction.
    setMinimumSize(0, 320);
    setMaximumSize(700, 320);

    // Checkable, so the click passes its new state to on_btnConnect_clicked, but onRefresh
    // overwrites that state from the model.
    btnConnect = makeButton(this, "btnConnect", QRect(30, 10, 28, 28), QString());
    btnConnect->setCheckable(true);
    imageButton(btnConnect);
    btnLock = makeButton(this, "btnLock", QRect(390, 260, 52, 28), QStringLiteral("LOCK"));
    imageButton(btnLock);
    btnProg = makeButton(this, "btnProg", QRect(470, 280, 52, 28), QStringLiteral("PROG"));
    imageButton(btnProg);
    btnChCopy = makeButton(this, "btnChCopy", QRect(540, 250, 52, 28), QStringLiteral("CH COPY"));
    imageButton(btnChCopy);
    btnFile = makeButton(this, "btnFile", QRect(120, 12, 60, 23), QStringLiteral("File"));
    btnFile->setFlat(true);
    btnDevice = makeButton(this, "btnDevice", QRect(180, 12, 60, 23), QStringLiteral("Device"));
    btnDevice->setFlat(true);
    makeButton(this, "btnHelp", QRect(240, 12, 60, 23), QStringLiteral("Help"))->setFlat(true);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    strip->setGeometry(20, 260, 195, 25);
    auto* row = new QHBoxLayout(strip);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    // Builds btnOut1 to btnOut6 in one row. For k = 0 the name is "btnOut1" and the text is "1",
    // and that name is what lets on_btnOut1_clicked bind.
    for (int k = 0; k < 6; ++k) {
        const QByteArray name = "btnOut" + QByteArray::number(k + 1);
        btnOut[k] = makeButton(strip, name.constData(), QRect(), QString::number(k + 1));
        btnOut[k]->setCheckable(true);
        btnOut[k]->setMinimumSize(28, 0);
        btnOut[k]->setMaximumSize(50, 40);
        imageButton(btnOut[k]);
        row->addWidget(btnOut[k]);
    }
    // Only a start state: the first onRefresh checks the button matching the model's current
    // channel.
    btnOut[0]->setChecked(true);

    btnInLink = makeButton(this, "btnInLink", QRect(550, 70, 16, 16), QString());
    btnInLink->setCheckable(true);
    // Its own status line is never a sink of the link: it keeps its offline text.
    widgetStatus = new CWidgetStatus(this);
    widgetStatus->setObjectName(QStringLiteral("widgetStatus"));
    widgetStatus->setGeometry(310, 20, 251, 16);
    makeButton(this, "btnComm", QRect(300, 240, 75, 23), QStringLiteral("通讯测试"));
    makeButton(this, "btnDeviceSetup", QRect(330, 290, 91, 23), QStringLiteral("Device Setup"));
    makeButton(this, "btnProg_2", QRect(200, 280, 41, 23), QStringLiteral("Prog"));
    makeButton(this, "btnSystemLock", QRect(240, 280, 41, 23), QStringLiteral("Lock"));
    makeButton(this, "btnAbout", QRect(280, 280, 41, 23), QStringLiteral("About"));
}

// The arguments are ignored and every state is recomputed. blocked needs edit blocking with no
// override, and locked is blocked or a nonzero lock state. With lock state 1 and no blocking, LOCK
// stays enabled while PROG, CH COPY, the input link and Open/Save are disabled; with blocking,
// LOCK is disabled too.
void CWidgetButtons::onRefresh(int, int, int)
{
    IDEVICE* dev = model();
    const int ch = dev->getCurrentChannel();
    const bool blocked = dev->isEditBlocked() > 0 && dev->getEditOverride() == 0;
    const bool locked = dev->getLockState() != 0 || blocked;
    btnInLink->setEnabled(!blocked);
    btnLock->setEnabled(!blocked);
    btnProg->setEnabled(!locked);
    btnChCopy->setEnabled(!locked);
    // This second call decides the input-link button's enabled state, so it follows locked and not
    // only blocked.
    btnInLink->setEnabled(!locked);
    m_actOpen->setEnabled(!locked);
    m_actSave->setEnabled(!locked);
    btnConnect->setChecked(dev->isOnline() > 0);
    // Exactly the button whose index equals the channel is checked. A channel outside 0..5 leaves
    // all six unchecked.
    for (int k = 0; k < 6; ++k)
        btnOut[k]->setChecked(ch == k);
    // The check is only ever set here. A zero input link leaves the button as the user last
    // toggled it.
    if (dev->getInputLink() > 0)
        btnInLink->setChecked(true);
    // Searching is offered only while offline.
    m_actSearch->setEnabled(dev->isOnline() == 0);
}

void CWidgetButtons::on_btnConnect_clicked(bool checked)
{
    // A missing searcher counts as no port, the same as a search that found none.
    const int port = g_pTop->searcher ? g_pTop->searcher->currentPort() : 0;
    if (port == 0) {
        // Undoes the toggle the click already made by restoring the check from the model before
        // showing the message.
        btnConnect->setChecked(model()->isOnline() > 0);
        CDialogMessage::run(this, CDialogMessage::noDeviceText());
        return;
    }
    {
        // The block limits what lockPort returns to the port change and the open; setOnline runs
        // after the block ends.
        auto lock = g_pTop->lockPort();
        g_pTop->serialPort->setPort(port);
        g_pTop->serialPort->open();
    }
    // The port is opened on both check and uncheck; only the online value passed to the model
    // differs.
    model()->setOnline(checked ? 1 : 0);
}

void CWidgetButtons::on_btnLock_clicked() { runDialog<CDialogLock>(this); }

void CWidgetButtons::on_btnProg_clicked()
{
    // The communication test dialog opens only after the program manager closes, because each exec
    // blocks.
    runDialog<CDialogProg>(this);
    runDialog<DialogComm>(this);
}

void CWidgetButtons::on_btnChCopy_clicked() { runDialog<CDialogChCopy>(this); }

// The check state goes straight to the model. onRefresh later rechecks the button if the model
// reports a nonzero link.
void CWidgetButtons::on_btnInLink_clicked(bool checked) { model()->setInputLink(checked ? 1 : 0); }

// A channel button only asks for the selection; the checked button follows
// the model's current channel at the next refresh.
void CWidgetButtons::selectOutput() { model()->setOutSelectFlag(1); }
void CWidgetButtons::on_btnOut1_clicked(bool) { selectOutput(); }
void CWidgetButtons::on_btnOut2_clicked(bool) { selectOutput(); }
void CWidgetButtons::on_btnOut3_clicked(bool) { selectOutput(); }
void CWidgetButtons::on_btnOut4_clicked(bool) { selectOutput(); }
void CWidgetButtons::on_btnOut5_clicked(bool) { selectOutput(); }
void CWidgetButtons::on_btnOut6_clicked(bool) { selectOutput(); }

void CWidgetButtons::on_btnHelp_clicked()
{
    // Looks for UserManual.chm next to the executable and leaves opening it to the desktop's
    // handler for that file type.
    const QString path =
        QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/UserManual.chm")).absoluteFilePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CWidgetButtons::on_btnComm_clicked() { runDialog<DialogComm>(this); }
// These three buttons are bound, but their slots do nothing.
void CWidgetButtons::on_btnDeviceSetup_clicked() {}
void CWidgetButtons::on_btnProg_2_clicked() {}
void CWidgetButtons::on_btnSystemLock_clicked() {}
void CWidgetButtons::on_btnAbout_clicked() { runDialog<DialogAbout>(this); }

void CWidgetButtons::openFile()
{
    // An empty name means the dialog was cancelled, so the model is not touched.
    const QString name = getOpenFileName(this, tr("Open Program File"), QString(), tr("Program File (*.pro)"));
    if (name.isEmpty())
        return;
    // The file is opened with mode 0 before readProgramFromFile reads it; saveFile pairs mode 1
    // with writeProgramToFile.
    model()->openProgramFile(name, 0);
    model()->readProgramFromFile(0);
}

void CWidgetButtons::saveFile()
{
    const QString name = getSaveFileName(this, tr("Save Program File"), QString(), tr("Program File (*.pro)"));
    if (name.isEmpty())
        return;
    model()->openProgramFile(name, 1);
    model()->writeProgramToFile(0);
}

// onRefresh enables this only while the device is offline.
void CWidgetButtons::searchDevice() { startDeviceSearch(); }
