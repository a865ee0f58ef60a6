// The store file and its connection: creating, opening, refusing bad files, the first-start
// copy, Cyrillic-aware LIKE and case folding, and two copies of the program on one file.

#include "StoreFixture.h"

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"
#include "platform/UnicodeLike.h"
#include "platform/VeldoraError.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

class TestDataStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpTestEnvironment(); }

    void likeMatch_data();
    void likeMatch();
    void likeNeverBacktracksForever();
    void sqlLikeAndCaseFoldingIgnoreCyrillicCase();

    void seedHoldsCatalogueAndRecipients();
    void createRefusesExistingFile();
    void openRefusesBadFiles_data();
    void openRefusesBadFiles();

    void firstStartCopiesSeed();
    void adoconnectingStartupCases_data();
    void adoconnectingStartupCases();
    void disconnectClosesEveryDataSetSilently();

    void lockedStoreReportsBusyWrite();
};

void TestDataStore::likeMatch_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escape");
    QTest::addColumn<bool>("matches");

    QTest::newRow("cyrillic case") << "%суд%"
                                   << "Арбитражный СУД"
                                   << "" << true;
    QTest::newRow("cyrillic upper pat") << "%АРБИТР%"
                                        << "арбитражный суд"
                                        << "" << true;
    QTest::newRow("ё and Ё") << "%ЁЛКА%"
                             << "ёлка"
                             << "" << true;
    QTest::newRow("е is not ё") << "елка"
                                << "ёлка"
                                << "" << false;
    QTest::newRow("latin case") << "abc"
                                << "ABC"
                                << "" << true;
    QTest::newRow("underscore one char") << "с_д"
                                         << "СУД"
                                         << "" << true;
    QTest::newRow("underscore not two") << "с_д"
                                        << "суд суд"
                                        << "" << false;
    QTest::newRow("anchored start") << "суд%"
                                    << "мировой суд"
                                    << "" << false;
    QTest::newRow("empty pattern") << ""
                                   << ""
                                   << "" << true;
    QTest::newRow("empty vs text") << ""
                                   << "x"
                                   << "" << false;
    QTest::newRow("percent only") << "%"
                                  << ""
                                  << "" << true;
    QTest::newRow("escaped percent") << "100!%"
                                     << "100%"
                                     << "!" << true;
    QTest::newRow("escaped percent lit") << "100!%"
                                         << "1000"
                                         << "!" << false;
    QTest::newRow("escaped underscore") << "a!_b"
                                        << "a_b"
                                        << "!" << true;
    QTest::newRow("escaped underscore 2") << "a!_b"
                                          << "acb"
                                          << "!" << false;
    QTest::newRow("backtrack") << "%ab%abc"
                               << "abababcabc"
                               << "" << true;
}

void TestDataStore::likeMatch()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, escape);
    QFETCH(bool, matches);
    QCOMPARE(UnicodeLike::match(pattern, text, escape.isEmpty() ? QChar() : escape.at(0)), matches);
}

void TestDataStore::likeNeverBacktracksForever()
{
    // A pattern that makes a naive recursive matcher exponential.
    const QString text(20000, QLatin1Char('a'));
    const QString pattern = QStringLiteral("%a%a%a%a%a%a%a%a%a%a%a%b");
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!UnicodeLike::match(pattern, text));
    // Generous: the linear-ish matcher takes milliseconds; an exponential one never ends.
    QVERIFY2(timer.elapsed() < 20000, "LIKE must not blow up on many wildcards");
}

void TestDataStore::sqlLikeAndCaseFoldingIgnoreCyrillicCase()
{
    StoreFixture store;
    StoreConnection connection;
    connection.open(store.path);
    QSqlQuery query(connection.database());

    auto count = [&](const QString &sql, const QVariantList &values) {
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec() || !query.next())
            qFatal("query failed");
        return query.value(0).toInt();
    };
    const int lower =
        count(QStringLiteral("select count(*) from main where Name like ?"), {QStringLiteral("%арбитражн%")});
    const int upper =
        count(QStringLiteral("select count(*) from main where Name like ?"), {QStringLiteral("%АРБИТРАЖН%")});
    QVERIFY(lower > 0);
    QCOMPARE(upper, lower);
    QCOMPARE(count(QStringLiteral("select count(*) from type where Type = ? collate CASEFOLD"),
                 {QStringLiteral("судебные")}),
        1);
    QCOMPARE(count(QStringLiteral("select count(*) from type where casefold(Type) = casefold(?)"),
                 {QStringLiteral("СУДЕБНЫЕ")}),
        1);
    QCOMPARE(count(QStringLiteral("select count(*) from type where upper(Type) = ?"), {QStringLiteral("СУДЕБНЫЕ")}), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from type where lower(Type) = ?"), {QStringLiteral("судебные")}), 1);
    // The escape form of LIKE goes through the same function.
    QCOMPARE(count(QStringLiteral("select count(*) from main where Name like ? escape '!'"),
                 {QStringLiteral("%АРБИТРАЖН%")}),
        lower);
}

