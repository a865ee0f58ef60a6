#include "data/StoreConnection.h"
#include "tests/CliRun.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// veldora-cli courts: search, a court's details file for a day, import; and the order that
// file fills.
class TestCliCourts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void searchPrintsColumns();
    void detailsFillAnOrderTheChecksPass();
    void detailsOnAnEarlierDay();
    void importAndCorrect();
    void upgradeOfAnOlderStore();

private:
    QString m_store;
    QTemporaryDir m_dir;
};

void TestCliCourts::initTestCase()
{
    m_store = m_dir.filePath(u"gsp_ru.mdb"_s);
    const CliRun run = runCli({u"db"_s, u"create"_s, m_store});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

void TestCliCourts::searchPrintsColumns()
{
    CliRun run = runCli({u"courts"_s, u"search"_s, u"тульская"_s, u"--kind"_s, u"AS"_s, u"--store"_s, m_store});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, u"71AS0068\tАрбитражный суд Тульской области\tAS\tТульская область\t70701000\ttwo\n"_s);

    run = runCli({u"courts"_s, u"search"_s, u""_s, u"--subject"_s, u"москва"_s, u"--store"_s, m_store});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(u"00VS0000\tВерховный Суд Российской Федерации\tVS\tГород Москва\t\tnone\n"_s));

    run = runCli({u"courts"_s, u"search"_s, u"суд"_s, u"--kind"_s, u"ZZ"_s, u"--store"_s, m_store});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"Неизвестный вид суда «ZZ»"_s), qPrintable(run.err));
    QCOMPARE(runCli({u"courts"_s, u"details"_s, u"71AS0068"_s, u"--store"_s, m_store}).exitCode, 2);
}

void TestCliCourts::detailsFillAnOrderTheChecksPass()
{
    const QString gsp = m_dir.filePath(u"t.gsp"_s);
    CliRun run = runCli({u"courts"_s, u"details"_s, u"71AS0068"_s, u"--save"_s, gsp, u"--store"_s, m_store});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    run = runCli({u"details"_s, u"check"_s, gsp, u"--as"_s, u"gsp"_s});
    QVERIFY2(run.exitCode == 0 && run.out.isEmpty(), qPrintable(run.out));

    run = runCli({u"fill"_s, u"--kind"_s, u"1"_s, u"--recipient"_s, gsp, u"--payer"_s,
        QStringLiteral(VELDORA_FIXTURES "/document/payer.req"), u"--text"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Fields 13-17 (the bank, its БИК and account, the recipient's ИНН, КПП, account and
    // name), 61 and 103 to 105 (the КБК and the ОКТМО).
    for (const QString &field : {u"ОКЦ № 7 ГУ Банка России по ЦФО//УФК по Тульской области, г Тула\tБИК\t017003983"_s,
             u"Сч. №\t40102810445370000059"_s, u"ИНН 7727406020\tКПП 770701001\tСч. №\t03100643000000018500"_s,
             u"Казначейство России (ФНС России)"_s, u"18210801000011050110\t70701000\t"_s})
        QVERIFY2(run.out.contains(field), qPrintable(field + u"\n"_s + run.out));
}

void TestCliCourts::detailsOnAnEarlierDay()
{
    const QString gsp = m_dir.filePath(u"early.gsp"_s);
    CliRun run = runCli({u"courts"_s, u"details"_s, u"71as0068"_s, u"--date"_s, u"2025-12-01"_s, u"--save"_s, gsp,
        u"--store"_s, m_store});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = runCli({u"details"_s, u"show"_s, gsp, u"--as"_s, u"gsp"_s});
    QVERIFY(run.out.contains(u"destKPP=770801001\n"_s));
    QVERIFY(run.out.contains(u"date_actual=27.10.2025\n"_s));

    run = runCli({u"courts"_s, u"details"_s, u"71AS0068"_s, u"--date"_s, u"01.12.2025"_s, u"--save"_s, gsp,
        u"--store"_s, m_store});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"ГГГГ-ММ-ДД"_s), qPrintable(run.err));
}

void TestCliCourts::importAndCorrect()
{
    const QString tsv = m_dir.filePath(u"district.tsv"_s);
    QFile file(tsv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("code\tname\tkind\tsubject\taddress\toktmo\toktmo_check\tkbk\tsources\tnote\r\n"
               "71RS0001\tЦентральный районный суд г. Тулы\tRS\tТульская область\tг Тула\t70701000\tone\t\tсайт\t\r\n"
               "71RS0002\tСоветский районный суд г. Тулы\tRS\tТульская область\tг Тула\t707010\tone\t\tсайт\t\r\n");
    file.close();
    CliRun run = runCli({u"courts"_s, u"import"_s, tsv, u"--store"_s, m_store});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"строка 3: ОКТМО «707010»: нужно 8 цифр"_s), qPrintable(run.err));
    QVERIFY(runCli({u"courts"_s, u"search"_s, u"71RS"_s, u"--store"_s, m_store}).out.isEmpty());

    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("code\tname\tkind\tsubject\taddress\toktmo\toktmo_check\tkbk\tsources\tnote\n"
               "71RS0001\tЦентральный районный суд г. Тулы\tRS\tТульская область\tг Тула\t70701000\tone\t\tсайт\t\n");
    file.close();
    run = runCli({u"courts"_s, u"import"_s, tsv, u"--store"_s, m_store});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, u"imported: 1 added, 0 updated\n"_s);

    run = runCli({u"courts"_s, u"correct"_s, u"71RS0001"_s, u"oktmo"_s, u"70701001"_s, u"--store"_s, m_store});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(runCli({u"courts"_s, u"import"_s, tsv, u"--store"_s, m_store}).out, u"imported: 0 added, 1 updated\n"_s);
    QCOMPARE(runCli({u"courts"_s, u"search"_s, u"71RS0001"_s, u"--store"_s, m_store}).out,
        u"71RS0001\tЦентральный районный суд г. Тулы\tRS\tТульская область\t70701001\town\n"_s);
}

void TestCliCourts::upgradeOfAnOlderStore()
{
    const QString older = m_dir.filePath(u"older.mdb"_s);
    QVERIFY(runCli({u"db"_s, u"create"_s, older}).exitCode == 0);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"older"_s);
        db.setDatabaseName(older);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &sql : {u"DROP TABLE courts"_s, u"DROP TABLE treasury"_s, u"DROP TABLE court_corrections"_s,
                 u"DROP TABLE journal"_s, u"PRAGMA user_version = 1"_s})
            QVERIFY(query.exec(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"older"_s);

    CliRun run = runCli({u"courts"_s, u"search"_s, u"тул"_s, u"--store"_s, older});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"veldora-cli db upgrade"_s), qPrintable(run.err));
    // The rest works as before.
    QCOMPARE(runCli({u"directory"_s, u"list"_s, older, u"--kind"_s, u"0"_s}).exitCode, 0);

    run = runCli({u"db"_s, u"upgrade"_s, u"--store"_s, older});
    QVERIFY2(run.exitCode == 0 && run.out.contains(u"schema 1 -> %1"_s.arg(StoreConnection::SchemaVersion)),
        qPrintable(run.err + run.out));
    QVERIFY(runCli({u"courts"_s, u"search"_s, u"71AS0068"_s, u"--store"_s, older}).out.startsWith(u"71AS0068\t"_s));
}

QTEST_GUILESS_MAIN(TestCliCourts)
#include "tst_clicourts.moc"
