#pragma once

#include <QString>

#include <functional>
#include <utility>

class QFileDialog;
class QWidget;

// Every file name the operator picks goes through askFileName(), so that a
// test can install a handler that answers the dialog instead of blocking on
// it. Without a screen (offscreen or minimal platform) and without a handler
// the answer is no file, as if the operator cancelled.
struct FileRequest {
    enum Mode { Open, Save };
    Mode mode = Open;
    QWidget* parent = nullptr;
    QString caption;
    QString directory;
    QString filter;
};

// What the operator chose: a name and the filter selected with it (empty: the
// request's first filter, which a dialog selects at the start). A handler may
// answer with just the name.
struct FileAnswer {
    FileAnswer(QString chosenName = QString(), QString chosenFilter = QString())
        : name(std::move(chosenName)), filter(std::move(chosenFilter)) {}
    QString name;
    QString filter;
};

using FileHandler = std::function<FileAnswer(const FileRequest&)>;

// Replaces the handler and returns the previous one; an empty handler restores the real dialog.
FileHandler setFileHandler(FileHandler handler);

// The chosen file name; empty when cancelled. A name to save under that has no
// suffix gets the selected filter's one: Qt's own dialog does not add it, and
// the files are told apart by their suffixes.
QString askFileName(const FileRequest& request);
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

// The suffix of the first pattern of one filter ("sgf" for "Programs (*.sgf)");
// empty when the pattern is no "*.suffix".
QString filterSuffix(const QString& filter);
// `name` with ".suffix" of `filter` appended when its file name has no suffix
// (no dot), as QFileDialog does with its default suffix.
QString withDefaultSuffix(const QString& name, const QString& filter);
// Sets up a dialog built for `mode` the way askFileName() shows it: a save
// dialog's default suffix follows the selected filter.
void prepareFileDialog(QFileDialog& dialog, FileRequest::Mode mode);

// Installs a handler for the lifetime of the object (tests).
class ScopedFileHandler {
public:
    explicit ScopedFileHandler(FileHandler handler) : m_previous(setFileHandler(std::move(handler))) {}
    ~ScopedFileHandler() { setFileHandler(std::move(m_previous)); }
    ScopedFileHandler(const ScopedFileHandler&) = delete;
    ScopedFileHandler& operator=(const ScopedFileHandler&) = delete;

private:
    FileHandler m_previous;
};
