#include "app/RecentFiles.h"

#include "platform/ListFile.h"

#include <QDir>

bool isRecipientDetailsFile(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash && path.mid(dot).compare(QLatin1String(".gsp"), Qt::CaseInsensitive) == 0;
}

bool RecentFiles::samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity fileNameCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity fileNameCase = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QDir::fromNativeSeparators(a))
               .compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), fileNameCase)
        == 0;
}

void RecentFiles::append(const QString &path)
{
    remove(path);
    m_entries.append(path);
    if (m_entries.size() > Limit)
        m_entries.remove(0, m_entries.size() - Limit);
}

bool RecentFiles::remove(const QString &path)
{
    return m_entries.removeIf([&](const QString &entry) { return samePath(entry, path); }) > 0;
}

void RecentFiles::load(const QString &file)
{
    const ListFileContent content = readListFile(file);
    m_entries.clear();
    for (const QString &entry : content.entries)
        append(entry);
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
    const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1) : QString::number(index + 1);
    return number + QLatin1Char(' ') + shown;
}
