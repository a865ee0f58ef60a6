// The checks of a recipient against the courts and the treasury values built into the program.
#include "details/DetailsCheck.h"

#include "data/CourtTables.h"
#include "details/TreasuryValues.h"
#include "platform/Clock.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

QString folded(const QString &text)
{
    QString result = text.simplified().toCaseFolded();
    result.replace(QChar(u'ё'), QChar(u'е'));
    return result;
}

QString day(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// What the built-in table says of a court known by its name: its subject and the first two
// digits of the ОКТМО of that subject's courts.
struct KnownCourt {
    QString subject;
    QSet<QString> subjectCodes;
};

const QHash<QString, KnownCourt> &knownCourts()
{
    static const QHash<QString, KnownCourt> known = [] {
        QHash<QString, QSet<QString>> codes;
        for (const CourtTables::CourtRow &row : CourtTables::builtInCourts()) {
            if (row.oktmo.size() == 8)
                codes[row.subject].insert(row.oktmo.left(2));
        }
        QHash<QString, KnownCourt> byName;
        for (const CourtTables::CourtRow &row : CourtTables::builtInCourts())
            byName.insert(folded(row.name), {row.subject, codes.value(row.subject)});
        return byName;
    }();
    return known;
}

enum class CourtKind {
    Unknown,
    Arbitration,
    General,
};

// What the name says: the arbitration courts (and the Intellectual Property Court) pay to
// one КБК, the courts of general jurisdiction, military courts and magistrates to another.
// The Supreme Court hears both kinds of case and is left alone.
CourtKind kindByName(const QString &name)
{
    const QString n = folded(name);
    if (n.contains(QStringLiteral("арбитражн")) || n.contains(QStringLiteral("интеллектуальным правам")))
        return CourtKind::Arbitration;
    if (n.contains(QStringLiteral("верховный суд российской федерации")))
        return CourtKind::Unknown;
    if (n.contains(QStringLiteral("суд")) || n.contains(QStringLiteral("мировой судья")))
        return CourtKind::General;
    return CourtKind::Unknown;
}

QString currentValue(const TreasuryValues &values, const QString &field, const QDate &date)
{
    const std::optional<TreasuryValues::Value> v = values.on(field, date);
    return v ? v->value : QString();
}

} // namespace

namespace DetailsCheck {

QList<Problem> checkAgainstCourts(const RecipientFillText &recipient, const QDate &paymentDate)
{
    QList<Problem> problems;
    const auto add = [&problems](const char *field, const QString &message) {
        problems.append({QLatin1String(field), message});
    };
    const TreasuryValues &treasury = TreasuryValues::builtIn();
    const QString kbk = recipient.kbk.trimmed();
    const QString oktmo = recipient.OKATO.trimmed();
    const QString name = recipient.name_court.simplified();

    // The КБК of the other kind of court.
    const QString arbitrationKbk = currentValue(treasury, QStringLiteral("kbk_AS"), paymentDate);
    const QString generalKbk = currentValue(treasury, QStringLiteral("kbk_OS"), paymentDate);
    const QString supremeKbk = currentValue(treasury, QStringLiteral("kbk_VS"), paymentDate);
    const CourtKind kind = kindByName(name);
    if (kind == CourtKind::Arbitration && !kbk.isEmpty() && (kbk == generalKbk || kbk == supremeKbk))
        add("kbk",
            QStringLiteral("КБК %1 — для судов общей юрисдикции, а «%2» — арбитражный суд: нужен КБК %3")
                .arg(kbk, name, arbitrationKbk));
    else if (kind == CourtKind::General && !kbk.isEmpty() && kbk == arbitrationKbk)
        add("kbk",
            QStringLiteral("КБК %1 — для арбитражных судов, а «%2» — суд общей юрисдикции: нужен КБК %3")
                .arg(kbk, name, generalKbk));

    // An ОКТМО of another subject than the court's.
    const auto known = knownCourts().constFind(folded(name));
    if (known != knownCourts().cend() && !known->subjectCodes.isEmpty() && oktmo.size() >= 8 && allDigits(oktmo)
        && !known->subjectCodes.contains(oktmo.left(2))) {
        QStringList codes(known->subjectCodes.cbegin(), known->subjectCodes.cend());
        codes.sort();
        add("OKATO",
            QStringLiteral("ОКТМО %1 не из субъекта суда: у места в субъекте «%2» ОКТМО начинается с %3")
                .arg(oktmo, known->subject, codes.join(QStringLiteral(" или "))));
    }

    // A settlement's code of 11 digits, which the Bank of Russia's checks refuse from that day.
    const QDate settlementCodesRefused(2026, 9, 21);
    if (oktmo.size() == 11 && allDigits(oktmo) && paymentDate >= settlementCodesRefused)
        add("OKATO",
            QStringLiteral("ОКТМО %1 из 11 цифр: с %2 банк принимает только 8 цифр (%3)")
                .arg(oktmo, day(settlementCodesRefused), oktmo.left(8)));

    // A treasury value that had given way to another by the payment day.
    struct Checked {
        const char *field;
        const char *treasuryField;
        QString label;
        QString value;
    };
    const QList<Checked> checked = {
        {"dest", "recipient", QStringLiteral("Наименование получателя"), recipient.dest},
        {"destINN", "recipient_inn", QStringLiteral("ИНН получателя"), recipient.destINN},
        {"destKPP", "recipient_kpp", QStringLiteral("КПП получателя"), recipient.destKPP},
        {"numer", "treasury_account", QStringLiteral("Счет получателя"), recipient.numer},
        {"ks", "single_treasury_account", QStringLiteral("Кор. счет банка получателя (ЕКС)"), recipient.ks},
        {"bik", "bik", QStringLiteral("БИК банка получателя"), recipient.bik},
        {"bank_name", "bank_name", QStringLiteral("Наименование банка получателя"), recipient.bank_name},
    };
    for (const Checked &c : checked) {
        const QString field = QLatin1String(c.treasuryField);
        const QString value = folded(c.value);
        const std::optional<TreasuryValues::Value> now = treasury.on(field, paymentDate);
        if (value.isEmpty() || !now || folded(now->value) == value)
            continue;
        for (const TreasuryValues::Value &old : treasury.history(field)) {
            if (folded(old.value) == value && old.to.isValid() && old.to < paymentDate) {
                add(c.field,
                    QStringLiteral("%1: «%2» сменилось %3, с этого дня — «%4»")
                        .arg(c.label, c.value.simplified(), day(old.to.addDays(1)), now->value));
                break;
            }
        }
    }
    return problems;
}

QList<Problem> checkRecipientToday(const RecipientFillText &recipient)
{
    // A field the ordinary checks found fault with is told of once, by them.
    QList<Problem> problems = checkRecipient(recipient);
    QSet<QString> faulty;
    for (const Problem &problem : problems)
        faulty.insert(problem.field);
    for (const Problem &problem : checkAgainstCourts(recipient, Clock::instance().today())) {
        if (!faulty.contains(problem.field))
            problems.append(problem);
    }
    return problems;
}

} // namespace DetailsCheck
