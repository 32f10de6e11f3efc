/*
 * Builds the fixed 1014 x 700 central widget by hand. It holds a tool bar, channel tools, a curve
 * view, link indicators and a host page, widget_3, whose section and setup pages are placed
 * relative to it. The constructor registers the widget with the device as a display widget, and
 * the destructor unregisters it. refresh either toggles one setup page or records a section and
 * calls showPagesForMode, which repositions the section pages and shows at most one parameter
 * page. timeOut restyles the link indicators when the online state changes, and a five-key
 * sequence opens a dialog while online.
 */
#include "shell/widgetdevice.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStackedWidget>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/levels/form3vol.h"
#include "pages/levels/formcenterparams.h"
#include "pages/levels/formcentervol.h"
#include "pages/levels/formcinemavol.h"
#include "pages/levels/formmainvol.h"
#include "pages/levels/formmikevol.h"
#include "pages/levels/formsubparams.h"
#include "pages/levels/formsubvol.h"
#include "pages/levels/formsurroundparams.h"
#include "pages/levels/formsurroundvol.h"
#include "pages/music/formmainparams.h"
#include "pages/music/formmikeeffect.h"
#include "pages/music/formmikeparams.h"
#include "pages/output/widgetgraph.h"
#include "pages/output/widgetingain.h"
#include "pages/output/widgetoutchannel.h"
#include "pages/system/dialogsec.h"
#include "pages/system/formdevicesetup.h"
#include "pages/system/formsystemlocka.h"
#include "pages/system/formsystemsetup.h"
#include "programs/formprog.h"
#include "shell/formchtool.h"
#include "shell/formmike.h"
#include "shell/formtoolbutton.h"
#include "shell/widgetbuttons.h"

namespace {

// The hidden sequence that opens the VIP dialog while online.
constexpr int kVipSequence[] = {Qt::Key_V, Qt::Key_I, Qt::Key_P, Qt::Key_5, Qt::Key_8};
// Five, for V, I, P, 5, 8; keyPressEvent treats reaching this count as completion.
constexpr int kVipSequenceLength = int(sizeof(kVipSequence) / sizeof(kVipSequence[0]));

// All five volume pages share this rectangle, so at most one should show at a time;
// showPagesForMode hides all of them after placing them.
const QRect kVolumeGeometry(588, 522, 415, 178);
const QRect kCinemaVolGeometry(588, 185, 350, 330);
// Sizes for the section parameter pages, relative to widget_3. The 209-pixel side rectangle covers
// only the right strip of the 900-pixel area, from x 700 to 909.
const QRect kSectionPageGeometry(0, 0, 900, 370);
const QRect kSideParamsGeometry(700, 0, 209, 370);
// Applied to the setup pages by refresh on each show request.
const QRect kSetupPageGeometry(4, 0, 930, 370);

template <typename Page>
Page* makePage(QWidget* parent, const char* name, const QRect& geometry)
{
    // The parent takes ownership, so pages are deleted with it.
    auto* page = new Page(parent);
    page->setObjectName(QLatin1String(name));
    page->setGeometry(geometry);
    return page;
}

QWidget* makePlainWidget(QWidget* parent, const char* name, const QRect& geometry,
                         const QString& styleSheet)
{
    // Used for image-only widgets whose whole look comes from the style sheet.
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    w->setStyleSheet(styleSheet);
    // Pictures only: where one lies over a control, the click is the control's.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

void toggle(QWidget* page)
{
    // Flips the page's own hidden flag: a hidden page is shown, and any other page is hidden, even
    // one not visible only because its parent is hidden.
    page->setVisible(page->isHidden());
}

} // namespace

// Returning true consumes the event, so the listed user input never reaches the watched widget.
// Paint, resize, focus and all other events go to the base filter, which passes them on.
bool QUserEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

CWidgetDevice::CWidgetDevice(QWidget* parent)
    : QWidget(parent)
{
    // setupUi runs first so that every ui pointer refresh dereferences is set by the time the
    // widget is registered.
    setupUi();
    g_pTop->device->addDispWidget(this);
    // These signals reach slots that do nothing; refresh and timeOut do the work when they are
    // called directly.
    connect(this, &CWidgetDevice::notifyRefresh, this, &CWidgetDevice::onRefresh);
    connect(this, &CWidgetDevice::notifyTimeOut, this, &CWidgetDevice::onTimeOut);
    keySequenceState = 0;
    // -5 differs from every value timeOut compares against unless isOnline itself returns -5, so
    // the first tick paints the indicators.
    lastOnline = -5;
    sectionHint = 0;
    ui.widget_logo->hide();
    // Moved to its full backdrop size but kept hidden; each REFRESH_SECTION hides it again.
    ui.widget_backbmp1->setGeometry(9, 48, 577, 645);
    ui.widget_backbmp1->hide();
    // Starts in section 1, which shows formmainparams; currentSection is set to match.
    showPagesForMode(1);
    currentSection = 1;
}

CWidgetDevice::~CWidgetDevice()
{
    g_pTop->device->removeDispWidget(this);
}

void CWidgetDevice::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidgetDevice"));
    resize(1014, 700);
    setMinimumSize(1014, 700);
    setMaximumSize(1014, 700);
    setStyleSheet(QString());

