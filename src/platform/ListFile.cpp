#include "platform/ListFile.h"

#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFileInfo>

ListFileContent parseListFile(const QByteArray &bytes)
{
    ListFileContent content;
    content.encoding = detectTextEncoding(bytes);
    const QString text = decodeText(bytes, content.encoding);

    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        content.entries.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        content.entries.append(text.mid(start));
    return content;
}

QByteArray serializeListFile(const QStringList &entries, TextEncoding encoding)
{
    QString text;
    for (const QString &entry : entries) {
        text += entry;
        text += QLatin1String("\r\n");
    }
    return encodeText(text, encoding);
}

ListFileContent readListFile(const QString &path)
{
    QByteArray bytes;
    QString reason;
    if (!QFileInfo(path).exists())
        reason = QFileInfo(path).isSymLink() ? QStringLiteral("это ссылка на файл, которого нет")
                                             : QStringLiteral("файла нет");
    if (reason.isEmpty() && InputFile::read(path, MaxListFileSize, &bytes, &reason))
        return parseListFile(bytes);
    throw VeldoraError(
        QStringLiteral("Не удалось прочитать файл списка «%1»: %2").arg(QDir::toNativeSeparators(path), reason));
}

void writeListFile(const QString &path, const QStringList &entries, TextEncoding encoding)
{
    QString reason;
    if (!SafeFile::tryWrite(path, serializeListFile(entries, encoding), &reason))
        throw VeldoraError(
            QStringLiteral("Не удалось сохранить файл списка «%1»: %2").arg(QDir::toNativeSeparators(path), reason));
}
