/*
 * Connects a page's lock widgets to the unit's lock state and sends lock or unlock records. A
 * CLockView reads the ticked bits for a request and, on each status refresh, redraws the boxes and
 * buttons from the status record's lock bits. LockRequest turns the typed text into a password and
 * sends the record followed by handshakes.
 */
#include "pages/system/lockrequest.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/language.h"
#include "pages/messagebox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

// Long enough for the lock command and then the handshakes to go through.
constexpr int kLockWaitMs = 180;

} // namespace

// Each box name must exist on the page, and the boxes keep the given order with their masks.
CLockView::CLockView(QWidget* page, const std::vector<LockBox>& boxes, QLineEdit* password, QWidget* lockButton,
                     QWidget* unlockButton, QWidget* options)
    : m_password(password)
    , m_lock(lockButton)
    , m_unlock(unlockButton)
    , m_options(options)
{
    for (const LockBox& box : boxes) {
        auto* check = page->findChild<QCheckBox*>(QLatin1String(box.name));
        Q_ASSERT(check);
        m_boxes.emplace_back(check, box.mask);
    }
}

quint16 CLockView::ticked() const
{
    quint16 flags = 0;
    // The masks of ticked boxes are ORed, so two boxes on one bit count once; no ticked box gives
    // 0.
    for (const auto& [box, mask] : m_boxes)
        if (box->isChecked())
            flags |= mask;
    return flags;
}

void CLockView::show(quint16 lockFlags)
{
    m_password->clear();
    for (const auto& [box, mask] : m_boxes)
        box->setChecked((lockFlags & mask) != 0);
    // Any set bit counts as locked, even a bit that has no box.
    const bool locked = lockFlags != 0;
    m_lock->setVisible(!locked);
    m_options->setVisible(!locked);
    m_unlock->setVisible(locked);
}

quint16 CLockView::showStatus()
{
    const quint16 flags = g_pTop->device->getStatusRecord().lockFlags;
    show(flags);
    return flags;
}

std::optional<LockPassword> LockRequest::password(QWidget* parent, const QString& typed, const QString& title)
{
    std::optional<LockPassword> out = LockRecord::encodePassword(typed);
    if (!out)
        showWarning(parent, title,
                    Language::chinese()
                        ? QCoreApplication::translate("LockRequest", "密码最多4个字符, 只能用英文字母、数字或键盘上的英文符号.")
                        : QCoreApplication::translate(
                              "LockRequest",
                              "The password takes at most 4 characters: English letters, digits or ASCII symbols."));
    return out;
}

void LockRequest::send(const LockRecord& record)
{
    IDEVICE* device = g_pTop->device;
    // Keeps the UI busy for the whole exchange, two waits of 180 ms or about 360 ms, and then
    // releases it with 0.
    device->setUiBusy(100);
    device->sendLock(record.bytes());
    delayMs(kLockWaitMs);
    // The two handshakes after the first wait bring back the status record that shows the unit's
    // answer.
    device->sendConnect();
    device->sendConnect();
    delayMs(kLockWaitMs);
    device->setUiBusy(0);
}
