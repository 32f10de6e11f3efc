#include "pages/messagebox.h"

#include "device/topdevice.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QSpacerItem>

namespace {

MessageHandler& currentHandler()
{
    static MessageHandler handler;
    return handler;
}

// Room a window manager's title bar takes beside the title: the window icon
// and three buttons with their margins.
constexpr int kTitleBarExtras = 96;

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
    const std::unique_ptr<QMessageBox> box = makeMessageBox(r);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest& r)
{
    auto box = std::make_unique<QMessageBox>(r.icon, r.title, r.text, r.buttons, r.parent);
    if (r.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(r.defaultButton);
    for (const auto& [which, text] : r.buttonTexts.asKeyValueRange())
        if (QAbstractButton* button = box->button(which))
            button->setText(text);
    // A box sizes itself to its text alone, and the window manager cuts a
    // longer title ("File 'config.txt' not found." over a one-line text); a
    // spacer across the grid keeps the box as wide as the title needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QFont titleFont = box->font();
        titleFont.setBold(true);
        const int width = QFontMetrics(titleFont).horizontalAdvance(r.title) + kTitleBarExtras;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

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
