#include "app/DataFolder.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliTsvCell.h"
#include "data/DMUNIT.h"
#include "data/StoreConnection.h"
#include "journal/Journal.h"
#include "journal/JournalExport.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"

#include <QDir>

namespace {

const QString Usage =
    QStringLiteral("использование: veldora-cli journal list [--from ГГГГ-ММ-ДД] [--to ГГГГ-ММ-ДД] [--text ТЕКСТ] "
                   "[--store БАЗА]\n"
                   "               veldora-cli journal export ФАЙЛ.xlsx|ФАЙЛ.csv [--from ...] [--to ...] "
                   "[--text ...] [--store БАЗА]\n");

struct JournalArgs {
    QString action;
    QStringList positional;
    QString store;
    QString from;
    QString to;
    QString text;
};

bool parse(const QStringList &args, JournalArgs &parsed)
{
    CliArguments arguments(
        {QStringLiteral("store"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("text")});
    if (!arguments.parse(args))
        return false;
    parsed.positional = arguments.positional();
    if (!parsed.positional.isEmpty())
        parsed.action = parsed.positional.takeFirst();
    parsed.store = arguments.value(QStringLiteral("store"));
    parsed.from = arguments.value(QStringLiteral("from"));
    parsed.to = arguments.value(QStringLiteral("to"));
    parsed.text = arguments.value(QStringLiteral("text"));
    if (parsed.action == QLatin1String("list"))
        return parsed.positional.isEmpty();
    if (parsed.action == QLatin1String("export"))
        return parsed.positional.size() == 1;
    return false;
}

QDate day(const QString &text, const char *option)
{
    if (text.isEmpty())
        return {};
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        throw VeldoraError(QStringLiteral("%1: не дата «%2» (нужно ГГГГ-ММ-ДД)").arg(QLatin1String(option), text));
    return date;
}

int run(const JournalArgs &args, QTextStream &out)
{
    JournalFilter filter;
    filter.from = day(args.from, "--from");
    filter.to = day(args.to, "--to");
    filter.text = args.text;
    StoreConnection store;
    store.open(args.store.isEmpty() ? configuredStoreLocation(dataFolderPath()) : args.store);
    Journal journal(store);
    const QList<JournalEntry> entries = journal.list(filter);
    if (args.action == QLatin1String("export")) {
        JournalExport::write(entries, args.positional.at(0));
        out << "exported: " << entries.size() << " entries to " << QDir::toNativeSeparators(args.positional.at(0))
            << '\n';
        return 0;
    }
    for (const JournalEntry &e : entries) {
        out << e.id << '\t' << e.made.toLocalTime().toString(Qt::ISODate) << '\t' << JournalEntry::wayKey(e.way) << '\t'
            << tsvCell(JournalEntry::kindName(e.kind)) << '\t' << tsvCell(e.orderNumber) << '\t'
            << tsvCell(e.caseNumber) << '\t' << tsvCell(e.court()) << '\t' << tsvCell(e.payerName()) << '\t'
            << Money::plainText(e.amount) << '\t' << tsvCell(e.status) << '\t' << tsvCell(e.file) << '\n';
    }
    return 0;
}

} // namespace

QString cliJournalUsage()
{
    return QStringLiteral("journal list [--from ГГГГ-ММ-ДД] [--to ГГГГ-ММ-ДД] [--text ТЕКСТ] [--store БАЗА]\n"
                          "    журнал платежей, новые записи первыми: по строке номер записи, когда, как (print, pdf,\n"
                          "    bank, batch), документ, его номер, дело, суд, плательщик, сумма, состояние, файл;\n"
                          "    ТЕКСТ ищется в деле, суде, плательщике, примечании и файле (регистр не важен)\n"
                          "journal export ФАЙЛ.xlsx|ФАЙЛ.csv [--from ...] [--to ...] [--text ...] [--store БАЗА]\n"
                          "    те же записи в книгу Excel или файл CSV");
}

int cliJournalRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    JournalArgs parsed;
    if (!parse(args, parsed)) {
        err << Usage;
        return 2;
    }
    return run(parsed, out);
}
