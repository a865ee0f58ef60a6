#include "journal/JournalExport.h"

#include "batch/CsvReader.h"
#include "batch/XlsxFile.h"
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
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        QList<QList<XlsxFile::Cell>> sheet;
        for (const JournalEntry &entry : entries) {
            const QStringList texts = cells(entry);
            QList<XlsxFile::Cell> row;
            for (qsizetype c = 0; c < texts.size(); ++c)
                row.append({texts.at(c), c == 0 || c == AmountColumn});
            sheet.append(row);
        }
        SafeFile::write(path, XlsxFile::write(QStringLiteral("Журнал платежей"), header(), sheet));
        return;
    }
    const QChar separator = QLatin1Char(';');
    QString csv;
    auto line = [&](const QStringList &fields) {
        QStringList quoted;
        for (const QString &field : fields)
            quoted.append(CsvReader::quoted(field, separator));
        csv += quoted.join(separator) + QStringLiteral("\r\n");
    };
    line(header());
    for (const JournalEntry &entry : entries)
        line(cells(entry));
    SafeFile::write(path, QByteArray("\xEF\xBB\xBF") + csv.toUtf8());
}

} // namespace JournalExport
