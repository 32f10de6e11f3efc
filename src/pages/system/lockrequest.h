#pragma once

// The panel lock as the pages ask for it: the lock-option boxes of a page and
// the bits they stand for, the locked and unlocked views, the password check
// and the request with the handshakes that bring the unit's answer back in
// the status record.

#include "device/lockrecord.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QWidget;

// A lock-option box (by object name) and the lock bit it stands for. The
// boxes' order on a page is not the order of the bits.
struct LockBox
{
    const char* name;
    quint16 mask;
};

// The lock options, password field and buttons of one page.
class CLockView
{
public:
    CLockView(QWidget* page, const std::vector<LockBox>& boxes, QLineEdit* password, QWidget* lockButton,
              QWidget* unlockButton, QWidget* options);

    // The lock bits of the ticked boxes.
    quint16 ticked() const;
    // Shows the lock bits the unit reports: the password is emptied, each
    // box shows its bit, and a locked unit offers only the unlock button.
    void show(quint16 lockFlags);
    // REFRESH_STATUS: show() with the status record's lock bits; returns them.
    quint16 showStatus();

private:
    std::vector<std::pair<QCheckBox*, quint16>> m_boxes;
    QLineEdit* m_password;
    QWidget* m_lock;
    QWidget* m_unlock;
    QWidget* m_options;
};

namespace LockRequest {

// The typed password as the unit takes it, or nothing after a warning that
// says what the field accepts. The password itself is never shown.
std::optional<LockPassword> password(QWidget* parent, const QString& typed, const QString& title);

// Sends the record while the main window holds the mouse off, then two
// handshakes, so that the status record shows what the unit made of it.
void send(const LockRecord& record);

} // namespace LockRequest
