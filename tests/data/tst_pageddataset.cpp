// Data sets read as they are shown: a plain command comes in pages by key, and moving,
// locating, posting and deleting behave as over a result read whole. Then a catalogue of
// 100 000 generated rates: the first rows, the search's results and the current row.

#include "StoreFixture.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/RecordGridModel.h"
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "platform/VeldoraError.h"

#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// `rows` directory rows of the recipients' kind, named "Орган 1" … in the order written,
// each with the guid "{N}".
void addRecipients(StoreConnection &connection, int rows)
{
    QSqlDatabase db = connection.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(u"INSERT INTO Rekvizits (guid, RCV_name, RCV_types) VALUES (?, ?, 0)"_s);
    for (int i = 1; i <= rows; ++i) {
        insert.addBindValue(u"{%1}"_s.arg(i));
        insert.addBindValue(u"Орган %1"_s.arg(i));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    db.commit();
}

// A store with `rows` recipients and the recipients' list over it, in pages of `pageSize`.
struct Recipients {
    StoreFixture store{false};
    StoreConnection connection;
    DataSet list{connection, u"list"_s};

    Recipients(int rows, int pageSize, const QString &command = TDM::recipientsCommand())
    {
        connection.open(store.path);
        addRecipients(connection, rows);
        list.setPageSize(pageSize);
        list.setCommandText(command);
    }
};

QStringList names(const DataSet &list)
{
    QStringList result;
    const int field = list.fieldIndex(u"RCV_name"_s);
    for (int row = 0; row < list.fetchedCount(); ++row)
        result << list.rowText(row, field);
    return result;
}

} // namespace

class TestPagedDataSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpTestEnvironment(); }

    void readsPagesAsShown();
    void locateReadsOnlyTheRowFound();
    void postedAndDeletedRowsKeepTheListWhole();
    void namedParametersArePaged();
    void commandWithItsOwnOrderIsReadWhole();
    void catalogueOfHundredThousandRates();
    void searchFollowsChangedRates();
    void upgradeAddsTheSearchIndex();
    void upgradeStoresTheFoldedDescriptions();
};

void TestPagedDataSet::readsPagesAsShown()
{
    Recipients recipients(10, 3);
    DataSet &list = recipients.list;
    list.open();
    DataSetModel model(&list);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(list.recNo(), 0);
    QVERIFY(model.canFetchMore({}));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore({});
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 3);
    QCOMPARE(inserted.first().at(2).toInt(), 5);

    // Moving past the rows read reads up to the row.
    list.moveTo(7);
    QCOMPARE(list.recNo(), 7);
    QCOMPARE(list.asString(u"RCV_name"_s), u"Орган 8"_s);
    QVERIFY(list.fetchedCount() >= 8);

    // Counting reads the rest; nothing is read twice and the order is the store's.
    QCOMPARE(list.recordCount(), 10);
    QVERIFY(!model.canFetchMore({}));
    QCOMPARE(model.rowCount(), 10);
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << u"Орган %1"_s.arg(i);
    QCOMPARE(names(list), expected);

    // A page that ends exactly at the last row: the next one finds nothing and ends it.
    list.close();
    list.setPageSize(5);
    list.open();
    list.fetchMore();
    QCOMPARE(list.fetchedCount(), 10);
    list.fetchMore();
    QCOMPARE(list.fetchedCount(), 10);
    QVERIFY(!list.canFetchMore());
    list.last();
    QCOMPARE(list.asString(u"RCV_name"_s), u"Орган 10"_s);
}

void TestPagedDataSet::locateReadsOnlyTheRowFound()
{
    Recipients recipients(10, 3);
    DataSet &list = recipients.list;
    list.open();

    QVERIFY(list.locate(u"guid"_s, u"{9}"_s));
    QCOMPARE(list.asString(u"RCV_name"_s), u"Орган 9"_s);
    QCOMPARE(list.fetchedCount(), 4);
    QCOMPARE(list.recNo(), 3);
    // Several fields, letter case ignored, among the rows not read yet.
    QVERIFY(list.locate({u"RCV_name"_s, u"RCV_types"_s}, {u"ОРГАН 7"_s, 0}, Qt::CaseInsensitive));
    QCOMPARE(list.asString(u"guid"_s), u"{7}"_s);
    QVERIFY(!list.locate(u"guid"_s, u"{11}"_s));
    QCOMPARE(list.asString(u"guid"_s), u"{7}"_s);
    QVERIFY(list.locateKey(list.currentKey()));
    QCOMPARE(list.asString(u"guid"_s), u"{7}"_s);

    // The pages that follow skip the rows shown already.
    QCOMPARE(list.recordCount(), 10);
    QStringList guids;
    for (int row = 0; row < list.fetchedCount(); ++row)
        guids << list.rowText(row, list.fieldIndex(u"guid"_s));
    QCOMPARE(QSet<QString>(guids.cbegin(), guids.cend()).size(), 10);
    QCOMPARE(guids.mid(0, 5), QStringList({u"{1}"_s, u"{2}"_s, u"{3}"_s, u"{9}"_s, u"{7}"_s}));
}

