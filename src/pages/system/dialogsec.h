#pragma once

#include "pages/page.h"
#include "pages/system/logobitmap.h"

#include <QTimer>

#include <array>
#include <memory>

namespace Ui {
class Dialogsec;
}

// The start-up logo dialog: reads a picture, shows it and uploads its
// top-left 132 by 32 pixels as the unit's one-bit logo in nine parts. The
// unit acknowledges each part; one box reports a complete upload, another
// the parts still unacknowledged once the link has had time for all of them.
// The page container opens it after its hidden key sequence while online.
class Dialogsec : public CPageDialog
{
    Q_OBJECT
public:
    explicit Dialogsec(QWidget* parent = nullptr);
    ~Dialogsec() override;

    // The bitmap of the last picture read (all light before the first).
    const Logo::Bitmap& bitmap() const { return m_bitmap; }
    bool uploading() const { return m_uploadMark > 5; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private slots:
    void on_btnfileopen_clicked();
    void on_btnOkk_clicked();
    void on_btnCancell_clicked();

private:
    bool allAcknowledged() const;
    void reportMissingParts();

    static constexpr quint8 kAcked = 0x0A;
    static constexpr quint8 kUploading = 16;

    std::unique_ptr<Ui::Dialogsec> ui;
    std::array<quint8, 10> m_ackFlags{}; // kAcked once part n was acknowledged
    Logo::Bitmap m_bitmap{};
    quint8 m_uploadMark = 0;             // kUploading until all parts are acknowledged
    QTimer m_ackDeadline; // a child, named "ackDeadline"
};
