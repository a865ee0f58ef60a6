#include "batch/CsvReader.h"

#include "platform/TextEncoding.h"
#include "platform/VeldoraError.h"

#include <QStringDecoder>

namespace CsvReader {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    const TextEncoding marked = detectTextEncoding(bytes);
    if (marked == TextEncoding::Utf16LE || marked == TextEncoding::Utf16BE)
        return decodeText(bytes, marked);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1251(bytes);
}

QChar detectSeparator(const QString &text)
{
    int semicolons = 0, commas = 0, tabs = 0;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!inQuotes && c == QLatin1Char(';'))
            ++semicolons;
        else if (!inQuotes && c == QLatin1Char(','))
            ++commas;
        else if (!inQuotes && c == QLatin1Char('\t'))
            ++tabs;
    }
    if (tabs > semicolons && tabs > commas)
        return QLatin1Char('\t');
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

SheetTable parse(const QByteArray &bytes)
{
    const QString text = decode(bytes);
    const QChar separator = detectSeparator(text);
    SheetTable table;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool fieldQuoted = false;
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0;
    auto endRecord = [&] {
        record.append(field);
        field.clear();
        fieldQuoted = false;
        const bool blank = record.size() == 1 && record.first().trimmed().isEmpty();
        if (!blank) {
            if (table.header.isEmpty()) {
                table.header = record;
            } else {
                table.rows.append(record);
                table.sourceLines.append(recordLine);
            }
        }
        record.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                // A line break inside a field is kept as one '\n', whichever the file used.
                if (c == QLatin1Char('\r')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                        ++i;
                    ++line;
                    field.append(QLatin1Char('\n'));
                } else {
                    field.append(c);
                }
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty() && !fieldQuoted) {
            inQuotes = true;
            fieldQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            record.append(field);
            field.clear();
            fieldQuoted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
            recordLine = line;
        } else {
            field.append(c);
        }
    }
    if (inQuotes)
        throw VeldoraError(QStringLiteral("Не закрыты кавычки поля, открытые в строке %1 файла.").arg(quoteLine));
    if (!field.isEmpty() || !record.isEmpty())
        endRecord();
    if (table.header.isEmpty())
        throw VeldoraError(QStringLiteral("В файле нет строки заголовков."));
    for (QString &name : table.header)
        name = name.trimmed();
    return table;
}

QString quoted(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString escaped = field;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace CsvReader
