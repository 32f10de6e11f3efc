/*
 * A vertical bar of checkable, auto-exclusive section buttons whose pictures come from the style
 * sheet by object name. A click calls selectSection, which sets the device's channel, resets its
 * band to 0 and broadcasts REFRESH_SECTION. onRefresh answers such broadcasts by checking the
 * matching button, so the bar follows section changes made elsewhere. The hidden cinema button
 * switches the device's cinema mode, enables or disables the five section buttons and holds the UI
 * busy while the unit switches. The click masks are recomputed on every show from what the buttons
 * actually draw.
 */
#include "shell/formchtool.h"

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"

namespace {
// Sections 0 to 4 have buttons; 5 is the cinema section, which appears only in broadcasts and maps
// to no button.
constexpr int kSectionCount = 5;
constexpr int kCinemaSection = 5;
} // namespace

FormChTool::FormChTool(QWidget* parent)
    : CPage(parent)
{
    setupUi();
    // The style sheet draws the buttons by object name; no text on top.
    for (QPushButton* b : {btndvd, btnmike, btnmusic, btncenter, btnsurround, btnsub})
        b->setText(QString());
    btndvd->hide();
}

void FormChTool::showEvent(QShowEvent* event)
{
    CPage::showEvent(event);
    // Masks are computed on show, when the style sheet is in effect and render draws the real
    // pictures.
    fitButtonsToPictures();
}

void FormChTool::fitButtonsToPictures()
{
    // The buttons overlap on the bar and draw their pictures inside
    // transparent margins; a later button's margin would take clicks on the
    // picture of the one beneath. Each takes the mouse only where it draws.
    for (QPushButton* b : {btnmike, btnmusic, btncenter, btnsurround, btnsub}) {
        // The old mask is cleared first so that it does not clip the picture while it is rendered.
        b->clearMask();
        QImage drawn(b->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        b->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // Starts as an empty box that each opaque pixel widens. For example, opaque pixels only at
        // x 3 to 90 and y 5 to 80 give a mask rect from (3,5) to (90,80).
        int left = drawn.width(), top = drawn.height(), right = -1, bottom = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            // The image is 32-bit ARGB, so each scan line can be read directly as QRgb values.
            const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // A button that draws nothing keeps no mask and so takes clicks over its whole area.
        if (right >= 0)
            b->setMask(QRegion(QRect(QPoint(left, top), QPoint(right, bottom))));
    }
}

void FormChTool::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FormChTool"));
    resize(94, 380);
    // The application sheet gives the bar its picture; a QWidget subclass paints
    // a style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);

    auto makeButton = [](QWidget* parent, const char* name, const QRect& geometry,
                         const QString& text) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        b->setStyleSheet(QString());
        b->setCheckable(true);
        b->setText(text);
        return b;
    };
    // btndvd sits at x 300, outside the bar's 94-pixel width, and the constructor hides it.
    btndvd = makeButton(this, "btndvd", QRect(300, 211, 53, 32), tr("剧院\n模式"));
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, 94, 377);
    btnmike = makeButton(widget, "btnmike", QRect(0, 2, 94, 89), tr("话筒"));
    btnmusic = makeButton(widget, "btnmusic", QRect(2, 67, 94, 89), tr("音乐"));
    btncenter = makeButton(widget, "btncenter", QRect(2, 221, 94, 89), tr("中置"));
    btnsurround = makeButton(widget, "btnsurround", QRect(1, 143, 94, 89), tr("效果"));
    btnsub = makeButton(widget, "btnsub", QRect(0, 293, 94, 82), tr("超低\n音"));
    // Auto-exclusive among the children of widget, so only one of the five is checked at a time;
    // btndvd has another parent and is not in the group. With auto-repeat, a held button emits
    // clicked again and again, so selectSection runs repeatedly while it is held.
    for (QPushButton* b : {btnmike, btnmusic, btncenter, btnsurround, btnsub}) {
        b->setAutoRepeat(true);
        b->setAutoExclusive(true);
    }
    btnmusic->setChecked(true);
    setWindowTitle(tr("Form"));
    QMetaObject::connectSlotsByName(this);
}