    // Six pages in a 21 x 16 stack. setCurrentIndex(3) at the end shows widgetOut4, one of the
    // four plain placeholders.
    ui.stackedWidget = new QStackedWidget(this);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ui.stackedWidget->setGeometry(750, 90, 21, 16);
    ui.widgetOut1 = new CWidgetOutChannel();
    ui.widgetOut1->setObjectName(QStringLiteral("widgetOut1"));
    ui.stackedWidget->addWidget(ui.widgetOut1);
    ui.widgetOut2 = new CWidgetOutChannel();
    ui.widgetOut2->setObjectName(QStringLiteral("widgetOut2"));
    ui.stackedWidget->addWidget(ui.widgetOut2);
    // addWidget reparents each placeholder to the stack, which then owns it.
    QWidget** emptyPages[] = {&ui.widgetOut3, &ui.widgetOut4, &ui.widgetOut5, &ui.widgetOut6};
    const char* emptyNames[] = {"widgetOut3", "widgetOut4", "widgetOut5", "widgetOut6"};
    for (int i = 0; i < 4; ++i) {
        *emptyPages[i] = new QWidget();
        (*emptyPages[i])->setObjectName(QLatin1String(emptyNames[i]));
        ui.stackedWidget->addWidget(*emptyPages[i]);
    }

    ui.formtoolbutton = makePage<FormToolButton>(this, "formtoolbutton", QRect(180, 6, 855, 32));

    ui.formchtool = makePage<FormChTool>(this, "formchtool", QRect(920, 71, 94, 380));
    ui.widget_curve = makePage<CWidgetGraph>(this, "widget_curve", QRect(6, 465, 1010, 221));
    ui.widget_online = makePlainWidget(this, "widget_online", QRect(20, 0, 40, 41), QString());
    ui.widget_logo = makePlainWidget(
        this, "widget_logo", QRect(14, 4, 16, 31),
        QStringLiteral("background-image: url(:/buttons/images/but/vexloa.png);"));
    ui.widget_backbmp1 = makePlainWidget(
        this, "widget_backbmp1", QRect(10, 50, 41, 21),
        QStringLiteral("background-image: url(:/buttons/images/but/backbmp1.png);\n"));
    ui.widget_2 = makePage<Form3Vol>(this, "widget_2", QRect(121, 41, 880, 31));
    // Host of most pages: the geometries given to its children are relative to its origin at (0,
    // 76).
    ui.widget_3 = makePage<CWidgetOutChannel>(this, "widget_3", QRect(0, 76, 930, 370));

