#pragma once

#include "platform/TextEncoding.h"

#include <QStringList>

// The recent-files list: full paths of details files, kept in the order they were last
// opened, oldest first, as the list file stores them. A file opened again moves to the end
// instead of standing twice; only the last Limit files are kept. Menus show the list
// newest first.
class RecentFiles
{
public:
    static constexpr int Limit = 10;

    const QStringList &entries() const { return m_entries; }
    bool isLoaded() const { return m_loaded; }

    // Records that `path` was opened: it becomes the newest entry.
    void append(const QString &path);
    // Removes every entry for `path`; returns whether there was one.
    bool remove(const QString &path);
    // Replaces the whole list from its file (duplicates and all but the last Limit entries
    // dropped); throws VeldoraError when it cannot be read.
    void load(const QString &file);
    // Writes the list back in the encoding it was read with; throws VeldoraError naming the
    // file when it cannot. Does nothing when the list was never loaded, so that a start-up
    // that failed early never empties the user's file.
    void save() const;

    // Whether two entries name the same file (letter case ignored where the file system
    // ignores it).
    static bool samePath(const QString &a, const QString &b);
    // The menu text of an entry: numbered, a long path shortened in its middle.
    static QString menuText(int index, const QString &path);

private:
    QStringList m_entries;
    QString m_file;
    TextEncoding m_encoding = TextEncoding::Windows1251;
    bool m_loaded = false;
};

// Whether a details file holds recipient details ("*.gsp", any letter case); anything else
// is read as payer details.
bool isRecipientDetailsFile(const QString &path);