void TestPagedDataSet::postedAndDeletedRowsKeepTheListWhole()
{
    Recipients recipients(6, 3);
    DataSet &list = recipients.list;
    list.open();

    // A new row posted while rows are still to come is not read again with them.
    list.insert();
    list.setString(u"guid"_s, u"{new}"_s);
    list.setString(u"RCV_name"_s, u"Новый орган"_s);
    list.setInteger(u"RCV_types"_s, 0);
    list.post();
    QCOMPARE(list.recordCount(), 7);
    QCOMPARE(names(list).count(u"Новый орган"_s), 1);

    // Deleting the last row read makes the next row of the store current.
    list.close();
    list.open();
    list.moveTo(2);
    list.deleteRow();
    QCOMPARE(list.recNo(), 2);
    QCOMPARE(list.asString(u"RCV_name"_s), u"Орган 4"_s);
    QCOMPARE(list.recordCount(), 6);

    // An empty first page of a longer result: a list whose read rows were all deleted is
    // not empty while the store holds more.
    list.close();
    list.setPageSize(1);
    list.open();
    list.deleteRow();
    QVERIFY(!list.isEmpty());
    QCOMPARE(list.asString(u"RCV_name"_s), u"Орган 2"_s);
}

void TestPagedDataSet::namedParametersArePaged()
{
    Recipients recipients(7, 2, u"select * from Rekvizits where RCV_types = :kind or RCV_name = :name"_s);
    DataSet &list = recipients.list;
    list.setParameters(QVariantMap{{u"kind"_s, 0}, {u"name"_s, u"никто"_s}});
    list.open();
    QCOMPARE(list.fetchedCount(), 2);
    QVERIFY(list.locate(u"guid"_s, u"{6}"_s));
    QCOMPARE(list.recordCount(), 7);
}

void TestPagedDataSet::commandWithItsOwnOrderIsReadWhole()
{
    Recipients recipients(5, 2, u"select * from Rekvizits order by RCV_name desc"_s);
    DataSet &list = recipients.list;
    list.open();
    QCOMPARE(list.fetchedCount(), 5);
    QVERIFY(!list.canFetchMore());
    QCOMPARE(list.asString(u"RCV_name"_s), u"Орган 5"_s);
}

void TestPagedDataSet::catalogueOfHundredThousandRates()
{
    constexpr int rates = 100000;
    StoreFixture store(false);
    {
        // Made by the store itself: one statement on either engine. Every thousandth rate,
        // from the first, is of "особого производства"; odd ones are court fees.
        StoreConnection maker;
        maker.open(store.path);
        QSqlQuery fill(maker.database());
        QVERIFY2(fill.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO main (GUID, Type, Subtype, Name) SELECT '{' || i || '}', "
                           "CASE WHEN i %% 2 = 1 THEN 'Судебные' ELSE 'Нотариальные' END, 'Мировые судьи', "
                           "'Ставка № ' || i || CASE WHEN i %% 1000 = 1 THEN ' по делу Особого производства' "
                           "ELSE ' по исковому заявлению' END FROM n"_s.arg(rates)
                               .replace(u"%%"_s, u"%"_s)),
            qPrintable(fill.lastError().text()));
    }
    TDM dm;
    dm.openStore(store.path);
    DataSet &main = *dm.adsMain;
    RecordGridModel grid(&main, {{u"Type"_s, {}}, {u"Summa"_s, {}}}, u"Name"_s);
    CatalogueQuery::apply(main, {{}, {}, {}});

    // The window's first rows, in the order written; only a page of them is read.
    QCOMPARE(grid.rowCount(), main.pageSize());
    QVERIFY(grid.canFetchMore({}));
    QCOMPARE(grid.index(0, 0, grid.index(0, 0)).data().toString(), u"Ставка № 1 по делу Особого производства"_s);
    const int last = main.pageSize() - 1;
    QCOMPARE(
        grid.index(0, 0, grid.index(last, 0)).data().toString(), u"Ставка № %1 по исковому заявлению"_s.arg(last + 1));

    // The current rate, far down the list, stays current through a search that shows it.
    main.moveTo(5000);
    QCOMPARE(main.asString(u"GUID"_s), u"{5001}"_s);
    CatalogueQuery::apply(main, {u"оСОБОГО"_s, {}, {}});
    QCOMPARE(main.asString(u"GUID"_s), u"{5001}"_s);
    QCOMPARE(main.recNo(), 5);
    QCOMPARE(main.recordCount(), rates / 1000);
    for (int row = 0; row < main.recordCount(); ++row) {
        main.moveTo(row);
        QCOMPARE(main.asString(u"GUID"_s), u"{%1}"_s.arg(row * 1000 + 1));
    }

    // With the type and subtype filters, letter case ignored.
    CatalogueQuery::apply(main, {u"особого"_s, u"СУДЕБНЫЕ"_s, u"мировые СУДЬИ"_s});
    QCOMPARE(main.recordCount(), rates / 1000);
    CatalogueQuery::apply(main, {u"особого"_s, u"нотариальные"_s, {}});
    QVERIFY(main.isEmpty());
    QCOMPARE(main.recNo(), -1);
    // A search for what only one rate holds, and for what none does.
    CatalogueQuery::apply(main, {u"№ 77001 по"_s, {}, {}});
    QCOMPARE(main.recordCount(), 1);
    QCOMPARE(main.asString(u"GUID"_s), u"{77001}"_s);
    CatalogueQuery::apply(main, {u"№ 100001"_s, {}, {}});
    QVERIFY(main.isEmpty());
    // Many rates hold the text and the type filter drops half of them: the pages still come
    // full and in order.
    CatalogueQuery::apply(main, {u"ставка № 1"_s, u"Нотариальные"_s, {}});
    QCOMPARE(grid.rowCount(), main.pageSize());
    QCOMPARE(main.asString(u"GUID"_s), u"{10}"_s);
    QCOMPARE(main.recordCount(), 5 + 50 + 500 + 5000 + 1);
    // "%" and "_" in the search text stand for themselves.
    CatalogueQuery::apply(main, {u"№_1"_s, {}, {}});
    QVERIFY(main.isEmpty());
}

