#include "journal/JournalStatements.h"

#include "document/DocumentFill.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

#include <QDate>
#include <QDir>
#include <QLocale>

namespace JournalStatements {

const QList<Ground> &refundGrounds()
{
    static const QList<Ground> grounds{
        {QStringLiteral("мировое соглашение (соглашение о примирении), отказ истца от иска или признание иска "
                        "ответчиком до принятия решения судом первой инстанции, подп. 3 п. 1 ст. 333.40 НК РФ"),
            70, false},
        {QStringLiteral("мировое соглашение (соглашение о примирении), отказ истца от иска или признание иска "
                        "ответчиком на стадии рассмотрения дела судом апелляционной инстанции, подп. 3 п. 1 "
                        "ст. 333.40 НК РФ"),
            50, false},
        {QStringLiteral("мировое соглашение (соглашение о примирении), отказ истца от иска или признание иска "
                        "ответчиком на стадии рассмотрения дела судом кассационной инстанции, подп. 3 п. 1 "
                        "ст. 333.40 НК РФ"),
            30, false},
        {QStringLiteral("заявление (жалоба) возвращено или в его принятии отказано, подп. 2 п. 1 ст. 333.40 НК РФ"),
            100, false},
        {QStringLiteral("производство по делу прекращено или заявление оставлено без рассмотрения, подп. 3 п. 1 "
                        "ст. 333.40 НК РФ"),
            100, false},
        {QStringLiteral("уплата государственной пошлины в большем размере, чем предусмотрено главой 25.3 НК РФ, "
                        "подп. 1 п. 1 ст. 333.40 НК РФ"),
            100, true},
    };
    return grounds;
}

const QList<Ground> &offsetGrounds()
{
    static const QList<Ground> grounds{
        {QStringLiteral("судебный приказ отменен (в принятии заявления о выдаче судебного приказа отказано), "
                        "уплаченная за него пошлина засчитывается в счет пошлины за исковое заявление"),
            100, false},
        {QStringLiteral("государственная пошлина уплачена излишне и подлежит зачету в счет пошлины за "
                        "аналогичное действие, п. 6 ст. 333.40 НК РФ"),
            100, true},
    };
    return grounds;
}

namespace {
const Ground &groundOf(const Request &request)
{
    const QList<Ground> &grounds = request.kind == Kind::Refund ? refundGrounds() : offsetGrounds();
    return grounds.at(std::clamp<qsizetype>(request.ground, 0, grounds.size() - 1));
}

QString words(Currency value)
{
    const QString text = DocumentFill::amountInWordsText(value);
    // "1234 ( одна тысяча ... ) рубля 56 коп.": the words between the brackets and the nouns.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return text;
    return (text.mid(open + 1, close - open - 1).trimmed() + text.mid(close + 1)).simplified();
}

QString orDash(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text.trimmed();
}
} // namespace

Currency amountAsked(const JournalEntry &entry, const Request &request)
{
    const Ground &ground = groundOf(request);
    if (ground.partOnly)
        return std::clamp<Currency>(roundedToKopecks(request.amount), 0, entry.amount);
    // Exact: the duty is at most fourteen digits of rubles, times 100 fits.
    return roundedToKopecks(entry.amount * ground.percent / 100);
}

QString templateFileName(Kind kind)
{
    return kind == Kind::Refund ? QStringLiteral("vozvrat.rtf") : QStringLiteral("zachet.rtf");
}

void fill(RichDocument &document, const QString &programFolder, const JournalEntry &entry, const Request &request)
{
    const QString path = QDir(programFolder).filePath(templateFileName(request.kind));
    document.load(RtfReader::readFile(path));
    const Ground &ground = groundOf(request);
    const Currency asked = amountAsked(entry, request);
    QString doc = JournalEntry::kindName(entry.kind);
    if (!entry.orderNumber.isEmpty())
        doc += QStringLiteral(" № ") + entry.orderNumber;
    const QString paidOn = entry.orderDate.isEmpty()
        ? QLocale().toString(entry.made.toLocalTime().date(), QStringLiteral("dd.MM.yyyy"))
        : entry.orderDate;
    doc += QStringLiteral(" от ") + paidOn;
    QString inn = entry.payer.INN.trimmed();
    if (!entry.payer.KPP.trimmed().isEmpty())
        inn += QStringLiteral(" / ") + entry.payer.KPP.trimmed();
    QString account = entry.payer.numer.trimmed();
    if (!entry.payer.bank_name.trimmed().isEmpty())
        account += QStringLiteral(" в ") + entry.payer.bank_name.trimmed();
    if (!entry.payer.bik.trimmed().isEmpty())
        account += QStringLiteral(", БИК ") + entry.payer.bik.trimmed();
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("#S_TO#"),
            orDash(request.to.isEmpty() ? QStringLiteral("В налоговый орган по месту нахождения суда") : request.to)},
        {QStringLiteral("#S_PAYER#"), orDash(entry.payer.FIOplt)},
        {QStringLiteral("#S_ADDRESS#"), orDash(entry.payer.Adres)},
        {QStringLiteral("#S_INN#"), orDash(inn)},
        {QStringLiteral("#S_DOC#"), doc},
        {QStringLiteral("#S_PAIDWORDS#"), words(entry.amount)},
        {QStringLiteral("#S_PAID#"), Money::currencyText(entry.amount)},
        {QStringLiteral("#S_COURT#"), orDash(entry.recipient.name_court)},
        {QStringLiteral("#S_CASE#"),
            entry.caseNumber.trimmed().isEmpty() ? QStringLiteral("№ ______")
                                                 : QStringLiteral("№ ") + entry.caseNumber},
        {QStringLiteral("#S_GROUND#"), ground.text},
        {QStringLiteral("#S_SHARE#"),
            ground.partOnly             ? QStringLiteral("излишне уплаченную часть")
                : ground.percent == 100 ? QStringLiteral("всю сумму уплаченной")
                                        : QString::number(ground.percent) + QStringLiteral(" % уплаченной")},
        {QStringLiteral("#S_SUMWORDS#"), words(asked)},
        {QStringLiteral("#S_SUM#"), Money::currencyText(asked)},
        {QStringLiteral("#S_ACCOUNT#"), orDash(account)},
        {QStringLiteral("#S_TARGET#"),
            orDash(request.target.isEmpty() ? QStringLiteral("за подачу искового заявления по тому же требованию")
                                            : request.target)},
        {QStringLiteral("#S_DATE#"), QLocale().toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy"))},
    };
    document.replaceAll(values);
}

} // namespace JournalStatements
