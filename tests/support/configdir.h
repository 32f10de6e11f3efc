#pragma once

// A temporary working directory holding the program's config.txt, for tests
// that start the program in-process. The previous working directory comes
// back when it goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class ConfigDir
{
public:
    explicit ConfigDir(const QByteArray& config)
        : m_previous(QDir::currentPath())
    {
        QFile file(m_dir.filePath(QStringLiteral("config.txt")));
        m_valid = m_dir.isValid() && file.open(QIODevice::WriteOnly | QIODevice::Text)
            && file.write(config) == config.size();
        file.close();
        m_valid = m_valid && QDir::setCurrent(m_dir.path());
    }
    ~ConfigDir() { QDir::setCurrent(m_previous); }
    ConfigDir(const ConfigDir&) = delete;
    ConfigDir& operator=(const ConfigDir&) = delete;

    bool isValid() const { return m_valid; }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_valid = false;
};
