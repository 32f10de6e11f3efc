#include "shell/configfile.h"

#include "pages/fileio.h"
#include "pages/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

CConfigFile* g_pConfigFile = nullptr;

CConfigFile* CConfigFile::instance()
{
    if (!g_pConfigFile)
        g_pConfigFile = new CConfigFile;
    return g_pConfigFile;
}

CConfigFile::CConfigFile()
{
    readEntries();
}

QString CConfigFile::value(const QString& key) const
{
    return m_values.value(key);
}

namespace {

// The lines of a text stream up to a budget of characters, past which the stream
// counts as ended.
class LineReader
{
public:
    LineReader(QTextStream& in, qint64 budget)
        : m_in(in)
        , m_left(budget)
    {
    }

    // Reads one line, keeping at most `limit` characters of it; the rest of a longer
    // line is read and dropped. False at the end of the stream or of the budget.
    bool next(QString* line, int limit)
    {
        if (!chunk(line, limit))
            return false;
        // A full chunk may be followed by more of the same line (or by its bare line
        // end, which the next read returns as an empty chunk).
        QString rest;
        bool more = line->size() == limit;
        while (more)
            more = chunk(&rest, limit) && rest.size() == limit;
        return true;
    }

private:
    bool chunk(QString* part, int limit)
    {
        const int most = int(std::min<qint64>(limit, m_left));
        if (most <= 0 || !m_in.readLineInto(part, most))
            return false;
        m_left -= part->size() + 1;
        // A line the budget cut short is no line: its start is not read as an entry.
        return most == limit || part->size() < most;
    }

    QTextStream& m_in;
    qint64 m_left;
};

// The `count` lines after an entry's first line, each followed by a line break. All of
// them are consumed (they are no entries of their own) but only the start is kept.
QString readTextLines(LineReader& in, int count)
{
    QString text;
    QString line;
    int n = 0;
    for (; n < count && in.next(&line, CConfigFile::kMaxTextLength); ++n) {
        if (text.size() <= CConfigFile::kMaxTextLength)
            text += line + QLatin1Char('\n');
    }
    for (int pad = 0; n < count && pad < CConfigFile::kMaxLinesPastEnd; ++n, ++pad)
        text += QLatin1Char('\n');
    return text.left(CConfigFile::kMaxTextLength);
}

} // namespace

void CConfigFile::readEntries()
{
    const QString name = QStringLiteral("config.txt");
    QFile file(name);
    QString reason;
    if (!openRegularFile(file, &reason, QIODevice::Text)) {
        // A name that is there but cannot be read (a folder, a FIFO, no
        // permission) is told apart from a missing file.
        if (!QFileInfo::exists(name))
            showInformation(nullptr, QStringLiteral("File 'config.txt' not found."),
                            QStringLiteral("Current dir is:") + QDir::currentPath());
        else
            showInformation(nullptr, QStringLiteral("File 'config.txt' cannot be read."),
                            QStringLiteral("Cannot read file %1: %2.")
                                .arg(QDir::current().absoluteFilePath(name), reason));
        return;
    }
    QTextStream stream(&file);
    LineReader in(stream, kMaxReadLength);

    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    QString lastKey;
    QString lastText;
    QString line;
    while (!(m_values.contains(kTitle) && m_values.contains(kAboutText)) && in.next(&line, kMaxTextLength)) {
        const QStringList pieces = line.split(blanks, Qt::KeepEmptyParts);
        bool ok = false;
        const int count = pieces.size() > 1 ? pieces.at(1).toInt(&ok, 10) : 0;
        if (!ok || count == 0)
            continue;
        if (count > 0) {
            lastKey = pieces.at(0);
            if (count == 1)
                lastText = pieces.value(2);
            else
                lastText = readTextLines(in, count);
        }
        if (m_values.size() < kMaxKeys || m_values.contains(lastKey))
            m_values.insert(lastKey, lastText.left(kMaxTextLength));
    }
}
