#pragma once

#include "platform/TextEncoding.h"

#include <QStringList>

// The search history of the catalogue's search box: newest first, no two entries that differ
// only in letter case, no length limit. Kept with the encoding its file was read in, so that
// saving writes it back the same way.
class SearchHistory
{
public:
    const QStringList &entries() const { return m_entries; }
    TextEncoding encoding() const { return m_encoding; }

    // Replaces the whole list, as read from its file.
    void assign(const QStringList &entries, TextEncoding encoding);
    // Moves `text` (or the entry that differs from it only in letter case) to the top, or
    // inserts it there; an empty text is never added.
    // Returns true when the list changed.
    bool remember(const QString &text);

private:
    QStringList m_entries;
    TextEncoding m_encoding = TextEncoding::Windows1251;
};
