#include "document/BankExchange.h"

#include "document/DocumentNames.h"
#include "platform/SafeFile.h"
#include "platform/TextEncoding.h"
#include "platform/VeldoraError.h"

#include <QDate>

#include <algorithm>

namespace {

const QString kDateForm = QStringLiteral("dd.MM.yyyy");
const QString kOrderKind = QStringLiteral("Платежное поручение");

QDate orderDate(const BankFields::PaymentOrderFields &order)
{
    return QDate::fromString(order.date.trimmed(), kDateForm);
}

// A value on one line: a line break inside it would end the pair early and start a line of its
// own that a reader takes for a key.
QString oneLine(QString value)
{
    for (QChar &c : value) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return value;
}

// The amount in rubles with a point and two digits of kopecks: "1000.00".
QString amountText(Currency amount)
{
    const qint64 kopecks = BankFields::kopecksOf(amount);
    return QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

struct Pair {
    QString key;
    QString value;
};

// One document section's pairs, in the order of the format's description.
QList<Pair> documentPairs(const BankFields::PaymentOrderFields &o)
{
    return {
        {QStringLiteral("СекцияДокумент"), kOrderKind},
        {QStringLiteral("Номер"), o.number.trimmed()},
        {QStringLiteral("Дата"), o.date.trimmed()},
        {QStringLiteral("Сумма"), amountText(o.amount)},
        {QStringLiteral("ПлательщикСчет"), o.payerAccount},
        {QStringLiteral("Плательщик"), o.payerName},
        {QStringLiteral("ПлательщикИНН"), o.payerInn},
        {QStringLiteral("Плательщик1"), o.payerName},
        {QStringLiteral("ПлательщикРасчСчет"), o.payerAccount},
        {QStringLiteral("ПлательщикБанк1"), o.payerBank},
        {QStringLiteral("ПлательщикБИК"), o.payerBik},
        {QStringLiteral("ПлательщикКорсчет"), o.payerCorrAccount},
        {QStringLiteral("ПолучательСчет"), o.recipientAccount},
        {QStringLiteral("Получатель"), o.recipientName},
        {QStringLiteral("ПолучательИНН"), o.recipientInn},
        {QStringLiteral("Получатель1"), o.recipientName},
        {QStringLiteral("ПолучательРасчСчет"), o.recipientAccount},
        {QStringLiteral("ПолучательБанк1"), o.recipientBank},
        {QStringLiteral("ПолучательБИК"), o.recipientBik},
        {QStringLiteral("ПолучательКорсчет"), o.recipientCorrAccount},
        {QStringLiteral("ВидОплаты"), o.operationKind},
        {QStringLiteral("Код"), o.code},
        {QStringLiteral("СтатусСоставителя"), o.payerStatus},
        {QStringLiteral("ПлательщикКПП"), o.payerKpp},
        {QStringLiteral("ПолучательКПП"), o.recipientKpp},
        {QStringLiteral("ПоказательКБК"), o.kbk},
        {QStringLiteral("ОКАТО"), o.oktmo},
        {QStringLiteral("ПоказательОснования"), o.basis},
        {QStringLiteral("ПоказательПериода"), o.period},
        {QStringLiteral("ПоказательНомера"), o.docNumber},
        {QStringLiteral("ПоказательДаты"), o.docDate},
        {QStringLiteral("Очередность"), o.priority},
        {QStringLiteral("НазначениеПлатежа"), o.purpose},
    };
}

QString orderName(const BankFields::PaymentOrderFields &order)
{
    return order.number.trimmed().isEmpty() ? kOrderKind
                                            : QStringLiteral("%1 № %2").arg(kOrderKind, order.number.trimmed());
}

void checkOrders(const QList<BankFields::PaymentOrderFields> &orders)
{
    if (orders.isEmpty())
        throw VeldoraError(QStringLiteral("Нет платежных поручений для выгрузки в банк"));
    for (const BankFields::PaymentOrderFields &order : orders) {
        const QStringList problems = BankExchange::orderProblems(order);
        if (!problems.isEmpty())
            throw VeldoraError(QStringLiteral("%1 нельзя выгрузить в банк:\n%2")
                                   .arg(orderName(order), problems.join(QLatin1Char('\n'))));
    }
}

} // namespace

namespace BankExchange {

QStringList orderProblems(const BankFields::PaymentOrderFields &order)
{
    QStringList problems;
    const QString number = order.number.trimmed();
    if (number.isEmpty())
        problems << QStringLiteral("не указан номер платежного поручения");
    else if (number.size() > 6 || !std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); })
        || number.toInt() == 0)
        problems << QStringLiteral("номер платежного поручения — от 1 до 6 цифр, не ноль");
    if (!orderDate(order).isValid())
        problems << QStringLiteral("дата платежного поручения не в виде ДД.ММ.ГГГГ");
    if (order.amount <= 0)
        problems << QStringLiteral("не указана сумма платежа");
    if (order.payerName.trimmed().isEmpty())
        problems << QStringLiteral("не указан плательщик");
    if (order.payerAccount.trimmed().isEmpty())
        problems << QStringLiteral("не указан счет плательщика");
    if (order.recipientName.trimmed().isEmpty() || order.recipientAccount.trimmed().isEmpty())
        problems << QStringLiteral("не указан получатель или его счет");
    return problems;
}