// The rates a search finds: their descriptions, in order.
QStringList found(DataSet &main, const QString &text)
{
    CatalogueQuery::apply(main, {text, {}, {}});
    QStringList result;
    for (int row = 0; row < main.recordCount(); ++row) {
        main.moveTo(row);
        result << main.asString(u"Name"_s);
    }
    return result;
}

void TestPagedDataSet::searchFollowsChangedRates()
{
    StoreFixture store(false);
    TDM dm;
    dm.openStore(store.path);
    DataSet &main = *dm.adsMain;
    CatalogueQuery::apply(main, {{}, {}, {}});
    main.insert();
    main.setString(u"Name"_s, u"Новая ставка"_s);
    main.post();
    main.insert();
    main.setString(u"Name"_s, u"Другая ставка"_s);
    main.post();
    QCOMPARE(found(main, u"НОВАЯ"_s), QStringList{u"Новая ставка"_s});
    main.edit();
    main.setString(u"Name"_s, u"Иная ставка"_s);
    main.post();
    QCOMPARE(found(main, u"новая"_s), QStringList());
    QCOMPARE(found(main, u"иная"_s), QStringList{u"Иная ставка"_s});
    main.deleteRow();
    QCOMPARE(found(main, u"иная"_s), QStringList());
    QCOMPARE(found(main, u"ставка"_s), QStringList{u"Другая ставка"_s});
}

void TestPagedDataSet::upgradeAddsTheSearchIndex()
{
    StoreFixture store(false);
    const int before = StoreConnection::SearchIndexVersion - 1;
    {
        // A store as the version before left it: no search index (nor what later versions add).
        StoreConnection connection;
        connection.open(store.path);
        QSqlQuery query(connection.database());
        const QStringList back = store.server
            ? undoFoldedSearch()
                + QStringList{u"DROP INDEX IF EXISTS main_name_search"_s, u"DROP TABLE IF EXISTS journal"_s,
                    u"UPDATE veldora_schema SET version = %1"_s.arg(before)}
            : QStringList{u"DROP TRIGGER main_search_insert"_s, u"DROP TRIGGER main_search_delete"_s,
                u"DROP TRIGGER main_search_update"_s, u"DROP TABLE main_search"_s, u"DROP TABLE IF EXISTS journal"_s,
                u"PRAGMA user_version = %1"_s.arg(before)};
        for (const QString &sql : back)
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        QVERIFY(query.exec(u"INSERT INTO main (Name) VALUES ('Ставка особого производства')"_s));
    }
    {
        // Such a store still searches, without the index.
        TDM dm;
        dm.openStore(store.path);
        QCOMPARE(found(*dm.adsMain, u"ОСОБОГО"_s), QStringList{u"Ставка особого производства"_s});
    }
    QCOMPARE(StoreConnection::upgrade(store.path), before);
    TDM dm;
    dm.openStore(store.path);
    QCOMPARE(dm.ADOConnection1->schemaVersion(), StoreConnection::SchemaVersion);
    QSqlQuery query(dm.ADOConnection1->database());
    QVERIFY(query.exec(store.server ? u"SELECT 1 FROM pg_indexes WHERE indexname = 'main_folded_search'"_s
                                    : u"SELECT 1 FROM sqlite_master WHERE name = 'main_search'"_s));
    QVERIFY(query.next());
    // The rates written before the step are found through it.
    QCOMPARE(found(*dm.adsMain, u"ОСОБОГО"_s), QStringList{u"Ставка особого производства"_s});
}

