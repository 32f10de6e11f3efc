/*
 * Gives a page that has no laid-out controls a framed title label that fills it, and hides that
 * label while the page is smaller than a minimum size. addStandInFace builds, styles and lays out
 * the label, then attaches a watcher that filters the page's resize events and re-checks the
 * page's size on each one.
 */
#include "pages/standinface.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Pages parked at a few pixels show nothing rather than a speck of frame.
constexpr int kMinFaceWidth = 60;
constexpr int kMinFaceHeight = 28;

class FaceSizeWatcher : public QObject
{
public:
    // Parented to the face label, so it is deleted along with it. It checks once when built, so a
    // page that is already below the minimum starts with its face hidden.
    FaceSizeWatcher(QWidget* page, QLabel* face)
        : QObject(face), m_page(page), m_face(face)
    {
        page->installEventFilter(this);
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page && event->type() == QEvent::Resize)
            update();
        // Returning false lets the page still handle its own resize.
        return false;
    }

private:
    void update()
    {
        m_face->setVisible(m_page->width() >= kMinFaceWidth
                           && m_page->height() >= kMinFaceHeight);
    }

    QWidget* m_page;
    QLabel* m_face;
};

} // namespace

QLabel* addStandInFace(QWidget* page, const QString& title)
{
    auto* label = new QLabel(title, page);
    label->setObjectName(QStringLiteral("standInFace"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setMargin(6);
    label->setStyleSheet(QStringLiteral(
        "QLabel#standInFace { color: rgb(196, 210, 228); font-size: 13px;"
        " background-color: rgba(12, 22, 38, 235);"
        " border: 1px solid rgba(130, 165, 210, 130); border-radius: 4px; }"));
    // Behind every later child; input passes through to the page.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label);
    new FaceSizeWatcher(page, label);
    return label;
}
