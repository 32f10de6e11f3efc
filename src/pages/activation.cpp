/*
 * Gives activation back to the topmost visible modal dialog, else the first visible main window,
 * once a progress box hides. HideWatcher is a child of the box, so it lives as long as the box and
 * reacts only to the box's own Hide events.
 */
#include "pages/activation.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>

namespace {

class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QWidget* box)
        : QObject(box)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == parent())
            activateMainWindow();
        return false;
    }
};

QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void activateMainWindow()
{
    QWidget* target = QApplication::activeModalWidget();
    if (!target || !target->isVisible())
        target = mainWindow();
    if (!target)
        return;
    target->raise();
    target->activateWindow();
}

void activateMainWindowAfter(QWidget* box)
{
    if (box)
        new HideWatcher(box);
}
