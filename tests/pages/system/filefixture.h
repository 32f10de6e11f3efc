#pragma once

// Answers the file dialogs and records the message boxes of a page under
// test; the files live in a temporary folder.

#include "pages/filedialog.h"
#include "pages/messagebox.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

struct FileFixture
{
    QTemporaryDir dir;
    QString answer; // what the next dialog returns; empty: cancelled
    QList<FileRequest> asked;
    QList<MessageRequest> shown;
    ScopedFileHandler files{[this](const FileRequest& r) {
        asked << r;
        return answer;
    }};
    ScopedMessageHandler boxes{[this](const MessageRequest& r) {
        shown << r;
        return QMessageBox::Ok;
    }};

    QString path(const QString& name) const { return dir.filePath(name); }
    // Makes the next dialog pick `name` in the folder.
    QString pick(const QString& name)
    {
        answer = path(name);
        return answer;
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString lastBox() const { return shown.isEmpty() ? QString() : shown.last().title + ": " + shown.last().text; }
};
