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
