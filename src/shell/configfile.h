#pragma once

#include <QMap>
#include <QString>

// Key -> text map read once from "config.txt" in the current working directory.
//
// Each entry starts on a line "KEY COUNT [WORD]": COUNT 1 stores WORD, COUNT N > 1
// stores the next N lines (each followed by a line break), COUNT 0 or no number skips
// the line, a negative COUNT stores the previous entry again. A later entry wins.
class CConfigFile {
public:
    // Lines past the end of the file count as empty ones; a count reaching further than
    // this past the end is cut here, so a stray huge count cannot exhaust memory.
    static constexpr int kMaxLinesPastEnd = 16;

    // The one instance; the first call reads the file (and reports a missing one).
    static CConfigFile* instance();

    // Reads "config.txt" from the current directory. Public so that tests can read a
    // file of their own without touching the shared instance.
    CConfigFile();

    // Text stored for key; a null string when the key is absent.
    QString value(const QString& key) const;

private:
    void load();

    QMap<QString, QString> m_values;
};

extern CConfigFile* g_pConfigFile;
