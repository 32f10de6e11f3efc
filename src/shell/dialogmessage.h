#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

// Fixed-size message box built from the embedded form ":/forms/DialogMessage.ui".
// Only its Close button shows; the caller puts the message into lblText and runs
// it modally.
class CDialogMessage : public QDialog
{
    Q_OBJECT

public:
    explicit CDialogMessage(QWidget *parent = nullptr);
    ~CDialogMessage() override;

    // Puts text into lblText (kept if the form could not be loaded).
    void setText(const QString &text);

    // Builds the box with `parent`, shows `text` and runs it modally.
    static int run(QWidget *parent, const QString &text);

    // The text shown when no unit has been found yet.
    static QString noDeviceText();

    // Found in the loaded form by object name; null only when the form is missing.
    QLabel *lblText = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
