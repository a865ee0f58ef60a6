#pragma once

#include "platform/TextEncoding.h"

#include <QStringList>

// The recent-files list: full paths of details files in the order they were opened. No
// limit, the same path may stand twice, entries are only ever appended.
class RecentFiles
{
public:
    const QStringList &entries() const { return m_entries; }
    bool isLoaded() const { return m_loaded; }

    void append(const QString &path) { m_entries.append(path); }
    // Replaces the whole list from its file; throws VeldoraError when it cannot be read.
    void load(const QString &file);
    // Writes the list back in the encoding it was read with; throws VeldoraError naming the
    // file when it cannot. Does nothing when the list was never loaded, so that a start-up
    // that failed early never empties the user's file.
    void save() const;

    // The menu text of an entry: numbered, a long path shortened in its middle.
    static QString menuText(int index, const QString &path);

private:
    QStringList m_entries;
    QString m_file;
    TextEncoding m_encoding = TextEncoding::Windows1251;
    bool m_loaded = false;
};
