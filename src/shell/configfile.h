#pragma once

#include <QMap>
#include <QString>

// Key -> text map read once from "config.txt" in the current working directory.
//
// Each entry starts on a line "KEY COUNT [WORD]": COUNT 1 stores WORD, COUNT N > 1
// stores the next N lines (each followed by a line break), COUNT 0 or no number skips
// the line, a negative COUNT stores the previous entry again. A later entry wins.
// The file is read line by line, and only until both keys the program uses have an
// entry: a start-up never waits for the rest of a big file. What is read and kept of
// it is bounded (below).
class CConfigFile {
public:
    // The keys the program uses: the main window's title and the about box's text.
    static inline const QString kTitle = QStringLiteral("Title");
    static inline const QString kAboutText = QStringLiteral("AboutText");

    // Characters read at most; the file counts as ending there, whether or not both
    // keys were found (a config.txt is a few lines).
    static constexpr int kMaxReadLength = 256 * 1024;
    // Lines past the end of the file count as empty ones; a count reaching further than
    // this past the end is cut here, so a stray huge count cannot exhaust memory.
    static constexpr int kMaxLinesPastEnd = 16;
    // A title or an about text needs a few hundred characters at most. Longer texts are
    // cut to this length, and only this much of a line is looked at (the rest of the
    // line is skipped, never taken for further lines): a damaged or hostile file can
    // neither fill the memory nor hand the window system a title it refuses.
    static constexpr int kMaxTextLength = 512;
    // Distinct keys kept; entries of further keys are skipped.
    static constexpr int kMaxKeys = 64;

    // The one instance; the first call reads the file (and reports a missing or unreadable one).
    static CConfigFile* instance();

    // Reads "config.txt" from the current directory. Public so that tests can read a
    // file of their own without touching the shared instance.
    CConfigFile();

    // Text stored for key; a null string when the key is absent.
    QString value(const QString& key) const;

private:
    void readEntries();

    QMap<QString, QString> m_values;
};

extern CConfigFile* g_pConfigFile;
