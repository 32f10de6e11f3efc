#include "shell/configfile.h"

#include "shell/messagebox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

CConfigFile* g_pConfigFile = nullptr;

CConfigFile* CConfigFile::instance()
{
    if (!g_pConfigFile)
        g_pConfigFile = new CConfigFile;
    return g_pConfigFile;
}

CConfigFile::CConfigFile()
{
    load();
}

QString CConfigFile::value(const QString& key) const
{
    return m_values.value(key);
}

void CConfigFile::load()
{
    QFile file(QStringLiteral("config.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showInformation(nullptr, QStringLiteral("File 'config.txt' not found."),
                        QStringLiteral("Current dir is:") + QDir::currentPath());
        return;
    }
    QTextStream in(&file);
    QStringList lines;
    while (!in.atEnd())
        lines.append(in.readLine());

    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    QString lastKey;
    QString lastText;
    int i = 0;
    while (i < lines.size()) {
        const QStringList pieces = lines.at(i++).split(blanks, Qt::KeepEmptyParts);
        bool ok = false;
        const int count = pieces.size() > 1 ? pieces.at(1).toInt(&ok, 10) : 0;
        if (!ok || count == 0)
            continue;
        if (count > 0) {
            lastKey = pieces.at(0);
            if (count == 1) {
                lastText = pieces.value(2);
            } else {
                const int available = int(lines.size()) - i;
                const int take = qMin(count, available + kMaxLinesPastEnd);
                lastText.clear();
                for (int n = 0; n < take; ++n) {
                    if (n < available)
                        lastText += lines.at(i + n);
                    lastText += QLatin1Char('\n');
                }
                i += qMin(take, available);
            }
        }
        m_values.insert(lastKey, lastText);
    }
}
