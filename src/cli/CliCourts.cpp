#include "app/DataFolder.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliTsvCell.h"
#include "data/DMUNIT.h"
#include "data/StoreConnection.h"
#include "details/Courts.h"
#include "details/DetailsFiles.h"
#include "details/DetailsSession.h"
#include "platform/Clock.h"
#include "platform/VeldoraError.h"

#include <QDir>

namespace {

const QString Usage =
    QStringLiteral("использование: veldora-cli courts search ТЕКСТ [--kind ВИД] [--subject СУБЪЕКТ] [--store БАЗА]\n"
                   "               veldora-cli courts details КОД [--date ГГГГ-ММ-ДД] --save ФАЙЛ.gsp [--store БАЗА]\n"
                   "               veldora-cli courts import ФАЙЛ.tsv [--store БАЗА]\n"
                   "               veldora-cli courts correct КОД ПОЛЕ [ЗНАЧЕНИЕ] [--store БАЗА]\n");

struct CourtsArgs {
    QString action;
    QStringList positional;
    QString store;
    QString kind;
    QString subject;
    QString date;
    QString save;
};

bool parse(const QStringList &args, CourtsArgs &parsed)
{
    CliArguments arguments({QStringLiteral("store"), QStringLiteral("kind"), QStringLiteral("subject"),
        QStringLiteral("date"), QStringLiteral("save")});
    if (!arguments.parse(args))
        return false;
    parsed.positional = arguments.positional();
    if (!parsed.positional.isEmpty())
        parsed.action = parsed.positional.takeFirst();
    parsed.store = arguments.value(QStringLiteral("store"));
    parsed.kind = arguments.value(QStringLiteral("kind"));
    parsed.subject = arguments.value(QStringLiteral("subject"));
    parsed.date = arguments.value(QStringLiteral("date"));
    parsed.save = arguments.value(QStringLiteral("save"));
    const bool filters = !parsed.kind.isEmpty() || !parsed.subject.isEmpty();
    const bool details = !parsed.date.isEmpty() || !parsed.save.isEmpty();
    if (parsed.action == QLatin1String("search"))
        return parsed.positional.size() <= 1 && !details;
    if (parsed.action == QLatin1String("details"))
        return parsed.positional.size() == 1 && !filters && !parsed.save.isEmpty();
    if (parsed.action == QLatin1String("import"))
        return parsed.positional.size() == 1 && !filters && !details;
    if (parsed.action == QLatin1String("correct"))
        return (parsed.positional.size() == 2 || parsed.positional.size() == 3) && !filters && !details;
    return false;
}

int run(const CourtsArgs &args, QTextStream &out)
{
    StoreConnection store;
    store.open(args.store.isEmpty() ? configuredStoreLocation(dataFolderPath()) : args.store);
    Courts courts(store);

    if (args.action == QLatin1String("search")) {
        if (!args.kind.isEmpty() && !CourtTables::kind(args.kind))
            throw VeldoraError(QStringLiteral("Неизвестный вид суда «%1»").arg(args.kind));
        for (const Court &court : courts.search(args.positional.value(0), args.kind, args.subject)) {
            out << tsvCell(court.row.code) << '\t' << tsvCell(court.row.name) << '\t' << court.row.kind << '\t'
                << tsvCell(court.row.subject) << '\t' << court.row.oktmo << '\t'
                << (court.isCorrected(QStringLiteral("oktmo")) ? QStringLiteral("own") : court.row.oktmo_check) << '\n';
        }
        return 0;
    }
    if (args.action == QLatin1String("details")) {
        QDate date = Clock::instance().today();
        if (!args.date.isEmpty()) {
            date = QDate::fromString(args.date, Qt::ISODate);
            if (!date.isValid() || args.date.size() != 10)
                throw VeldoraError(QStringLiteral("Не дата: %1 (нужно ГГГГ-ММ-ДД)").arg(args.date));
        }
        DetailsSession session;
        session.recipient = courts.recipientFor(args.positional.at(0), date);
        DetailsFiles(session).WDATEiniGSP(args.save);
        out << "saved: " << QDir::toNativeSeparators(args.save) << '\n';
        return 0;
    }
    if (args.action == QLatin1String("import")) {
        const CourtTables::Upserted result = courts.importFile(args.positional.at(0));
        out << "imported: " << result.added << " added, " << result.updated << " updated\n";
        return 0;
    }
    courts.correct(args.positional.at(0), args.positional.at(1), args.positional.value(2));
    out << "corrected: " << args.positional.at(0) << ' ' << args.positional.at(1) << '\n';
    return 0;
}

} // namespace

QString cliCourtsUsage()
{
    return QStringLiteral(
        "courts search ТЕКСТ [--kind ВИД] [--subject СУБЪЕКТ] [--store БАЗА]\n"
        "    суды справочника, в наименовании, коде или субъекте которых есть все слова ТЕКСТА\n"
        "    (регистр не важен; \"\" — все): по строке код, наименование, вид, субъект, ОКТМО и\n"
        "    его проверка (two, one, conflict, none; own — ОКТМО исправлен пользователем)\n"
        "courts details КОД [--date ГГГГ-ММ-ДД] --save ФАЙЛ.gsp [--store БАЗА]\n"
        "    файл реквизитов для уплаты госпошлины в этот суд на дату платежа (по умолчанию сегодня)\n"
        "courts import ФАЙЛ.tsv [--store БАЗА]\n"
        "    добавить или обновить суды из таблицы тех же столбцов (code, name, kind, subject,\n"
        "    address, oktmo, oktmo_check, kbk, sources, note); файл с ошибками не загружается;\n"
        "    исправления пользователя сохраняются\n"
        "courts correct КОД ПОЛЕ [ЗНАЧЕНИЕ] [--store БАЗА]\n"
        "    своё значение поля суда (oktmo, kbk или address), сильнее любой загрузки;\n"
        "    без ЗНАЧЕНИЯ — снова значение справочника");
}

int cliCourtsRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CourtsArgs parsed;
    if (!parse(args, parsed)) {
        err << Usage;
        return 2;
    }
    return run(parsed, out);
}
