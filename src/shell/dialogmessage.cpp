/*
 * Builds the message box from a form loaded at run time and looks up its label and buttons by
 * object name. It then paints an info picture over the dialog at (10, 30). When the resource
 * cannot be opened or loaded, the pointers stay null and each use of them here is checked, so the
 * box still runs, only empty.
 */
#include "shell/dialogmessage.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUiLoader>

CDialogMessage::CDialogMessage(QWidget *parent)
    : QDialog(parent, Qt::Dialog)
{
    QUiLoader loader;
    QFile file(QStringLiteral(":/forms/DialogMessage.ui"));
    // The loaded form is parented to this dialog, which is why the findChild calls below can reach
    // its widgets.
    QWidget *form = file.open(QIODevice::ReadOnly) ? loader.load(&file, this) : nullptr;

    lblText = findChild<QLabel *>(QStringLiteral("lblText"));
    btnOk = findChild<QPushButton *>(QStringLiteral("btnOk"));
    btnClose = findChild<QPushButton *>(QStringLiteral("btnClose"));

    // The dialog takes the form's size and cannot be resized.
    if (form) {
        const QSize size = form->size();
        resize(size);
        setMinimumSize(size);
        setMaximumSize(size);
    }
    if (btnOk) {
        // OK stays hidden, so the box normally ends through Close and exec returns Rejected.
        btnOk->hide();
        connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    }
    if (btnClose)
        connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    m_picture.load(QStringLiteral(":/forms/images/msgInfo.png"));
}

CDialogMessage::~CDialogMessage() = default;

void CDialogMessage::setText(const QString &text)
{
    if (lblText)
        lblText->setText(text);
}

int CDialogMessage::run(QWidget *parent, const QString &text)
{
    CDialogMessage dialog(parent);
    dialog.setText(text);
    return dialog.exec();
}

QString CDialogMessage::noDeviceText()
{
    return QStringLiteral("NO device had been find.\nPlease Search device first.");
}

void CDialogMessage::paintEvent(QPaintEvent *event)
{
    // The picture is drawn after the base paint so that it lies on top of the dialog's background.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(10, 30, m_picture);
}
