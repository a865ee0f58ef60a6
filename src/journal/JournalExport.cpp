#include "journal/JournalExport.h"

#include "batch/TableFile.h"
#include "platform/Money.h"
#include "platform/SafeFile.h"

namespace JournalExport {

namespace {
constexpr int AmountColumn = 9;
} // namespace

QStringList header()
{
    return {QStringLiteral("№"), QStringLiteral("Когда"), QStringLiteral("Кто"), QStringLiteral("Как"),
        QStringLiteral("Документ"), QStringLiteral("Номер"), QStringLiteral("Дата документа"), QStringLiteral("Дело"),
        QStringLiteral("Суд"), QStringLiteral("Сумма"), QStringLiteral("Источник суммы"), QStringLiteral("Плательщик"),
        QStringLiteral("ИНН плательщика"), QStringLiteral("Версия правил"), QStringLiteral("Пояснение"),
        QStringLiteral("Позиция списка"), QStringLiteral("Файл"), QStringLiteral("Состояние"),
        QStringLiteral("Примечание")};
}

QStringList cells(const JournalEntry &e)
{
    return {QString::number(e.id), e.made.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), e.who,
        JournalEntry::wayName(e.way), JournalEntry::kindName(e.kind), e.orderNumber, e.orderDate, e.caseNumber,
        e.court(), Money::plainText(e.amount), JournalEntry::sourceName(e.amountSource), e.payerName(), e.payer.INN,
        e.rules, e.explanation, e.catalogueRow, e.file, e.status, e.note};
}

void write(const QList<JournalEntry> &entries, const QString &path)
{
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const JournalEntry &entry : entries)
        rows.append(cells(entry));
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        SafeFile::write(path, TableFile::workbook(QStringLiteral("Журнал платежей"), header(), rows, {0, AmountColumn}));
    else
        SafeFile::write(path, TableFile::csv(header(), rows));
}

} // namespace JournalExport
