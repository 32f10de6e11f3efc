#pragma once

#include <QMap>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Every modal message box of the program goes through showMessage(), so that a test can
// install a handler that records the box and answers it instead of blocking on exec().
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Own texts for some of the buttons (e.g. the page's language for Yes and No).
    QMap<QMessageBox::StandardButton, QString> buttonTexts = {};
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Replaces the handler and returns the previous one; an empty handler restores the real box.
MessageHandler setMessageHandler(MessageHandler handler);

// Shows the box (or hands it to the installed handler) and returns the button pressed;
// while the program is closing nothing is shown and the answer is NoButton.
QMessageBox::StandardButton showMessage(const MessageRequest& request);

// The box showMessage() shows when no handler is installed, at least as wide as its title.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest& request);

// Warning box with one OK button.
void showWarning(QWidget* parent, const QString& title, const QString& text);
// Information box with one OK button.
void showInformation(QWidget* parent, const QString& title, const QString& text);
// Question box; returns the button pressed.
QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Installs a handler for the lifetime of the object (tests).
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler handler) : m_previous(setMessageHandler(std::move(handler))) {}
    ~ScopedMessageHandler() { setMessageHandler(std::move(m_previous)); }
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

private:
    MessageHandler m_previous;
};