QStringList lines(const QList<BankFields::PaymentOrderFields> &orders, const QDateTime &created)
{
    QDate first;
    QDate last;
    QStringList accounts;
    for (const BankFields::PaymentOrderFields &order : orders) {
        const QDate date = orderDate(order);
        if (date.isValid()) {
            first = first.isValid() ? std::min(first, date) : date;
            last = last.isValid() ? std::max(last, date) : date;
        }
        const QString account = oneLine(order.payerAccount.trimmed());
        if (!accounts.contains(account))
            accounts << account;
    }
    if (!first.isValid())
        first = last = created.date();

    QStringList out{
        QStringLiteral("1CClientBankExchange"),
        QStringLiteral("ВерсияФормата=1.03"),
        QStringLiteral("Кодировка=Windows"),
        QStringLiteral("Отправитель=Велдора"),
        QStringLiteral("Получатель="),
        QStringLiteral("ДатаСоздания=") + created.date().toString(kDateForm),
        QStringLiteral("ВремяСоздания=") + created.time().toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("ДатаНачала=") + first.toString(kDateForm),
        QStringLiteral("ДатаКонца=") + last.toString(kDateForm),
    };
    for (const QString &account : accounts)
        out << QStringLiteral("РасчСчет=") + account;
    out << QStringLiteral("Документ=") + kOrderKind;
    for (const BankFields::PaymentOrderFields &order : orders) {
        for (const Pair &pair : documentPairs(order))
            out << pair.key + QLatin1Char('=') + oneLine(pair.value);
        out << QStringLiteral("КонецДокумента");
    }
    out << QStringLiteral("КонецФайла");
    return out;
}

QByteArray fileBytes(const QList<BankFields::PaymentOrderFields> &orders, const QDateTime &created)
{
    checkOrders(orders);
    // Each value is tried on its own, so that a character with no byte is named with its field.
    for (const BankFields::PaymentOrderFields &order : orders) {
        for (const Pair &pair : documentPairs(order)) {
            const QString value = oneLine(pair.value);
            if (encodeWindows1251Exactly(value))
                continue;
            for (const QChar c : value) {
                if (!encodeWindows1251Exactly(QStringView(&c, 1)))
                    throw VeldoraError(QStringLiteral("%1 нельзя выгрузить в банк: в поле «%2» знак «%3», которого "
                                                      "нет в кодировке Windows-1251. Замените его в реквизитах.")
                                           .arg(orderName(order), pair.key, QString(c)));
            }
        }
    }
    QByteArray bytes;
    for (const QString &line : lines(orders, created)) {
        const std::optional<QByteArray> encoded = encodeWindows1251Exactly(line);
        // Every value was tried above and the keys are the format's own.
        if (!encoded)
            throw VeldoraError(QStringLiteral("Строку «%1» нельзя записать в кодировке Windows-1251").arg(line));
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

void write(const QString &path, const QList<BankFields::PaymentOrderFields> &orders, const QDateTime &created)
{
    SafeFile::write(path, fileBytes(orders, created));
}

QString proposedFileName(const BankFields::PaymentOrderFields &order)
{
    QString name = orderName(order);
    if (orderDate(order).isValid())
        name += QStringLiteral(" от ") + order.date.trimmed();
    return DocumentNames::safeFileName(name) + QStringLiteral(".txt");
}

} // namespace BankExchange
