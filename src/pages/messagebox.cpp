#include "pages/messagebox.h"

#include "device/topdevice.h"

#include <QAbstractButton>
#include <QGuiApplication>

namespace {

MessageHandler& currentHandler()
{
    static MessageHandler handler;
    return handler;
}

QMessageBox::StandardButton realBox(const MessageRequest& r)
{
    // Without a screen nobody can answer a modal box: say what it was and take the
    // default answer rather than hang a headless run.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        qWarning("message box not shown (headless): %s: %s", qPrintable(r.title), qPrintable(r.text));
        if (r.defaultButton != QMessageBox::NoButton)
            return r.defaultButton;
        return r.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
    }
    QMessageBox box(r.icon, r.title, r.text, r.buttons, r.parent);
    if (r.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(r.defaultButton);
    for (auto it = r.buttonTexts.cbegin(); it != r.buttonTexts.cend(); ++it)
        if (QAbstractButton* button = box.button(it.key()))
            button->setText(it.value());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

QMessageBox::StandardButton showMessage(const MessageRequest& request)
{
    // An operation stopped by the close says nothing: nobody is left to
    // answer, and a box would hold the program up.
    if (isClosing())
        return QMessageBox::NoButton;
    const MessageHandler& handler = currentHandler();
    return handler ? handler(request) : realBox(request);
}

void showWarning(QWidget* parent, const QString& title, const QString& text)
{
    showMessage({QMessageBox::Warning, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton});
}

void showInformation(QWidget* parent, const QString& title, const QString& text)
{
    showMessage({QMessageBox::Information, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton});
}

QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return showMessage({QMessageBox::Question, parent, title, text, buttons, defaultButton});
}