// A store of schema 5 (on a server: no stored fold) opens, searches, upgrades and searches
// the same; after it, every way a statement changes the rates changes what is found.
void TestPagedDataSet::upgradeStoresTheFoldedDescriptions()
{
    StoreFixture store(false);
    const int before = StoreConnection::FoldedSearchVersion - 1;
    const auto run = [](StoreConnection &connection, const QStringList &statements) {
        QSqlQuery query(connection.database());
        for (const QString &sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(sql + u": "_s + query.lastError().text()));
    };
    {
        StoreConnection connection;
        connection.open(store.path);
        run(connection,
            (store.server ? undoFoldedSearch() : QStringList())
                << (store.server ? u"UPDATE veldora_schema SET version = %1"_s : u"PRAGMA user_version = %1"_s)
                       .arg(before)
                << u"INSERT INTO main (Name) VALUES ('Ставка ОСОБОГО производства'), ('Ставка по иску'), "
                   "('ИСК о взыскании'), (NULL)"_s);
    }
    const QStringList special{u"Ставка ОСОБОГО производства"_s};
    const QStringList claims{u"Ставка по иску"_s, u"ИСК о взыскании"_s};
    {
        TDM dm;
        dm.openStore(store.path);
        QCOMPARE(dm.ADOConnection1->schemaVersion(), before);
        QCOMPARE(found(*dm.adsMain, u"особого"_s), special);
        QCOMPARE(found(*dm.adsMain, u"иск"_s), claims);
    }
    QCOMPARE(StoreConnection::upgrade(store.path), before);
    TDM dm;
    dm.openStore(store.path);
    StoreConnection &connection = *dm.ADOConnection1;
    QCOMPARE(connection.schemaVersion(), StoreConnection::SchemaVersion);
    DataSet &main = *dm.adsMain;
    QCOMPARE(found(main, u"особого"_s), special);
    QCOMPARE(found(main, u"иск"_s), claims);
    QCOMPARE(found(main, u"ставка"_s), (QStringList{special.first(), claims.first()}));
    if (store.server) {
        // The fold is a table of the server's, one row for each rate.
        QSqlQuery query(connection.database());
        QVERIFY(query.exec(u"SELECT count(*) FROM main_folded f JOIN main m USING (rowid) "
                           "WHERE f.folded IS NOT DISTINCT FROM casefold(m.name)"_s));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 4);
    }
    struct Step {
        QString sql;
        QString text;
        QStringList found;
    };
    const QList<Step> steps = {
        {u"INSERT INTO main (Name) VALUES ('Иск ОСОБЫЙ'), ('особый ИСК')"_s, u"особый"_s,
            {u"Иск ОСОБЫЙ"_s, u"особый ИСК"_s}},
        {u"UPDATE main SET Name = 'Ставка общего порядка' WHERE Name = 'Ставка ОСОБОГО производства'"_s, u"особого"_s, {}},
        {u"UPDATE main SET Summa = 100"_s, u"общего"_s, {u"Ставка общего порядка"_s}},
        {u"UPDATE main SET Name = 'Жалоба' WHERE Name IS NULL"_s, u"ЖАЛОБ"_s, {u"Жалоба"_s}},
        {u"DELETE FROM main WHERE Name IN ('ИСК о взыскании', 'Иск ОСОБЫЙ', 'особый ИСК')"_s, u"иск"_s,
            {u"Ставка по иску"_s}},
        {store.server ? u"TRUNCATE main"_s : u"DELETE FROM main"_s, u"ставка"_s, {}},
        {u"INSERT INTO main (Name) VALUES ('Новая ставка')"_s, u"НОВАЯ"_s, {u"Новая ставка"_s}},
    };
    for (const Step &step : steps) {
        run(connection, {step.sql});
        QCOMPARE(found(main, step.text), step.found);
    }
}

QTEST_GUILESS_MAIN(TestPagedDataSet)
#include "tst_pageddataset.moc"