    QWidget* w3 = ui.widget_3;
    ui.formcenterparams = makePage<FormCenterParams>(w3, "formcenterparams", QRect(610, 50, 21, 21));
    ui.formmikeparams = makePage<FormMikeParams>(w3, "formmikeparams", QRect(700, 10, 31, 21));
    ui.formcinemavol = makePage<FormCinemaVol>(w3, "formcinemavol", QRect(760, 50, 31, 21));
    ui.widgetInGain2 = makePage<CWidgetInGain>(w3, "widgetInGain2", QRect(630, 140, 16, 16));
    ui.formmikevol = makePage<FormMikeVol>(w3, "formmikevol", QRect(640, 20, 21, 21));
    ui.formmikeeffect = makePage<FormMikeEffect>(w3, "formmikeeffect", QRect(430, 30, 16, 31));
    // Opens the page's size limits so the 900 x 370 rectangle from showPagesForMode is not
    // clamped.
    ui.formmikeeffect->setMinimumSize(0, 0);
    ui.formmikeeffect->setMaximumSize(1000, 1000);
    ui.formsubparams = makePage<FormSubParams>(w3, "formsubparams", QRect(480, 160, 21, 21));
    ui.formmainvol = makePage<FormMainVol>(w3, "formmainvol", QRect(520, 50, 21, 21));
    ui.formsurroundvol = makePage<FormSurroundVol>(w3, "formsurroundvol", QRect(560, 40, 16, 21));
    ui.formsurroundparams =
        makePage<FormSurroundParams>(w3, "formsurroundparams", QRect(480, 20, 21, 21));
    ui.formsubvol = makePage<FormSubVol>(w3, "formsubvol", QRect(520, 90, 31, 21));
    ui.widgetInGain1 = makePage<CWidgetInGain>(w3, "widgetInGain1", QRect(580, 90, 16, 21));
    ui.widget = makePage<FormMike>(w3, "widget", QRect(630, 100, 21, 21));
    // The test page's controls lie outside its 21-pixel square, which lies
    // over a band's slider: clicks there are the slider's.
    ui.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui.formsystemlocka = makePage<FormSystemLockA>(w3, "formsystemlocka", QRect(700, 110, 41, 21));
    ui.formcentervol = makePage<FormCenterVol>(w3, "formcentervol", QRect(690, 70, 16, 21));
    ui.widgetButtons = makePage<CWidgetButtons>(w3, "widgetButtons", QRect(370, 70, 16, 21));
    // These limits replace the ones CWidgetButtons::buildForm set, whose fixed height of 320 would
    // override the 21-pixel height given here.
    ui.widgetButtons->setMinimumSize(10, 10);
    ui.widgetButtons->setMaximumSize(700, 310);
    // Its 16-pixel column shows none of its buttons but lies over a band of
    // every section page: clicks there are the page's.
    ui.widgetButtons->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui.QFormDeviceSetup =
        makePage<FormDeviceSetup>(ui.widgetButtons, "QFormDeviceSetup", QRect(440, 140, 141, 171));
    ui.formmainparams = makePage<FormMainParams>(w3, "formmainparams", QRect(840, 140, 21, 21));
    ui.Formdevicesetup = makePage<FormDeviceSetup>(w3, "Formdevicesetup", QRect(820, 300, 16, 21));
    ui.formprog = makePage<FormProg>(w3, "formprog", QRect(740, 240, 21, 21));
    // formprog is created just above because both setup pages capture its pointer by value; each
    // program fetch is answered by formprog->fetchProgram.
    for (FormDeviceSetup* setup : {ui.QFormDeviceSetup, ui.Formdevicesetup})
        setup->setProgramFetch([prog = ui.formprog](int program) { return prog->fetchProgram(program); });
    ui.formsystemsetup = makePage<FormSystemSetup>(w3, "formsystemsetup", QRect(840, 250, 21, 21));
    ui.widget_online_2 =
        makePlainWidget(this, "widget_online_2", QRect(54, 2, 125, 41), QString());

    setWindowTitle(QStringLiteral("Form"));
    ui.stackedWidget->setCurrentIndex(3);
    QMetaObject::connectSlotsByName(this);
}

// The setup pages are always hidden and the volume pages always end hidden, whatever the mode.
// Modes 1 to 4 show one parameter page and hide the rest; 0 hides all six; 5 hides all but
// formmikeeffect, whose visibility is kept. Any other value repositions pages but leaves their
// visibility alone. For example, mode 2 leaves only formsubparams visible.
void CWidgetDevice::showPagesForMode(int mode)
{
    ui.Formdevicesetup->hide();
    ui.formprog->hide();
    ui.formsystemsetup->hide();
    ui.formsystemlocka->hide();

    QWidget* const volumes[] = {ui.formmainvol, ui.formmikevol, ui.formcentervol, ui.formsubvol,
                                ui.formsurroundvol};
    for (QWidget* page : volumes)
        page->setGeometry(kVolumeGeometry);
    ui.formcinemavol->setGeometry(kCinemaVolGeometry);
    for (QWidget* page : {static_cast<QWidget*>(ui.formsubparams),
                          static_cast<QWidget*>(ui.formcenterparams),
                          static_cast<QWidget*>(ui.formsurroundparams),
                          static_cast<QWidget*>(ui.formmikeeffect)})
        page->setGeometry(kSectionPageGeometry);
    ui.formmainparams->setGeometry(kSideParamsGeometry);
    ui.formmikeparams->setGeometry(kSideParamsGeometry);

    // The six parameter pages; the one of the section is shown.
    QWidget* const params[] = {ui.formmainparams,  ui.formmikeparams,     ui.formcenterparams,
                               ui.formsubparams,   ui.formsurroundparams, ui.formmikeeffect};
    // shown stays null for modes 0 and 5, so page == shown is false for every page and each is
    // hidden.
    QWidget* shown = nullptr;
    bool layOutParams = true;
    switch (mode) {
    case 0: break;
    case 1: shown = ui.formmainparams; break;
    case 2: shown = ui.formsubparams; break;
    case 3: shown = ui.formcenterparams; break;
    case 4: shown = ui.formmikeeffect; break;
    case 5: break;
    default: layOutParams = false; break;
    }
    if (layOutParams) {
        for (QWidget* page : params) {
            // Cinema keeps the effect page as it was.
            if (mode == 5 && page == ui.formmikeeffect)
                continue;
            page->setVisible(page == shown);
        }
    }
    for (QWidget* page : volumes)
        page->hide();
    ui.formcinemavol->hide();
}

