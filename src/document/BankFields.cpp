#include "document/BankFields.h"

#include "document/SUmmPROP.h"
#include "platform/VeldoraError.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

constexpr Currency kKopeck = CurrencyScale / 100;
constexpr qint64 kMilliardRubles = 1000000000;

// Kopecks of an amount, by the one rounding of amounts (a fill's amount is whole already).
qint64 totalKopecks(Currency amount)
{
    return roundedToKopecks(amount) / kKopeck;
}

// Noun forms by the word class of TriadInWords (index 0 unused).
using Forms = std::array<const char16_t *, 5>;
constexpr Forms kMillion = {u"", u"миллион", u"миллиона", u"миллиона", u"миллионов"};
constexpr Forms kThousand = {u"", u"тысяча", u"тысячи", u"тысячи", u"тысяч"};
constexpr Forms kRuble = {u"", u"рубль", u"рубля", u"рубля", u"рублей"};
constexpr Forms kKopeckNoun = {u"", u"копейка", u"копейки", u"копейки", u"копеек"};

QString form(const Forms &forms, int wordClass)
{
    return QString::fromUtf16(forms[static_cast<std::size_t>(wordClass)]);
}

// The class of a count of kopecks 0..99, as TriadInWords gives it for 1..999.
int kopeckClass(int kopecks)
{
    return kopecks == 0 ? 4 : TriadInWords(kopecks).wordClass;
}

} // namespace

namespace BankFields {

QString payerStatus(const QString &payerInn)
{
    const QString inn = payerInn.trimmed();
    const bool organisation =
        inn.size() == 10 && std::all_of(inn.cbegin(), inn.cend(), [](QChar c) { return c.isDigit(); });
    return organisation ? QStringLiteral("01") : QStringLiteral("13");
}

bool isEntrepreneur(const PayerFillText &payer)
{
    const QString kind = payer.kind.simplified();
    return kind.compare(QStringLiteral("ИП"), Qt::CaseInsensitive) == 0
        || kind.contains(QStringLiteral("предприниматель"), Qt::CaseInsensitive);
}

QString payerName(const PayerFillText &payer)
{
    const QString name = payer.FIOplt.simplified();
    if (!isEntrepreneur(payer) || name.isEmpty() || name.endsWith(QStringLiteral("(ИП)"), Qt::CaseInsensitive))
        return payer.FIOplt;
    return name + QStringLiteral(" (ИП)");
}

QString payerInn(const PayerFillText &payer)
{
    const QString inn = payer.INN.trimmed();
    const bool shaped = (inn.size() == 10 || inn.size() == 12)
        && std::all_of(inn.cbegin(), inn.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })
        && std::any_of(inn.cbegin(), inn.cend(), [](QChar c) { return c != u'0'; });
    return shaped ? inn : QStringLiteral("0");
}

QString payerKpp(const PayerFillText &payer)
{
    const QString kpp = payer.KPP.trimmed();
    return payerInn(payer).size() == 10 && !kpp.isEmpty() ? kpp : QStringLiteral("0");
}

QString uinCode(const PayerFillText &payer)
{
    const QString uin = payer.UIN.trimmed();
    return uin.isEmpty() ? QStringLiteral("0") : uin;
}

qint64 kopecksOf(Currency amount)
{
    return totalKopecks(amount);
}

