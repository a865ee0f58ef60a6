#include "batch/TableFile.h"

#include "batch/CsvReader.h"
#include "batch/XlsxFile.h"

namespace TableFile {

QByteArray csv(const QStringList &header, const QList<QStringList> &rows)
{
    const QChar separator = QLatin1Char(';');
    QString text;
    auto line = [&](const QStringList &fields) {
        QStringList quoted;
        quoted.reserve(fields.size());
        for (const QString &field : fields)
            quoted.append(CsvReader::quoted(field, separator));
        text += quoted.join(separator) + QStringLiteral("\r\n");
    };
    line(header);
    for (const QStringList &row : rows)
        line(row);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray workbook(
    const QString &sheetName, const QStringList &header, const QList<QStringList> &rows, const QList<int> &numberColumns)
{
    QList<QList<XlsxFile::Cell>> sheet;
    sheet.reserve(rows.size());
    for (const QStringList &texts : rows) {
        QList<XlsxFile::Cell> row;
        row.reserve(texts.size());
        for (qsizetype c = 0; c < texts.size(); ++c)
            row.append({texts.at(c), numberColumns.contains(int(c))});
        sheet.append(row);
    }
    return XlsxFile::write(sheetName, header, sheet);
}

} // namespace TableFile
