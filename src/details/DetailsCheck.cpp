#include "details/DetailsCheck.h"

#include <algorithm>
#include <array>

namespace {

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool allZeros(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'0'; });
}

int digit(const QString &text, qsizetype i)
{
    return text.at(i).unicode() - u'0';
}

// The check digit of the first weights.size() digits: the weighted sum modulo 11, then 10.
template <std::size_t N>
int checkDigit(const QString &digits, const std::array<int, N> &weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i)
        sum += weights[i] * digit(digits, qsizetype(i));
    return sum % 11 % 10;
}

// The account key: the three digits that stand for the bank, then the 20 digits of the
// account, weighted 7, 1, 3 over and over; the last digits of the products add up to a
// multiple of ten.
bool keyHolds(const QString &bankDigits, const QString &account)
{
    static constexpr std::array<int, 3> weights = {7, 1, 3};
    const QString all = bankDigits + account;
    int sum = 0;
    for (qsizetype i = 0; i < all.size(); ++i)
        sum += digit(all, i) * weights[std::size_t(i % 3)] % 10;
    return sum % 10 == 0;
}

QString accountShapeProblem(const QString &account)
{
    return account.size() == 20 && allDigits(account) ? QString() : QStringLiteral("нужно 20 цифр");
}

QString keyProblem(const QString &account, const QString &bik, bool bankOfRussia)
{
    if (!DetailsCheck::bikProblem(bik).isEmpty())
        return {};
    const QString bank = bankOfRussia ? QLatin1Char('0') + bik.mid(4, 2) : bik.right(3);
    return keyHolds(bank, account) ? QString() : QStringLiteral("не сходится контрольный ключ с БИК %1").arg(bik);
}

// The checks of one record, gathered with the names of its fields.
class Checker
{
public:
    // `missing` is the whole message for an empty value; `label` heads any other message.
    void require(const char *field, const QString &value, const QString &missing)
    {
        if (value.isEmpty())
            add(field, missing);
    }
    void check(const char *field, const QString &label, const QString &problem)
    {
        if (!problem.isEmpty())
            add(field, label + QStringLiteral(": ") + problem);
    }
    void add(const char *field, const QString &message) { m_problems.append({QLatin1String(field), message}); }
    QList<DetailsCheck::Problem> problems() const { return m_problems; }

private:
    QList<DetailsCheck::Problem> m_problems;
};

QString notGiven(const QString &label)
{
    return label + QStringLiteral(" не указан");
}

} // namespace