QString sumFigures(Currency amount)
{
    if (amount <= 0)
        return {};
    const qint64 kopecks = totalKopecks(amount);
    return QString::number(kopecks / 100) + QLatin1Char('-')
        + QStringLiteral("%1").arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

QString sumInWords(Currency amount)
{
    if (amount <= 0)
        return {};
    const qint64 kopecks = totalKopecks(amount);
    qint64 rubles = kopecks / 100;
    if (rubles >= kMilliardRubles)
        return {};

    QStringList words;
    auto triad = [&](qint64 scale, const Forms *noun, bool feminine) {
        const auto n = static_cast<int>(rubles / scale);
        rubles %= scale;
        if (n == 0)
            return 4;
        TriadWords t = TriadInWords(n);
        // Тысяча is feminine: одна тысяча, две тысячи.
        if (feminine && t.wordClass == 1)
            t.words.last() = QStringLiteral("одна");
        else if (feminine && t.wordClass == 2)
            t.words.last() = QStringLiteral("две");
        words << t.words;
        if (noun)
            words << form(*noun, t.wordClass);
        return t.wordClass;
    };
    triad(1000000, &kMillion, false);
    triad(1000, &kThousand, true);
    const int rubleClass = triad(1, nullptr, false);
    if (words.isEmpty())
        words << QStringLiteral("ноль");

    const int k = static_cast<int>(kopecks % 100);
    QString text = words.join(QLatin1Char(' ')) + QLatin1Char(' ') + form(kRuble, rubleClass) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + QLatin1Char(' ') + form(kKopeckNoun, kopeckClass(k));
    text[0] = text.at(0).toUpper();
    return text;
}

Currency amountOf(Currency value)
{
    return value > 0 ? value : 0;
}

PaymentOrderFields paymentOrderFields(const FillInput &input, Currency amount)
{
    PaymentOrderFields f;
    f.number = input.orderNumber;
    f.date = input.orderDate;
    f.amount = amountOf(amount);
    f.sumWords = sumInWords(f.amount);
    f.sumFigures = sumFigures(f.amount);
    if (!input.omitPayer) {
        const PayerFillText &p = input.payer;
        f.payerName = payerName(p);
        f.payerAccount = p.numer;
        f.payerBank = p.bank_name;
        f.payerBik = p.bik;
        f.payerCorrAccount = p.ks.trimmed();
        f.payerInn = payerInn(p);
        f.payerKpp = payerKpp(p);
        f.payerStatus = payerStatus(p.INN);
    }
    if (!input.omitRecipient) {
        const RecipientFillText &r = input.recipient;
        f.recipientBank = r.bank_name;
        f.recipientBik = r.bik;
        f.recipientCorrAccount = r.ks;
        f.recipientName = r.dest;
        f.recipientAccount = r.numer;
        f.recipientInn = r.destINN;
        f.recipientKpp = r.destKPP;
        f.purpose = r.purpose;
        f.kbk = r.kbk;
        f.oktmo = r.OKATO;
    }
    // A voluntary payment of a duty: a payment order, the fifth priority, no accrual, and
    // "0" for the basis, the period and the document of a tax demand. The banks' checks of the
    // rules from 01.04.2026 take "0" in 107 for every КБК but customs (153…), ask for a
    // document in 108 only on accounts 03212–03244, and allow "0" in 106 on the treasury's
    // accounts, which a court's account is.
    f.operationKind = QStringLiteral("01");
    f.priority = QStringLiteral("5");
    f.code = input.omitPayer ? QStringLiteral("0") : uinCode(input.payer);
    f.basis = QStringLiteral("0");
    f.period = QStringLiteral("0");
    f.docNumber = QStringLiteral("0");
    f.docDate = QStringLiteral("0");
    return f;
}

QList<Placeholder> placeholders(const FillInput &input, Currency amount)
{
    const PaymentOrderFields f = paymentOrderFields(input, amount);
    return {
        {QStringLiteral("#STATUS#"), f.payerStatus},
        {QStringLiteral("#SUMBANK#"), f.sumFigures},
        {QStringLiteral("#SOMPRBANK#"), f.sumWords},
        {QStringLiteral("#107#"), f.payerBank},
        {QStringLiteral("#NUMBER#"), f.number},
        {QStringLiteral("#DATE#"), f.date},
        {QStringLiteral("#OPKIND#"), f.operationKind},
        {QStringLiteral("#PRIORITY#"), f.priority},
        {QStringLiteral("#UIN#"), f.code},
        {QStringLiteral("#BASIS#"), f.basis},
        {QStringLiteral("#PERIOD#"), f.period},
        {QStringLiteral("#DOCNO#"), f.docNumber},
        {QStringLiteral("#DOCDATE#"), f.docDate},
        {QStringLiteral("#PAYERKS#"), f.payerCorrAccount},
        {QStringLiteral("#PAYERNAME#"), f.payerName},
        {QStringLiteral("#PAYERINN#"), f.payerInn},
        {QStringLiteral("#PAYERKPP#"), f.payerKpp},
        {QStringLiteral("#DOCIDX#"), input.omitPayer ? QString() : input.payer.UIN.trimmed()},
    };
}

} // namespace BankFields
