// veldora-cli catalogue search over the seed store and over a store with awkward texts.

#include "data/StoreConnection.h"
#include "tests/CliRun.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlQuery>
#include <QTest>

class TestCatalogueCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }
    void seedRates_data();
    void seedRates();
    void valuesAreEscaped();
    void usageErrors_data();
    void usageErrors();
};

namespace {
const QString seed = QStringLiteral(VELDORA_PROGRAM_DIR "/gsp_ru.mdb");

QStringList search(const QStringList &args)
{
    const CliRun run = runCli(
        QStringList{QStringLiteral("catalogue"), QStringLiteral("search"), QStringLiteral("--store"), seed} + args);
    if (run.exitCode != 0)
        qWarning() << run.err;
    return run.exitCode == 0 ? run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                             : QStringList{QStringLiteral("failed")};
}
} // namespace

void TestCatalogueCli::seedRates_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("no text: every rate") << QStringList() << 163 << QString();
    QTest::newRow("Все") << QStringList{QStringLiteral("Все")} << 163 << QString();
    QTest::newRow("text in capitals, type and subtype")
        << QStringList{QStringLiteral("--type"), QStringLiteral("судебные"), QStringLiteral("--subtype"),
               QStringLiteral("суд общей юрисдикции"), QStringLiteral("ДУБЛИКАТА")}
        << 1
        << QStringLiteral(
               "Судебные\tСуд общей юрисдикции\t1500\t\tпп. 12 п. 1 ст. 333.19 НК РФ: при подаче заявления о "
               "выдаче дубликата исполнительного листа");
    QTest::newRow("percent sign is literal") << QStringList{QStringLiteral("%")} << 0 << QString();
}

void TestCatalogueCli::seedRates()
{
    QFETCH(QStringList, args);
    QFETCH(int, rows);
    QFETCH(QString, firstLine);
    const QStringList lines = search(args);
    QCOMPARE(lines.size(), rows);
    for (const QString &line : lines)
        QCOMPARE(line.count(QLatin1Char('\t')), 4);
    if (!firstLine.isEmpty())
        QCOMPARE(lines.first(), firstLine);
}

void TestCatalogueCli::valuesAreEscaped()
{
    StoreFixture store(false);
    {
        StoreConnection connection;
        connection.open(store.path);
        QSqlQuery insert(connection.database());
        insert.prepare(QStringLiteral("INSERT INTO main (Type, Name, Summa, SummaPro) VALUES (?, ?, ?, ?)"));
        insert.addBindValue(QStringLiteral("Тип\tс табуляцией"));
        insert.addBindValue(QStringLiteral("Строка 1\nСтрока 2 \\ 50%"));
        insert.addBindValue(qint64(12345));
        insert.addBindValue(qint64(5000));
        QVERIFY(insert.exec());
    }
    const CliRun run = runCli({QStringLiteral("catalogue"), QStringLiteral("search"), QStringLiteral("--store"),
        store.path, QStringLiteral("50%")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("Тип\\tс табуляцией\t\t1.2345\t0.5\tСтрока 1\\nСтрока 2 \\\\ 50%\n"));
}

void TestCatalogueCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no subcommand") << QStringList{QStringLiteral("catalogue")} << 2;
    QTest::newRow("option without value")
        << QStringList{QStringLiteral("catalogue"), QStringLiteral("search"), QStringLiteral("--type")} << 2;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("catalogue"), QStringLiteral("search"),
        QStringLiteral("--kind")} << 2;
    QTest::newRow("missing store") << QStringList{QStringLiteral("catalogue"), QStringLiteral("search"),
        QStringLiteral("--store"), QStringLiteral("/нет/такого.mdb")}
                                   << 1;
}

void TestCatalogueCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.trimmed().isEmpty());
}

QTEST_GUILESS_MAIN(TestCatalogueCli)
#include "tst_cataloguecli.moc"
