#include "app/RecentFiles.h"

#include "platform/ListFile.h"

#include <QDir>

void RecentFiles::load(const QString &file)
{
    const ListFileContent content = readListFile(file);
    m_entries = content.entries;
    m_encoding = content.encoding;
    m_file = file;
    m_loaded = true;
}

void RecentFiles::save() const
{
    if (m_loaded)
        writeListFile(m_file, m_entries, m_encoding);
}

QString RecentFiles::menuText(int index, const QString &path)
{
    constexpr qsizetype Longest = 60;
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > Longest) {
        // Keep the head (drive or root) and as much of the tail (the file name) as fits.
        const qsizetype head = 12;
        const qsizetype tail = Longest - head - 3;
        shown = shown.left(head) + QStringLiteral("...") + shown.right(tail);
    }
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1)
                                     : QString::number(index + 1);
    return number + QLatin1Char(' ') + shown;
}
