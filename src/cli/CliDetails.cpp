#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "details/DetailsCheck.h"
#include "details/DetailsFiles.h"
#include "details/DetailsFillText.h"
#include "details/DetailsSession.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString NoValueText = QStringLiteral("<NoValue>");

struct DetailsArgs {
    QString action; // show, check or save
    QString file;
    QString kind; // gsp or req
    QStringList assignments;
};

// Parses "ACTION FILE --as KIND [key=value ...]"; the option may stand anywhere.
bool parseArgs(const QStringList &args, DetailsArgs &parsed, QTextStream &err)
{
    const char usage[] = "Использование: veldora-cli details show|check|save ФАЙЛ --as gsp|req [ключ=значение ...]\n";
    CliArguments arguments({QStringLiteral("as")});
    if (!arguments.parse(args)) {
        if (arguments.valueMissing())
            err << "После --as нужен вид файла: gsp или req\n";
        else
            err << "Неизвестный параметр: " << arguments.failedArgument() << '\n' << usage;
        return false;
    }
    parsed.kind = arguments.value(QStringLiteral("as"));
    QStringList positional = arguments.positional();
    if (positional.size() < 2) {
        err << usage;
        return false;
    }
    parsed.action = positional.takeFirst();
    parsed.file = positional.takeFirst();
    parsed.assignments = positional;
    if (parsed.action != QLatin1String("show") && parsed.action != QLatin1String("check")
        && parsed.action != QLatin1String("save")) {
        err << "Неизвестное действие: " << parsed.action << " (нужно show, check или save)\n";
        return false;
    }
    if (parsed.kind != QLatin1String("gsp") && parsed.kind != QLatin1String("req")) {
        err << "Укажите вид файла: --as gsp (реквизиты для уплаты) или --as req (реквизиты плательщика)\n";
        return false;
    }
    if (parsed.action != QLatin1String("save") && !parsed.assignments.isEmpty()) {
        err << "Лишние аргументы: " << parsed.assignments.join(QLatin1Char(' ')) << '\n';
        return false;
    }
    return true;
}

QString shown(const DetailsValue &value)
{
    switch (value.kind()) {
    case DetailsValue::Kind::NoValue:
        return NoValueText;
    case DetailsValue::Kind::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString::number(value.dayNumber());
    }
    case DetailsValue::Kind::Text:
        break;
    }
    return value.toText();
}

template <typename Record>
void print(const Record &record, const QStringList &keys, QTextStream &out)
{
    for (const QString &key : keys) {
        if (const auto *field = Record::field(key))
            out << key << '=' << shown(field->of(record)) << '\n';
    }
}

// A date as "show" prints it, or in the user's short date form; "<NoValue>" clears a field.
bool parseValue(const QString &text, bool isDate, DetailsValue &value)
{
    if (text == NoValueText) {
        value = DetailsValue::noValue();
        return true;
    }
    if (!isDate) {
        value = DetailsValue::text(text);
        return true;
    }
    QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid()) {
        const auto local = DetailsValue::parseDate(text);
        if (!local)
            return false;
        date = *local;
    }
    value = DetailsValue::date(date);
    return true;
}

template <typename Record>
bool assign(Record &record, const QStringList &assignments, QTextStream &err)
{
    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? assignment : assignment.left(equals);
        const auto *field = Record::field(key);
        if (equals < 0 || !field) {
            QStringList known;
            for (const auto &f : Record::fields())
                known.append(f.name);
            err << "Не поле реквизитов: " << assignment << "\nПоля: " << known.join(QLatin1String(", ")) << '\n';
            return false;
        }
        if (!parseValue(assignment.mid(equals + 1), field->isDate, field->of(record))) {
            err << "Не дата: " << assignment.mid(equals + 1) << " (нужно ДД.ММ.ГГГГ)\n";
            return false;
        }
    }
    return true;
}

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    DetailsArgs parsed;
    if (!parseArgs(args, parsed, err))
        return 2;
    DetailsSession session;
    DetailsFiles files(session);
    const bool recipient = parsed.kind == QLatin1String("gsp");
    const bool read = recipient ? files.RDATEiniGSP(parsed.file) : files.RDATEiniPLT(parsed.file);

    if (parsed.action == QLatin1String("show")) {
        if (!read)
            throw VeldoraError(QStringLiteral("Нет файла «%1»").arg(QDir::toNativeSeparators(parsed.file)));
        if (recipient)
            print(session.recipient, DetailsFiles::recipientKeys(), out);
        else
            print(session.payer, DetailsFiles::payerKeys(), out);
        return 0;
    }

    if (parsed.action == QLatin1String("check")) {
        if (!read)
            throw VeldoraError(QStringLiteral("Нет файла «%1»").arg(QDir::toNativeSeparators(parsed.file)));
        const QList<DetailsCheck::Problem> problems = recipient
            ? DetailsCheck::checkRecipientToday(recipientFillText(session.recipient))
            : DetailsCheck::checkPayer(payerFillText(session.payer));
        for (const DetailsCheck::Problem &problem : problems)
            out << problem.message << '\n';
        return problems.isEmpty() ? 0 : 1;
    }

    const bool assigned =
        recipient ? assign(session.recipient, parsed.assignments, err) : assign(session.payer, parsed.assignments, err);
    if (!assigned)
        return 2;
    if (recipient)
        files.WDATEiniGSP(parsed.file);
    else
        files.WDATEiniPLT(parsed.file);
    return 0;
}
} // namespace

QString cliDetailsUsage()
{
    return QStringLiteral("details show ФАЙЛ --as gsp|req\n"
                          "    поля файла реквизитов (gsp: для уплаты, req: плательщика), по строке\n"
                          "    ключ=значение в порядке ключей файла; даты ДД.ММ.ГГГГ\n"
                          "details check ФАЙЛ --as gsp|req\n"
                          "    проверяет реквизиты (ИНН, КПП, БИК, счета с их ключом, КБК, ОКТМО; у получателя\n"
                          "    и все поля, без которых не обойтись платежу в бюджет): по ошибке в строке,\n"
                          "    код 1; без ошибок ничего не печатает, код 0\n"
                          "details save ФАЙЛ --as gsp|req [ключ=значение ...]\n"
                          "    меняет поля и записывает файл на месте (нет файла: начальные значения);\n"
                          "    <NoValue> в значении оставляет поле без значения");
}

int cliDetailsRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return run(args, out, err);
}
