#include "batch/BatchRegister.h"

#include "batch/TableFile.h"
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
    QList<QStringList> lines;
    lines.reserve(rows.size());
    for (const BatchRowResult &row : rows)
        lines.append(cells(row));
    SafeFile::write(csvPath, TableFile::csv(header(), lines));
    SafeFile::write(xlsxPath, TableFile::workbook(QStringLiteral("Реестр"), header(), lines, {0, 1, DutyColumn}));
}

} // namespace BatchRegister
