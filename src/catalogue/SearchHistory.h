#pragma once

#include "platform/TextEncoding.h"

#include <QStringList>

// The search history of the catalogue's search box: newest first, no two entries that differ
// only in letter case, no length limit. Kept with the file and the encoding it was read in, so
// that saving writes it back the same way. It lives for the whole run, whether or not the
// catalogue window is ever opened.
class SearchHistory
{
public:
    const QStringList &entries() const { return m_entries; }
    TextEncoding encoding() const { return m_encoding; }

    // Reads the list from `file` and keeps the file for save(). Throws VeldoraError when the
    // file cannot be read.
    void load(const QString &file);
    // Writes the list back to the file it was read from, in its encoding; nothing when no file
    // was read. Throws VeldoraError when the file cannot be written.
    void save() const;
    bool isLoaded() const { return !m_file.isEmpty(); }

    // Replaces the whole list, as read from its file.
    void assign(const QStringList &entries, TextEncoding encoding);
    // Moves `text` (or the entry that differs from it only in letter case) to the top, or
    // inserts it there; an empty text is never added.
    // Returns true when the list changed.
    bool remember(const QString &text);

private:
    QString m_file;
    QStringList m_entries;
    TextEncoding m_encoding = TextEncoding::Windows1251;
};
