/*
 * Every file pick goes through one replaceable handler kept in a function-local static; with no
 * handler a QFileDialog is shown, except on a headless platform, where the answer is empty. For a
 * save, a name with no suffix gets the suffix of the filter the answer names, or of the request's
 * first filter when the answer names none. prepareFileDialog keeps a save dialog's default suffix
 * in step with the selected filter.
 */
#include "pages/filedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

FileHandler& currentHandler()
{
    static FileHandler handler;
    return handler;
}

FileAnswer realDialog(const FileRequest& r)
{
    // Nobody can answer a modal dialog without a screen: take it as cancelled.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        qWarning("file dialog not shown (headless): %s", qPrintable(r.filter));
        return {};
    }
    QFileDialog dialog(r.parent, r.caption, r.directory, r.filter);
    prepareFileDialog(dialog, r.mode);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles().value(0), dialog.selectedNameFilter()};
}

QString firstFilter(const QString& filters)
{
    return filters.section(QStringLiteral(";;"), 0, 0);
}

} // namespace

FileHandler setFileHandler(FileHandler handler)
{
    // The old handler is moved out before the new one is stored, so the caller gets it back whole.
    FileHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

QString askFileName(const FileRequest& request)
{
    const FileHandler& handler = currentHandler();
    // An empty std::function means no handler is installed, so the real dialog answers.
    const FileAnswer answer = handler ? handler(request) : realDialog(request);
    if (request.mode != FileRequest::Save || answer.name.isEmpty())
        return answer.name;
    // Example: answer "song" with no filter, request filter "Programs (*.sgf);;All (*)":
    // firstFilter gives "Programs (*.sgf)", so the result is "song.sgf".
    return withDefaultSuffix(answer.name, answer.filter.isEmpty() ? firstFilter(request.filter) : answer.filter);
}

QString filterSuffix(const QString& filter)
{
    // "Name (*.a *.b)": the patterns are inside the last parentheses.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    // With no parenthesised part, the whole filter is read as the patterns.
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    // "(*.sgf  *.txt)" gives patterns "*.sgf *.txt" once simplified, and the first, "*.sgf", is
    // taken.
    const QString first = patterns.simplified().section(QLatin1Char(' '), 0, 0);
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString suffix = first.mid(2);
    // A suffix holding a wildcard, a bracket or a slash, such as "s?f", gives no suffix.
    static const QRegularExpression plain(QStringLiteral("^[^*?\\[\\]/]+$"));
    return plain.match(suffix).hasMatch() ? suffix : QString();
}

QString withDefaultSuffix(const QString& name, const QString& filter)
{
    const QString suffix = filterSuffix(filter);
    if (suffix.isEmpty() || name.isEmpty() || name.endsWith(QLatin1Char('/')))
        return name;
    const QFileInfo info(name);
    // Any dot in the last path part, as in "v1.2", counts as a suffix, and an existing directory
    // is never extended.
    if (info.fileName().contains(QLatin1Char('.')) || info.isDir())
        return name;
    return name + QLatin1Char('.') + suffix;
}

void prepareFileDialog(QFileDialog& dialog, FileRequest::Mode mode)
{
    if (mode == FileRequest::Open) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        return;
    }
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The lambda holds the dialog by reference; the dialog is also the connection's context, so
    // the connection ends with it.
    dialog.setDefaultSuffix(filterSuffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(filterSuffix(filter)); });
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return askFileName({FileRequest::Open, parent, caption, directory, filter});
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return askFileName({FileRequest::Save, parent, caption, directory, filter});
}
