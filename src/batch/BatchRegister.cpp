#include "batch/BatchRegister.h"

#include "batch/CsvReader.h"
#include "batch/XlsxFile.h"
#include "platform/Money.h"
#include "platform/SafeFile.h"

namespace BatchRegister {

namespace {
constexpr int DutyColumn = 6;
} // namespace

QStringList header()
{
    return {QStringLiteral("№"), QStringLiteral("Строка файла"), QStringLiteral("Плательщик"), QStringLiteral("Суд"),
        QStringLiteral("Дело"), QStringLiteral("Цена иска"), QStringLiteral("Госпошлина"),
        QStringLiteral("Версия правил"), QStringLiteral("Пояснение"), QStringLiteral("Файл"), QStringLiteral("QR-код"),
        QStringLiteral("Замечания к реквизитам"), QStringLiteral("Ошибка")};
}

QStringList cells(const BatchRowResult &row)
{
    return {QString::number(row.number), QString::number(row.sourceLine), row.payer, row.court, row.caseNumber,
        row.price, row.duty ? Money::plainText(*row.duty) : QString(), row.rulesVersion, row.explanation, row.file,
        row.qr, row.problems.join(QStringLiteral("; ")), row.error};
}

void write(const QList<BatchRowResult> &rows, const QString &csvPath, const QString &xlsxPath)
{
    const QChar separator = QLatin1Char(';');
    QString csv;
    auto line = [&](const QStringList &fields) {
        QStringList quoted;
        for (const QString &field : fields)
            quoted.append(CsvReader::quoted(field, separator));
        csv += quoted.join(separator) + QStringLiteral("\r\n");
    };
    line(header());
    QList<QList<XlsxFile::Cell>> sheet;
    for (const BatchRowResult &row : rows) {
        const QStringList texts = cells(row);
        line(texts);
        QList<XlsxFile::Cell> sheetRow;
        for (qsizetype c = 0; c < texts.size(); ++c)
            sheetRow.append({texts.at(c), c == 0 || c == 1 || c == DutyColumn});
        sheet.append(sheetRow);
    }
    SafeFile::write(csvPath, QByteArray("\xEF\xBB\xBF") + csv.toUtf8());
    SafeFile::write(xlsxPath, XlsxFile::write(QStringLiteral("Реестр"), header(), sheet));
}

} // namespace BatchRegister
