#pragma once

#include <QString>

#include <functional>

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

using FileHandler = std::function<QString(const FileRequest&)>;

// Replaces the handler and returns the previous one; an empty handler restores the real dialog.
FileHandler setFileHandler(FileHandler handler);

// The chosen file name; empty when cancelled.
QString askFileName(const FileRequest& request);
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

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