QPushButton* FormChTool::sectionButton(int section) const
{
    // The section order differs from the top-to-bottom layout: 2 is sub, 3 is center and 4 is
    // surround.
    switch (section) {
    case 0: return btnmike;
    case 1: return btnmusic;
    case 2: return btnsub;
    case 3: return btncenter;
    case 4: return btnsurround;
    default: return nullptr;
    }
}

void FormChTool::onRefresh(int cmd, int arg1, int)
{
    // Only section refreshes matter; an arg1 outside 0 to 4, such as cinema section 5, checks
    // nothing.
    if (cmd != REFRESH_SECTION)
        return;
    if (QPushButton* b = sectionButton(arg1))
        b->setChecked(true);
}

void FormChTool::selectSection(int section)
{
    // g_pTop and its device must exist; nothing here checks them.
    IDEVICE* device = g_pTop->device;
    device->setCurrentChannel(section);
    device->setCurrentBand(0);
    device->broadcastRefresh(REFRESH_SECTION, section, 0);
}

// connectSlotsByName matches these bool overloads to clicked(bool), and they do nothing; the work
// is done in the parameterless overloads below.
void FormChTool::on_btnmike_clicked(bool)
{
}

void FormChTool::on_btnmusic_clicked(bool)
{
}

void FormChTool::on_btndvd_clicked(bool)
{
}

void FormChTool::on_btnmike_clicked()
{
    selectSection(0);
}

void FormChTool::on_btnmusic_clicked()
{
    selectSection(1);
}

void FormChTool::on_btnsub_clicked()
{
    selectSection(2);
}

void FormChTool::on_btncenter_clicked()
{
    selectSection(3);
}

void FormChTool::on_btnsurround_clicked()
{
    selectSection(4);
    // Surround alone also sends a hint broadcast for its section.
    g_pTop->device->broadcastRefresh(REFRESH_SECTION_HINT, 4, 0);
}

void FormChTool::on_btndvd_clicked()
{
    IDEVICE* device = g_pTop->device;
    // The button stays disabled and the UI stays busy at 100 for the whole switch; both are undone
    // at the end on every path.
    btndvd->setEnabled(false);
    device->setUiBusy(100);

    if (btndvd->isChecked()) {
        // Entering cinema mode disables every section button and announces section 5, both as a
        // hint and as the section.
        for (int s = 0; s < kSectionCount; ++s)
            sectionButton(s)->setEnabled(false);
        device->setCinemaParam(CINEMA_MODE, 1);
        device->broadcastRefresh(REFRESH_SECTION_HINT, kCinemaSection, 0);
        device->broadcastRefresh(REFRESH_SECTION, kCinemaSection, 0);
    } else {
        for (int s = 0; s < kSectionCount; ++s)
            sectionButton(s)->setEnabled(true);
        device->setCinemaParam(CINEMA_MODE, 0);
        // Leaving it reselects the button that is still checked, which restores the device's
        // channel with band 0.
        for (int s = 0; s < kSectionCount; ++s) {
            if (sectionButton(s)->isChecked()) {
                selectSection(s);
                device->broadcastRefresh(REFRESH_SECTION, s, 0);
            }
        }
    }

    if (device->isOnline()) {
        // Give the unit time to switch; clicks are swallowed while busy.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Twenty waits of 100 ms, about 2 seconds, happen only when the unit is online; offline,
        // the button comes back at once.
        for (int i = 0; i < 20; ++i)
            delayMs(100);
        btndvd->setEnabled(true);
        QApplication::restoreOverrideCursor();
    } else {
        btndvd->setEnabled(true);
    }
    device->setUiBusy(0);
}