void TestDataStore::seedHoldsCatalogueAndRecipients()
{
    StoreFixture store;
    StoreConnection connection;
    connection.open(store.path);
    QSqlQuery query(connection.database());
    auto scalar = [&](const QString &sql) {
        if (!query.exec(sql) || !query.next())
            qFatal("query failed");
        return query.value(0);
    };
    QCOMPARE(scalar(QStringLiteral("select count(*) from main")).toInt(), 163);
    QCOMPARE(scalar(QStringLiteral("select count(*) from type")).toInt(), 6);
    QCOMPARE(scalar(QStringLiteral("select count(*) from subtype")).toInt(), 12);
    QCOMPARE(scalar(QStringLiteral("select count(*) from Rekvizits where RCV_types=0")).toInt(), 3);
    QCOMPARE(scalar(QStringLiteral("select count(*) from Rekvizits where RCV_types=1")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from main where SummaPro is not null")).toInt(), 0);
    QVERIFY(scalar(QStringLiteral("select count(*) from main where Condition like '%не сверено%'")).toInt() > 0);
    QCOMPARE(scalar(QStringLiteral("PRAGMA user_version")).toInt(), StoreConnection::SchemaVersion);

    // The first rate of the catalogue, read through a data set: 4000 roubles exactly.
    DataSet main(connection, QStringLiteral("adsMain"));
    main.setCommandText(QStringLiteral("select * from main where Name like ? and Subtype = ?"));
    main.setParameters(QVariantList{
        QStringLiteral("пп. 1 п. 1 ст. 333.19%до 100 000 рублей"), QStringLiteral("Суд общей юрисдикции")});
    main.open();
    QCOMPARE(main.recordCount(), 1);
    QCOMPARE(main.asCurrency(QStringLiteral("Summa")), Currency(40000000));
    QCOMPARE(main.asString(QStringLiteral("Summa")), QStringLiteral("4000"));
    QCOMPARE(main.asString(QStringLiteral("Тип плательщика")), QStringLiteral("все"));
}

void TestDataStore::createRefusesExistingFile()
{
    StoreFixture store;
    const QByteArray before = store.bytes();
    QVERIFY_THROWS_EXCEPTION(VeldoraError, StoreConnection::createStoreFile(store.path));
    QCOMPARE(store.bytes(), before);
}

void TestDataStore::openRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing") << QByteArray() << "не найден";
    QTest::newRow("empty file") << QByteArray("") << "не база данных программы";
    QTest::newRow("text file") << QByteArray("Это не база данных\n").repeated(300) << "не является базой данных";
    QTest::newRow("damaged store") << QByteArray("truncate") << "повреждён";
}

void TestDataStore::openRefusesBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
    if (QByteArray(QTest::currentDataTag()) == "damaged store") {
        // A real store cut short and scribbled over after its header.
        StoreConnection::createStoreFile(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray data = file.readAll();
        for (qsizetype i = 100; i < data.size(); ++i)
            data[i] = char(0xA5);
        file.seek(0);
        file.write(data.left(8192));
        file.resize(8192);
    } else if (QByteArray(QTest::currentDataTag()) != "missing") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QFile original(path);
    const QByteArray before = original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
    original.close();

    TDM dm;
    try {
        dm.openStore(path);
        QFAIL("a bad file was opened");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(path)), qPrintable(error.message()));
    }
    QVERIFY(!dm.isConnected());
    QVERIFY(!dm.adsMain->isActive());
    QCOMPARE(QFileInfo::exists(path), QByteArray(QTest::currentDataTag()) != "missing");
    QFile after(path);
    if (after.open(QIODevice::ReadOnly))
        QCOMPARE(after.readAll(), before);
}

void TestDataStore::firstStartCopiesSeed()
{
    QTemporaryDir programDir, dataDir;
    const QString dataFolder = dataDir.path() + QStringLiteral("/Veldora/");
    // Neither a store nor a seed: a clear error, nothing created.
    try {
        ensureStoreFile(dataFolder, programDir.path());
        QFAIL("no error without a seed");
    } catch (const VeldoraError &error) {
        QVERIFY(error.message().contains(QStringLiteral("gsp_ru.mdb")));
    }
    QVERIFY(!QFileInfo::exists(storeFilePath(dataFolder)));

    StoreConnection::createStoreFile(storeFilePath(programDir.path()));
    ensureStoreFile(dataFolder, programDir.path());
    QVERIFY(QFileInfo(storeFilePath(dataFolder)).isFile());
    QVERIFY(!QFileInfo::exists(storeFilePath(dataFolder) + QStringLiteral(".part")));

    // An existing file is never replaced, even when it is no store.
    QFile file(storeFilePath(dataFolder));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("junk");
    file.close();
    ensureStoreFile(dataFolder, programDir.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("junk"));
}

void TestDataStore::adoconnectingStartupCases_data()
{
    QTest::addColumn<QByteArray>("existing"); // empty: no store in the data folder
    QTest::addColumn<bool>("connects");
    QTest::newRow("no database: seeded") << QByteArray() << true;
    QTest::newRow("damaged: error") << QByteArray("SQLite format 3\0garbage garbage garbage", 40).repeated(50) << false;
}

