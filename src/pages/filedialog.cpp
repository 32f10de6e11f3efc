#include "pages/filedialog.h"

#include <QFileDialog>
#include <QGuiApplication>

namespace {

FileHandler& currentHandler()
{
    static FileHandler handler;
    return handler;
}

QString realDialog(const FileRequest& r)
{
    // Nobody can answer a modal dialog without a screen: take it as cancelled.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        qWarning("file dialog not shown (headless): %s", qPrintable(r.filter));
        return QString();
    }
    if (r.mode == FileRequest::Save)
        return QFileDialog::getSaveFileName(r.parent, r.caption, r.directory, r.filter);
    return QFileDialog::getOpenFileName(r.parent, r.caption, r.directory, r.filter);
}

} // namespace

FileHandler setFileHandler(FileHandler handler)
{
    FileHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

QString askFileName(const FileRequest& request)
{
    const FileHandler& handler = currentHandler();
    return handler ? handler(request) : realDialog(request);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return askFileName({FileRequest::Open, parent, caption, directory, filter});
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return askFileName({FileRequest::Save, parent, caption, directory, filter});
}
