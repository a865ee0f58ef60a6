#include "catalogue/SearchHistory.h"

void SearchHistory::assign(const QStringList &entries, TextEncoding encoding)
{
    m_entries = entries;
    m_encoding = encoding;
}

bool SearchHistory::remember(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).compare(text, Qt::CaseInsensitive) != 0)
            continue;
        if (i == 0 && m_entries.at(i) == text)
            return false;
        m_entries.removeAt(i);
        break;
    }
    m_entries.prepend(text);
    return true;
}