namespace DetailsCheck {

QString innProblem(const QString &inn)
{
    if (!allDigits(inn) || (inn.size() != 10 && inn.size() != 12))
        return QStringLiteral("нужно 10 или 12 цифр");
    if (allZeros(inn))
        return QStringLiteral("не может состоять из одних нулей");
    bool sound = false;
    if (inn.size() == 10) {
        sound = checkDigit(inn, std::array{2, 4, 10, 3, 5, 9, 4, 6, 8}) == digit(inn, 9);
    } else {
        sound = checkDigit(inn, std::array{7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == digit(inn, 10)
            && checkDigit(inn, std::array{3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == digit(inn, 11);
    }
    return sound ? QString() : QStringLiteral("неверное контрольное число");
}

QString kppProblem(const QString &kpp)
{
    auto capitalOrDigit = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); };
    const bool sound = kpp.size() == 9 && allDigits(kpp.left(4)) && capitalOrDigit(kpp.at(4))
        && capitalOrDigit(kpp.at(5)) && allDigits(kpp.right(3));
    return sound ? QString()
                 : QStringLiteral("нужно 9 знаков: 4 цифры, 2 цифры или заглавные латинские буквы, 3 цифры");
}

QString bikProblem(const QString &bik)
{
    return bik.size() == 9 && allDigits(bik) ? QString() : QStringLiteral("нужно 9 цифр");
}

QString kbkProblem(const QString &kbk)
{
    if (kbk.size() != 20 || !allDigits(kbk))
        return QStringLiteral("нужно 20 цифр");
    return allZeros(kbk) ? QStringLiteral("не может состоять из одних нулей") : QString();
}

QString oktmoProblem(const QString &oktmo)
{
    return (oktmo.size() == 8 || oktmo.size() == 11) && allDigits(oktmo) ? QString()
                                                                         : QStringLiteral("нужно 8 или 11 цифр");
}

QString uinProblem(const QString &uin)
{
    if ((uin.size() != 20 && uin.size() != 25) || !allDigits(uin))
        return QStringLiteral("нужно 20 или 25 цифр");
    return allZeros(uin) ? QStringLiteral("не может состоять из одних нулей") : QString();
}

QString accountProblem(const QString &account, const QString &bik)
{
    if (const QString shape = accountShapeProblem(account); !shape.isEmpty())
        return shape;
    if (account.startsWith(QLatin1String("03")))
        return {};
    const bool bankOfRussia = account.startsWith(QLatin1String("40102")) || bik.endsWith(QLatin1String("000"))
        || bik.endsWith(QLatin1String("001")) || bik.endsWith(QLatin1String("002"));
    return keyProblem(account, bik, bankOfRussia);
}

QString correspondentAccountProblem(const QString &account, const QString &bik)
{
    if (const QString shape = accountShapeProblem(account); !shape.isEmpty())
        return shape;
    return keyProblem(account, bik, true);
}

QList<Problem> checkRecipient(const RecipientFillText &recipient)
{
    const QString name = recipient.dest.trimmed();
    const QString inn = recipient.destINN.trimmed();
    const QString kpp = recipient.destKPP.trimmed();
    const QString account = recipient.numer.trimmed();
    const QString bik = recipient.bik.trimmed();
    const QString eks = recipient.ks.trimmed();
    const QString kbk = recipient.kbk.trimmed();
    const QString oktmo = recipient.OKATO.trimmed();

    const QString innLabel = QStringLiteral("ИНН получателя");
    const QString kppLabel = QStringLiteral("КПП получателя");
    const QString accountLabel = QStringLiteral("Счет получателя");
    const QString bikLabel = QStringLiteral("БИК банка получателя");
    const QString eksLabel = QStringLiteral("Кор. счет банка получателя (ЕКС)");
    const QString kbkLabel = QStringLiteral("КБК");

    Checker c;
    c.require("dest", name, QStringLiteral("Наименование получателя не указано"));
    c.require("destINN", inn, notGiven(innLabel));
    if (!inn.isEmpty())
        c.check("destINN", innLabel, innProblem(inn));
    c.require("destKPP", kpp, notGiven(kppLabel));
    if (!kpp.isEmpty())
        c.check("destKPP", kppLabel, kppProblem(kpp));
    c.require("numer", account, notGiven(accountLabel));
    if (!account.isEmpty())
        c.check("numer", accountLabel, accountProblem(account, bik));
    c.require("bik", bik, notGiven(bikLabel));
    if (!bik.isEmpty())
        c.check("bik", bikLabel, bikProblem(bik));
    c.require("ks", eks, notGiven(eksLabel));
    if (!eks.isEmpty()) {
        QString problem = correspondentAccountProblem(eks, bik);
        if (problem.isEmpty() && account.startsWith(QLatin1String("03")) && !eks.startsWith(QLatin1String("40102")))
            problem = QStringLiteral("у казначейского счета это единый казначейский счет, он начинается с 40102");
        c.check("ks", eksLabel, problem);
    }
    c.require("kbk", kbk, notGiven(kbkLabel));
    if (!kbk.isEmpty())
        c.check("kbk", kbkLabel, kbkProblem(kbk));
    // The code of the place where the court sits; a note in its place is no code either.
    if (std::none_of(oktmo.cbegin(), oktmo.cend(), [](QChar ch) { return ch.isDigit(); }))
        c.add("OKATO", QStringLiteral("ОКТМО не указан: это код места, где находится суд (он есть на сайте суда)"));
    else
        c.check("OKATO", QStringLiteral("ОКТМО"), oktmoProblem(oktmo));
    return c.problems();
}

QList<Problem> checkPayer(const PayerFillText &payer)
{
    const QString inn = payer.INN.trimmed();
    const QString kpp = payer.KPP.trimmed();
    const QString account = payer.numer.trimmed();
    const QString bik = payer.bik.trimmed();
    auto none = [](const QString &v) { return v.isEmpty() || v == QLatin1String("0"); };

    Checker c;
    if (!none(inn))
        c.check("INN", QStringLiteral("ИНН плательщика"), innProblem(inn));
    if (!none(kpp))
        c.check("KPP", QStringLiteral("КПП плательщика"), kppProblem(kpp));
    else if (inn.size() == 10 && allDigits(inn))
        c.add("KPP", QStringLiteral("КПП плательщика не указан: у организации он обязателен"));
    if (!account.isEmpty())
        c.check("numer", QStringLiteral("Счет плательщика"), accountProblem(account, bik));
    if (!bik.isEmpty())
        c.check("bik", QStringLiteral("БИК банка плательщика"), bikProblem(bik));
    if (const QString ks = payer.ks.trimmed(); !none(ks))
        c.check("ks", QStringLiteral("Корр. счет банка плательщика"), correspondentAccountProblem(ks, bik));
    if (const QString uin = payer.UIN.trimmed(); !none(uin))
        c.check("UIN", QStringLiteral("УИН"), uinProblem(uin));
    return c.problems();
}

QList<Problem> checkPayerIdentified(const PayerFillText &payer, const RecipientFillText &recipient)
{
    const QString inn = payer.INN.trimmed();
    const QString uin = payer.UIN.trimmed();
    const bool hasInn = (inn.size() == 10 || inn.size() == 12) && allDigits(inn) && !allZeros(inn);
    const bool budget = recipient.numer.trimmed().startsWith(QLatin1String("03"));
    Checker c;
    if (budget && !hasInn && (uin.isEmpty() || uin == QLatin1String("0")))
        c.add("UIN",
            QStringLiteral("У плательщика нет ИНН: для платежа в бюджет нужен УИН начисления (поле 22 "
                           "поручения, индекс документа квитанции), иначе банк платеж не примет"));
    return c.problems();
}

QStringList documentProblems(const FillInput &input)
{
    // The calculation sheet carries no payment details.
    if (input.documentKind == CalculationSheetKind)
        return {};
    QList<Problem> problems;
    if (!input.omitRecipient)
        problems += checkRecipientToday(input.recipient);
    if (!input.omitPayer)
        problems += checkPayer(input.payer);
    if (!input.omitPayer && !input.omitRecipient)
        problems += checkPayerIdentified(input.payer, input.recipient);
    QStringList messages;
    for (const Problem &p : problems)
        messages.append(p.message);
    // The order's own date (field 4), typed in the main window: a bank takes only a whole date.
    const QString date = input.orderDate.trimmed();
    if (input.documentKind == PaymentOrderKind && !date.isEmpty()
        && !QDate::fromString(date, QStringLiteral("dd.MM.yyyy")).isValid())
        messages.append(QStringLiteral("Дата поручения «%1» — не дата вида ДД.ММ.ГГГГ").arg(date));
    return messages;
}

QString printQuestion(const QStringList &problems)
{
    QString text = QStringLiteral("В реквизитах документа есть ошибки, банк может его не принять:\n");
    for (const QString &problem : problems)
        text += QStringLiteral("\n– ") + problem;
    return text + QStringLiteral("\n\nВсё равно продолжить?");
}

} // namespace DetailsCheck
