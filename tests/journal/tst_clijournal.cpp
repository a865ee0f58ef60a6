// veldora-cli journal list and export, run as a script runs them.
#include "data/StoreConnection.h"
#include "journal/Journal.h"
#include "tests/CliRun.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

class TestCliJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }

    void listAndExport()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(u"s.mdb"_s);
        QCOMPARE(runCli({u"db"_s, u"create"_s, store}).exitCode, 0);
        {
            StoreConnection connection;
            connection.open(store);
            Journal journal(connection);
            for (const auto &[caseNumber, day] :
                {std::pair{u"А40-1/2027"_s, 2}, std::pair{u"2-15/2027"_s, 3}, std::pair{u"А40-2/2027"_s, 4}}) {
                JournalEntry e;
                e.made = QDateTime(QDate(2027, 1, day), QTime(12, 0), QTimeZone::utc());
                e.caseNumber = caseNumber;
                e.recipient.name_court = u"Суд\tс табуляцией"_s;
                e.amount = Currency(70000) * CurrencyScale;
                journal.add(e);
            }
        }
        CliRun run = runCli({u"journal"_s, u"list"_s, u"--text"_s, u"а40"_s, u"--store"_s, store});
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QStringList cells = lines.first().split(u'\t');
        QCOMPARE(cells.size(), 11);
        QCOMPARE(cells.at(5), u"А40-2/2027"_s); // newest first
        QCOMPARE(cells.at(6), u"Суд с табуляцией"_s);
        QCOMPARE(cells.at(8), u"70000.00"_s);

        run = runCli(
            {u"journal"_s, u"list"_s, u"--from"_s, u"2027-01-03"_s, u"--to"_s, u"2027-01-03"_s, u"--store"_s, store});
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts).size(), 1);

        const QString csv = dir.filePath(u"j.csv"_s);
        run = runCli({u"journal"_s, u"export"_s, csv, u"--store"_s, store});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(u"exported: 3"_s), qPrintable(run.out));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 4);
    }

    void badCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no action") << QStringList{u"journal"_s} << 2;
        QTest::newRow("unknown action") << QStringList{u"journal"_s, u"purge"_s} << 2;
        QTest::newRow("export without a file") << QStringList{u"journal"_s, u"export"_s} << 2;
        QTest::newRow("option without a value") << QStringList{u"journal"_s, u"list"_s, u"--text"_s} << 2;
        QTest::newRow("not a date") << QStringList{u"journal"_s, u"list"_s, u"--from"_s, u"04.01.2027"_s} << 1;
    }

    void badCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const CliRun run = runCli(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestCliJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clijournal.moc"