void TestDataStore::adoconnectingStartupCases()
{
    QFETCH(QByteArray, existing);
    QFETCH(bool, connects);
    QTemporaryDir programDir, dataDir;
    StoreConnection::createStoreFile(storeFilePath(programDir.path()));
    const QString dataFolder = dataDir.path() + QLatin1Char('/');
    if (!existing.isEmpty()) {
        QFile file(storeFilePath(dataFolder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existing);
    }

    TDM dm;
    QStringList calls;
    connect(&dm, &TDM::directoryRowChanged, this,
        [&] { calls << QStringLiteral("GSPfromDB:") + dm.ADODataSet4->asString(QStringLiteral("RCV_name")); });
    connect(&dm, &TDM::payerRowChanged, this,
        [&] { calls << QStringLiteral("PLTfromDB:") + QString::number(dm.ADODataSet4->isActive()); });
    connect(&dm, &TDM::directoryChanged, this, [&] { calls << QStringLiteral("ReplaceAll"); });
    // The lists the program fills when the store is ready, with the rows they find.
    connect(&dm, &TDM::storeReady, this, [&] {
        calls << QStringLiteral("types:%1").arg(dm.ADODataSet1->recordCount())
              << QStringLiteral("subtypes:%1").arg(dm.ADODataSet2->recordCount());
    });

    if (connects) {
        adoconnecting(dm, true, dataFolder, programDir.path());
        QVERIFY(dm.isConnected());
        QCOMPARE(calls,
            QStringList({// Opening the payer rows touches no details: the directory list is still closed.
                QStringLiteral("PLTfromDB:0"),
                // Opening the directory loads its first recipient; the document is filled once,
                // after both.
                QStringLiteral("GSPfromDB:Тульский областной суд"), QStringLiteral("ReplaceAll"),
                QStringLiteral("types:6"), QStringLiteral("subtypes:12")}));
        for (DataSet *ds : {dm.ADODataSet1, dm.ADODataSet2, dm.ADODataSet3, dm.ADODataSet4})
            QVERIFY(ds->isActive());
        // The rates wait for the catalogue window.
        QVERIFY(!dm.adsMain->isActive());
    } else {
        try {
            adoconnecting(dm, true, dataFolder, programDir.path());
            QFAIL("a damaged store was opened");
        } catch (const VeldoraError &error) {
            QVERIFY2(error.message().contains(QDir::toNativeSeparators(storeFilePath(dataFolder))),
                qPrintable(error.message()));
        }
        QVERIFY(!dm.isConnected());
        QVERIFY(calls.isEmpty());
        QFile file(storeFilePath(dataFolder));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), existing);
    }
}

void TestDataStore::disconnectClosesEveryDataSetSilently()
{
    StoreFixture store;
    TDM dm;
    int notifications = 0;
    connect(&dm, &TDM::directoryChanged, this, [&] { ++notifications; });
    dm.openStore(store.path);
    dm.ADODataSet4->edit();
    dm.ADODataSet4->setString(QStringLiteral("RCV_name"), QStringLiteral("не сохранится"));
    notifications = 0;
    adoconnecting(dm, false, QString(), QString());
    QCOMPARE(notifications, 0);
    QVERIFY(!dm.isConnected());
    for (DataSet *ds : {dm.adsMain, dm.ADODataSet1, dm.ADODataSet2, dm.ADODataSet3, dm.ADODataSet4})
        QCOMPARE(ds->state(), DataSet::State::Inactive);
    // The pending change was dropped, not posted.
    dm.openStore(store.path);
    QVERIFY(!dm.ADODataSet4->locate(QStringLiteral("RCV_name"), QStringLiteral("не сохранится")));
    // Without a connection, opening fails with a message and changes nothing.
    dm.closeStore();
    QVERIFY_THROWS_EXCEPTION(VeldoraError, dm.ADODataSet4->open());
    QVERIFY(!dm.ADODataSet4->isActive());
}

void TestDataStore::lockedStoreReportsBusyWrite()
{
    StoreFixture store;
    StoreConnection other;
    other.open(store.path);
    QSqlQuery lock(other.database());
    QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

    StoreConnection mine;
    mine.setBusyTimeout(100);
    mine.open(store.path);
    DataSet list(mine, QStringLiteral("ADODataSet4"));
    list.setCommandText(TDM::recipientsCommand());
    list.open();
    list.edit();
    list.setString(QStringLiteral("RCV_name"), QStringLiteral("Новое имя"));
    try {
        list.post();
        QFAIL("a write went through a locked store");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("занята другой копией")), qPrintable(error.message()));
    }
    // The edit is still pending and goes through once the other copy is done.
    QCOMPARE(list.state(), DataSet::State::Edit);
    QVERIFY(lock.exec(QStringLiteral("COMMIT")));
    list.post();
    list.close();
    list.open();
    QVERIFY(list.locate(QStringLiteral("RCV_name"), QStringLiteral("Новое имя")));
}

QTEST_GUILESS_MAIN(TestDataStore)
#include "tst_datastore.moc"