// Only three codes are handled; other codes and arg2 are ignored.
void CWidgetDevice::refresh(int cmd, int arg1, int)
{
    switch (cmd) {
    case REFRESH_SHOW_PAGE: {
        // The setup pages are repositioned on every show request, even one with an unknown arg1.
        for (QWidget* page : {static_cast<QWidget*>(ui.formprog),
                              static_cast<QWidget*>(ui.formsystemsetup),
                              static_cast<QWidget*>(ui.Formdevicesetup)})
            page->setGeometry(kSetupPageGeometry);
        QWidget* target = nullptr;
        // arg1 values 0, 1 and 2 pick device setup, program manager and system setup; any other
        // value changes no visibility.
        if (arg1 == 0)
            target = ui.Formdevicesetup;
        else if (arg1 == 1)
            target = ui.formprog;
        else if (arg1 == 2)
            target = ui.formsystemsetup;
        if (!target)
            break;
        // The other setup pages and formsystemlocka are hidden first, so at most one is open. For
        // example, arg1 1 with formprog hidden shows it, and the same request again hides it.
        for (QWidget* page : {static_cast<QWidget*>(ui.formprog),
                              static_cast<QWidget*>(ui.formsystemsetup),
                              static_cast<QWidget*>(ui.formsystemlocka),
                              static_cast<QWidget*>(ui.Formdevicesetup)})
            if (page != target)
                page->hide();
        toggle(target);
        break;
    }
    case REFRESH_SECTION_HINT:
        // Stored as one byte, so 258 becomes 2.
        sectionHint = static_cast<quint8>(arg1);
        break;
    case REFRESH_SECTION:
        sectionHint = static_cast<quint8>(arg1);
        // showPagesForMode gets the full int while the stored copies are truncated, so 257 lays
        // out as an unknown mode yet records section 1.
        showPagesForMode(arg1);
        currentSection = static_cast<quint8>(arg1);
        ui.widget_backbmp1->hide();
        break;
    default:
        break;
    }
}

void CWidgetDevice::timeOut()
{
    const int online = g_pTop->device->isOnline();
    // Restyles only when the online value changes. 0 to 2 repaints, 2 to 3 also repaints with the
    // same online images, and repeated ticks with one value do nothing.
    if (online == lastOnline)
        return;
    lastOnline = online;
    // Any value of 1 or more counts as online; 0 and negative values show the offline pictures.
    if (online >= 1) {
        ui.widget_online->setStyleSheet(QStringLiteral("background:url(:/z9/Z9/konline2.png);"));
        ui.widget_online_2->setStyleSheet(QStringLiteral("background:url(:/z9/Z9/led02.png);"));
    } else {
        ui.widget_online->setStyleSheet(QStringLiteral("background:url(:/z9/Z9/konline1.png);"));
        ui.widget_online_2->setStyleSheet(QStringLiteral("background:url(:/z9/Z9/led01.png);"));
    }
}

void CWidgetDevice::setInputEnabled(bool on)
{
    // findChildren searches recursively, so every descendant present at the call is covered.
    // Widgets created later, and this widget itself, are not filtered.
    const QList<QWidget*> descendants = findChildren<QWidget*>();
    for (QWidget* w : descendants) {
        if (on)
            w->removeEventFilter(&inputFilter);
        else
            w->installEventFilter(&inputFilter);
    }
}

void CWidgetDevice::keyPressEvent(QKeyEvent* event)
{
    // Each matching key advances the sequence, and other keys are ignored without resetting it, so
    // V, X, I, P, 5, 8 still completes. Once complete, the state returns to 0 whether or not the
    // dialog opened.
    if (keySequenceState < kVipSequenceLength && event->key() == kVipSequence[keySequenceState])
        ++keySequenceState;
    // Until the fifth key matches, handling ends here.
    if (keySequenceState < kVipSequenceLength)
        return;
    if (g_pTop->device->isOnline() > 0) {
        // The dialog lives only for the exec call and is deleted when it closes.
        auto* dialog = new Dialogsec(this);
        dialog->exec();
        delete dialog;
    }
    keySequenceState = 0;
}

void CWidgetDevice::TimeOutSlot()
{
}

void CWidgetDevice::onRefresh(int, int, int)
{
}

void CWidgetDevice::onTimeOut()
{
}
