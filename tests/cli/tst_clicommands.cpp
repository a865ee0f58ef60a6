// veldora-cli's own command line: the help lists every command of the table once, by name;
// what is no command is named in Russian with exit code 2; a command's options are read in
// both of their forms, and what it cannot read is named in its own words, not Qt's message.

#include "tests/CliRun.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

class TestCliCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }
    void helpListsEveryCommandOnce();
    void badCommandLines_data();
    void badCommandLines();
    void optionWithEqualsSign();
};

void TestCliCommands::helpListsEveryCommandOnce()
{
    const CliRun help = runCli({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(runCli({QStringLiteral("-h")}).out, help.out);
    // Without a command: the same help, and the code of a wrong call.
    const CliRun none = runCli({});
    QCOMPARE(none.exitCode, 2);
    QCOMPARE(none.out, help.out);

    QStringList names;
    const QRegularExpression commandLine(QStringLiteral("^  ([a-z][a-z-]*)( |$)"));
    for (const QString &line : help.out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = commandLine.match(line);
        if (match.hasMatch() && (names.isEmpty() || names.last() != match.captured(1)))
            names << match.captured(1);
    }
    const QStringList expected{QStringLiteral("bank-export"), QStringLiteral("batch"), QStringLiteral("calc"),
        QStringLiteral("catalogue"), QStringLiteral("cmdline"), QStringLiteral("courts"), QStringLiteral("db"),
        QStringLiteral("details"), QStringLiteral("directory"), QStringLiteral("fill"), QStringLiteral("journal"),
        QStringLiteral("plugins"), QStringLiteral("qr"), QStringLiteral("rtf"), QStringLiteral("words")};
    QCOMPARE(names, expected);
    QVERIFY(help.out.endsWith(QStringLiteral("  --help\n      эта справка\n")));

    // A command's --help gives its usage as the list does, and no error.
    for (const QString &asked : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CliRun fill = runCli({QStringLiteral("fill"), asked});
        QCOMPARE(fill.exitCode, 0);
        QCOMPARE(fill.err, QString());
        const QString lead = QStringLiteral("Использование: veldora-cli ");
        QVERIFY2(fill.out.startsWith(lead + QStringLiteral("fill [--kind 0|1|2]")), qPrintable(fill.out));
        QVERIFY(help.out.contains(QStringLiteral("  ") + fill.out.section(QLatin1Char('\n'), 0, 0).mid(lead.size())));
    }
}

void TestCliCommands::badCommandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // what the command says, before its usage if it adds that

    const QString unknown = QStringLiteral("Неизвестная команда: %1\nСписок команд: veldora-cli --help\n");
    QTest::newRow("no such command") << QStringList{QStringLiteral("nope")} << 2 << unknown.arg(QStringLiteral("nope"));
    QTest::newRow("an option of no command")
        << QStringList{QStringLiteral("--foo")} << 2 << unknown.arg(QStringLiteral("--foo"));
    QTest::newRow("one dash, one word") << QStringList{QStringLiteral("-help")} << 2
                                        << unknown.arg(QStringLiteral("-help"));
    const QString journal =
        QStringLiteral("использование: veldora-cli journal list [--from ГГГГ-ММ-ДД] [--to ГГГГ-ММ-ДД] [--text ТЕКСТ] "
                       "[--store БАЗА]\n"
                       "               veldora-cli journal export ФАЙЛ.xlsx|ФАЙЛ.csv [--from ...] [--to ...] "
                       "[--text ...] [--store БАЗА]\n");
    QTest::newRow("an option the command does not know")
        << QStringList{QStringLiteral("journal"), QStringLiteral("list"), QStringLiteral("--bad")} << 2 << journal;
    QTest::newRow("an option without its value")
        << QStringList{QStringLiteral("journal"), QStringLiteral("list"), QStringLiteral("--from")} << 2 << journal;

    // Each command names the argument it could not read, in its own words. The lines below
    // fail where they do only if every argument before that point was read as it should be:
    // a value with one dash ("-5") is a value, a word with one dash is an argument, and
    // "--opt=value" is "--opt value".
    const QString noStore = QStringLiteral("/nonexistent/veldora/gsp_ru.mdb");
    const QString storeMissing =
        QStringLiteral("Файл базы данных «%1» не найден\n").arg(QDir::toNativeSeparators(noStore));
    const QString amount = QStringLiteral("нужна сумма в рублях (1234.56 или 1 234,56)");
    const auto line = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };

    QTest::newRow("bank-export, options with '='")
        << line("bank-export --recipient=r.gsp --payer=p.req --number=1 --out=o.txt --amount=много") << 2
        << QStringLiteral("bank-export: --amount: %1\n").arg(amount);
    QTest::newRow("bank-export, a flag given a value")
        << line("bank-export --recipient r.gsp --replace=yes") << 2
        << QStringLiteral("bank-export: неизвестный параметр --replace=yes\n");
    QTest::newRow("bank-export, the last option without its value") << line(
        "bank-export --recipient r.gsp --number") << 2 << QStringLiteral("bank-export: --number: нужен номер\n");

    QTest::newRow("batch, a table whose name has a dash")
        << line("batch -claims.csv") << 2 << QStringLiteral("batch: нужна папка --out\n");
    QTest::newRow("batch, a second table")
        << line("batch a.csv b.csv --out o") << 2 << QStringLiteral("batch: неизвестный параметр b.csv\n");
    QTest::newRow("batch, an empty value after '='")
        << line("batch a.csv --out=") << 2 << QStringLiteral("batch: --out: нужно значение\n");

    QTest::newRow("calc, an unknown option last")
        << line("calc --foo") << 2 << QStringLiteral("Неизвестный аргумент: --foo\n");
    QTest::newRow("calc, a word it does not take")
        << line("calc --country Testland x") << 2 << QStringLiteral("Неизвестный аргумент: x\n");
    QTest::newRow("calc, an option without its value")
        << line("calc --country Testland --sum") << 2 << QStringLiteral("Нет значения для --sum\n");
    QTest::newRow("calc, a negative amount") << line("calc --sum -много") << 2 << QStringLiteral("Не сумма: -много\n");
    QTest::newRow("calc, a repeated option: every value is read")
        << line("calc --version=x --version 1") << 2 << QStringLiteral("Не номер: x (--version)\n");

    const QString catalogueUsage = QStringLiteral(
        "использование: veldora-cli catalogue search [--store БАЗА] [--type ТИП] [--subtype ПОДТИП] [ТЕКСТ]\n");
    QTest::newRow("catalogue, words with a dash are text")
        << line("catalogue search -иск -5 --type") << 2 << QStringLiteral("после --type нужно значение\n");
    QTest::newRow("catalogue, after -- every word is text") << QStringList{QStringLiteral("catalogue"),
        QStringLiteral("search"), QStringLiteral("--store=") + noStore, QStringLiteral("--"), QStringLiteral("--type")}
                                                            << 1 << storeMissing;
    QTest::newRow("catalogue, an unknown option with '='")
        << line("catalogue search --kind=5") << 2 << QStringLiteral("неизвестный ключ: --kind=5\n");
    QTest::newRow("catalogue, options before the action")
        << line("catalogue --type Судебные find") << 2 << catalogueUsage;

    // The old reading took "--foo" for the name of the file and wrote it.
    QTest::newRow("details, a mistyped option is no file name")
        << line("details save --foo --as gsp") << 2 << QStringLiteral("Неизвестный параметр: --foo\n");
    QTest::newRow("details, --as without its value")
        << line("details show x.gsp --as") << 2 << QStringLiteral("После --as нужен вид файла: gsp или req\n");
    QTest::newRow("details, --as= with a kind it does not know")
        << line("details show x.gsp --as=txt") << 2
        << QStringLiteral("Укажите вид файла: --as gsp (реквизиты для уплаты) или --as req (реквизиты плательщика)\n");

    QTest::newRow("fill, a negative amount is the option's value")
        << line("fill --amount -5 --text") << 2 << QStringLiteral("fill: --amount-text и --amount задаются вместе\n");
    QTest::newRow("fill, a bad amount before a good one") << line("fill --amount-text a --amount x --amount 5 --text")
                                                          << 2 << QStringLiteral("fill: --amount: %1\n").arg(amount);
    QTest::newRow("fill, --kind=") << line("fill --kind=3 --text") << 2
                                   << QStringLiteral(
                                          "fill: --kind: 0 (квитанция), 1 (платежка) или 2 (расчет госпошлины)\n");
    QTest::newRow("fill, an empty --pdf=") << line("fill --pdf=") << 2 << QStringLiteral("fill: --pdf: нужен файл\n");
    QTest::newRow("fill, a word with a dash")
        << line("fill --text -5") << 2 << QStringLiteral("fill: неизвестный параметр -5\n");

    QTest::newRow("plugins, --dir without its value")
        << line("plugins --dir") << 2 << QStringLiteral("Нет значения для --dir\n");
    QTest::newRow("plugins, a word with a dash")
        << line("plugins -5") << 2 << QStringLiteral("Неизвестный аргумент: -5\n");

    QTest::newRow("qr, a negative amount is the option's value")
        << line("qr --amount -много") << 2 << QStringLiteral("qr: --amount: %1\n").arg(amount);
    QTest::newRow("qr, --amount without its value")
        << line("qr --recipient r.gsp --amount") << 2
        << QStringLiteral("qr: неизвестный параметр или нет значения: --amount\n");

    QTest::newRow("courts, a search text with a dash") << QStringList{QStringLiteral("courts"),
        QStringLiteral("search"), QStringLiteral("-5"), QStringLiteral("--store"), noStore}
                                                       << 1 << storeMissing;
}

void TestCliCommands::badCommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err.left(err.size()), err);
    // Nothing else, or the command's usage.
    const QString rest = run.err.mid(err.size());
    QVERIFY2(rest.isEmpty() || rest.startsWith(QStringLiteral("Использование: veldora-cli "), Qt::CaseInsensitive),
        qPrintable(run.err));
}

void TestCliCommands::optionWithEqualsSign()
{
    // "--store=X" reads as "--store X": both name the same missing store.
    const QString missing = QStringLiteral("/nonexistent/veldora/gsp_ru.mdb");
    const CliRun apart =
        runCli({QStringLiteral("journal"), QStringLiteral("list"), QStringLiteral("--store"), missing});
    const CliRun joined =
        runCli({QStringLiteral("journal"), QStringLiteral("list"), QStringLiteral("--store=") + missing});
    QCOMPARE(apart.exitCode, 1);
    QVERIFY2(apart.err.contains(QDir::toNativeSeparators(missing)), qPrintable(apart.err));
    QCOMPARE(joined.exitCode, apart.exitCode);
    QCOMPARE(joined.err, apart.err);
}

QTEST_GUILESS_MAIN(TestCliCommands)
#include "tst_clicommands.moc"
