#include "catalogue/SearchHistory.h"

#include "platform/ListFile.h"

void SearchHistory::load(const QString &file)
{
    const ListFileContent content = readListFile(file);
    assign(content.entries, content.encoding);
    m_file = file;
}

void SearchHistory::save() const
{
    if (!m_file.isEmpty())
        writeListFile(m_file, m_entries, m_encoding);
}

void SearchHistory::assign(const QStringList &entries, TextEncoding encoding)
{
    m_entries = entries;
    m_encoding = encoding;
}

bool SearchHistory::remember(const QString &text)
{
    if (text.isEmpty())
        return false;
    // An entry that differs only in letter case is the same search: it keeps its spelling
    // and moves to the top.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).compare(text, Qt::CaseInsensitive) != 0)
            continue;
        if (i == 0)
            return false;
        m_entries.move(i, 0);
        return true;
    }
    m_entries.prepend(text);
    return true;
}
