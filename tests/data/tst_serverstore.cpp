// The store on a PostgreSQL server beside the store file: locations, creating and opening,
// the schema version, one schema on both engines, the catalogue search giving the same rows
// on both, copying between them, the "Store" setting, and a server that goes away during a
// post.

#include "StoreFixture.h"

#include "catalogue/CatalogueQuery.h"
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"
#include "data/StoreCopy.h"
#include "data/StoreLocation.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"
#include "tests/CliRun.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const VeldoraError &error) {
        return error.message();
    }
    return {};
}

// Every row of every table, each as the text of its fields in order, tables in order.
QStringList contents(const QString &location)
{
    StoreConnection store;
    store.open(location);
    QStringList lines;
    for (const QString &table : StoreConnection::tableNames() + StoreConnection::referenceTableNames()) {
        DataSet rows(store, table);
        rows.setCommandText(QStringLiteral("select * from ") + table);
        rows.open();
        // Money reads as its exact text, dates to the millisecond.
        lines << QStringLiteral("== %1: %2").arg(table, rows.fieldNames().join(QLatin1Char('|')));
        for (int row = 0; row < rows.recordCount(); ++row) {
            QStringList cells;
            for (int field = 0; field < rows.fieldCount(); ++field) {
                const QVariant value = rows.rowValue(row, field);
                if (!value.isValid())
                    cells << QStringLiteral("<null>");
                else if (value.typeId() == QMetaType::QDateTime)
                    cells << value.toDateTime().toString(Qt::ISODateWithMs);
                else
                    cells << rows.rowText(row, field);
            }
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// The rates a catalogue filter shows, each as GUID and exact amount.
QStringList shown(const QString &location, const CatalogueFilter &filter)
{
    StoreConnection store;
    store.open(location);
    DataSet main(store, QStringLiteral("adsMain"));
    main.setDeclaredFields(TDM::mainFields());
    CatalogueQuery::apply(main, filter);
    QStringList rows;
    for (int row = 0; row < main.recordCount(); ++row) {
        main.moveTo(row);
        rows << main.asString(QStringLiteral("GUID")) + QLatin1Char(' ')
                + QString::number(main.asCurrency(QStringLiteral("Summa")));
    }
    return rows;
}

QString serverLocation(const QString &tag)
{
    return PgTestServer::freshDatabase(tag);
}

} // namespace

class TestServerStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26))));
        // Fails here, not later, when the run started no server.
        QVERIFY(!PgTestServer::adminLocation().isEmpty());
    }
    void cleanupTestCase() { Clock::install(nullptr); }

    void locations_data();
    void locations();
    void createOpenAndVersion();
    void schemasAgree();
    void catalogueSearchSameOnBothEngines_data();
    void catalogueSearchSameOnBothEngines();
    void copyBothWays();
    void copyRefusesNonEmptyTarget();
    void upgradeStepByStep();
    void storeSetting();
    void serverGoesAwayDuringPost();
    void refusalsToldApart_data();
    void refusalsToldApart();
    void updateLostWithTheConnectionIsReadBack_data();
    void updateLostWithTheConnectionIsReadBack();
};

void TestServerStore::locations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("error"); // part of the message; empty when valid
    // clang-format off
    QTest::newRow("file") << "/home/u/gsp_ru.mdb" << false << "" << "" << -1 << "" << "";
    QTest::newRow("windows file") << "C:\\Данные\\gsp_ru.mdb" << false << "" << "" << -1 << "" << "";
    QTest::newRow("full") << "postgresql://office@db.example:5433/veldora" << true << "office" << "db.example" << 5433 << "veldora" << "";
    QTest::newRow("short scheme") << "postgres://db/veldora" << true << "" << "db" << -1 << "veldora" << "";
    QTest::newRow("socket folder") << "postgresql://%2Fvar%2Frun%2Fpostgresql/база" << true << "" << "/var/run/postgresql" << -1 << "база" << "";
    QTest::newRow("ipv6") << "postgresql://u@[::1]:5432/v" << true << "u" << "::1" << 5432 << "v" << "";
    QTest::newRow("default host") << "postgresql:///veldora" << true << "" << "" << -1 << "veldora" << "";
    QTest::newRow("password") << "postgresql://u:secret@db/v" << true << "" << "" << -1 << "" << "пароль";
    QTest::newRow("password with @") << "postgresql://u:ZQ@XJ@db/v" << true << "" << "" << -1 << "" << "пароль";
    QTest::newRow("password with /") << "postgresql://u:ZQ/XJ@db/v" << true << "" << "" << -1 << "" << "пароль";
    QTest::newRow("password with : and @") << "postgresql://u:ZQ:@XJ@db:5432/v" << true << "" << "" << -1 << "" << "пароль";
    QTest::newRow("no database") << "postgresql://db" << true << "" << "" << -1 << "" << "не указана база";
    QTest::newRow("empty database") << "postgresql://db/" << true << "" << "" << -1 << "" << "не указана база";
    QTest::newRow("bad port") << "postgresql://db:99999/v" << true << "" << "" << -1 << "" << "порт";
    QTest::newRow("options") << "postgresql://db/v?sslmode=require" << true << "" << "" << -1 << "" << "параметры";
    QTest::newRow("other scheme") << "mysql://db/v" << true << "" << "" << -1 << "" << "неизвестный";
    QTest::newRow("empty") << "  " << false << "" << "" << -1 << "" << "Не указано";
    // clang-format on
}

void TestServerStore::locations()
{
    QFETCH(QString, text);
    QFETCH(bool, server);
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, error);
    if (!error.isEmpty()) {
        const QString message = errorOf([&] { StoreLocation::parse(text); });
        QVERIFY2(message.contains(error), qPrintable(message));
        // The refusal never repeats a password, nor any part of one.
        for (const char *part : {"secret", "ZQ", "XJ"})
            QVERIFY2(!message.contains(QLatin1String(part)), qPrintable(message));
        return;
    }
    const StoreLocation location = StoreLocation::parse(text);
    QCOMPARE(location.isServer(), server);
    if (!server) {
        QCOMPARE(location.filePath, text);
        return;
    }
    QCOMPARE(location.user, user);
    QCOMPARE(location.host, host);
    QCOMPARE(location.port, port);
    QCOMPARE(location.database, database);
    // The text form reads back to the same location.
    const StoreLocation again = StoreLocation::parse(location.text());
    QCOMPARE(again.host, host);
    QCOMPARE(again.database, database);
    QCOMPARE(again.port, port);
}

void TestServerStore::createOpenAndVersion()
{
    const QString location = serverLocation(QStringLiteral("create"));
    // An empty database is no store yet, and the message says how to make one.
    StoreConnection store;
    QString error = errorOf([&] { store.open(location); });
    QVERIFY2(error.contains(QStringLiteral("db create --store")), qPrintable(error));

    StoreConnection::createStore(location);
    store.open(location);
    QVERIFY(store.isServer());
    QCOMPARE(store.schemaVersion(), StoreConnection::SchemaVersion);
    error = errorOf([&] { StoreConnection::createStore(location); });
    QVERIFY2(error.contains(QStringLiteral("уже есть таблицы")), qPrintable(error));

    // A store of a newer program is refused with a clear message, on both engines.
    QSqlQuery query(store.database());
    QVERIFY(query.exec(QStringLiteral("UPDATE veldora_schema SET version = 99")));
    store.close();
    error = errorOf([&] { store.open(location); });
    QVERIFY2(error.contains(QStringLiteral("более новой версией")) && error.contains(QStringLiteral("99")),
        qPrintable(error));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.mdb"));
    StoreConnection::createStore(file);
    {
        StoreConnection raw;
        raw.open(file);
        QSqlQuery pragma(raw.database());
        QVERIFY(pragma.exec(QStringLiteral("PRAGMA user_version = 99")));
    }
    error = errorOf([&] { store.open(file); });
    QVERIFY2(error.contains(QStringLiteral("более новой версией")), qPrintable(error));

    // A server that is not there: the message names the location and says what is wrong.
    error = errorOf([&] { store.open(QStringLiteral("postgresql://%2Fnonexistent%2Fsocket/veldora")); });
    QVERIFY2(error.contains(QStringLiteral("нет связи с сервером")) && error.contains(QStringLiteral("nonexistent")),
        qPrintable(error));
}

void TestServerStore::schemasAgree()
{
    // The same tables, columns in the same order with the same spelling and kinds.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gsp_ru.mdb"));
    const QString server = serverLocation(QStringLiteral("schema"));
    StoreConnection::createStore(file, false);
    StoreConnection::createStore(server, false);
    StoreConnection a, b;
    a.open(file);
    b.open(server);
    for (const QString &table : StoreConnection::tableNames()) {
        DataSet onFile(a, table), onServer(b, table);
        onFile.setCommandText(QStringLiteral("select * from ") + table);
        onServer.setCommandText(QStringLiteral("select * from ") + table);
        onFile.open();
        onServer.open();
        QCOMPARE(onServer.fieldNames(), onFile.fieldNames());
        for (int field = 0; field < onFile.fieldCount(); ++field)
            QCOMPARE(onServer.fieldKind(field), onFile.fieldKind(field));
    }
    // Sizes and checks: a value one character too long fails on both, naming the column.
    for (StoreConnection *store : {&a, &b}) {
        DataSet subtypes(*store, QStringLiteral("subtypes"));
        subtypes.setCommandText(QStringLiteral("select * from subtype"));
        subtypes.open();
        subtypes.insert();
        subtypes.setString(QStringLiteral("SubType"), QString(51, QChar(0x0436)));
        const QString error = errorOf([&] { subtypes.post(); });
        QVERIFY2(error.contains(QStringLiteral("SubType")) && error.contains(QStringLiteral("ограничение")),
            qPrintable(error));
        subtypes.setString(QStringLiteral("SubType"), QString(50, QChar(0x0436)));
        subtypes.post();
        // The store supplies the GUID of a new subtype.
        QCOMPARE(subtypes.asString(QStringLiteral("GUID")).size(), 38);
    }
}

void TestServerStore::catalogueSearchSameOnBothEngines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subtype");
    QTest::addColumn<bool>("finds");
    const QString all = CatalogueQuery::all();
    QTest::newRow("everything") << all << all << all << true;
    QTest::newRow("word") << "суд" << all << all << true;
    QTest::newRow("capitals") << "ИСКОВОГО" << all << all << true;
    QTest::newRow("mixed case") << "ЗаЯвЛеНи" << all << all << true;
    QTest::newRow("latin and digits") << "333.19" << all << all << true;
    QTest::newRow("wildcard typed") << "за%ние" << all << all << false;
    QTest::newRow("underscore typed") << "с_д" << all << all << false;
    QTest::newRow("quote") << "\"" << all << all << false;
    QTest::newRow("yo") << "ё" << all << all << true;
    QTest::newRow("nothing") << "нет такого текста" << all << all << false;
    QTest::newRow("empty") << "" << all << all << true;
    QTest::newRow("type") << all << "Судебные" << all << true;
    QTest::newRow("type other case") << all << "судебные" << all << true;
    QTest::newRow("type capitals") << all << "ЗАГС" << all << true;
    QTest::newRow("subtype") << all << all << "Арбитражный суд" << true;
    QTest::newRow("subtype capitals") << all << all << "АРБИТРАЖНЫЙ СУД" << true;
    QTest::newRow("both") << all << "судебные"
                          << "суд общей юрисдикции" << true;
    QTest::newRow("unknown type") << all << "Нет такого" << all << false;
    QTest::newRow("type and text") << "дубликат"
                                   << "Судебные" << all << true;
}

void TestServerStore::catalogueSearchSameOnBothEngines()
{
    QFETCH(QString, text);
    QFETCH(QString, type);
    QFETCH(QString, subtype);
    // The real catalogue, as a new store gets it, once on each engine.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
        StoreConnection::createStore(path);
        return path;
    }();
    static const QString server = [] {
        const QString location = PgTestServer::freshDatabase(QStringLiteral("catalogue"));
        StoreConnection::createStore(location);
        return location;
    }();
    const CatalogueFilter filter{text, type, subtype};
    const QStringList onFile = shown(file, filter);
    const QStringList onServer = shown(server, filter);
    QCOMPARE(onServer, onFile);
    QFETCH(bool, finds);
    QCOMPARE(!onFile.isEmpty(), finds);
}

void TestServerStore::copyBothWays()
{
    QTemporaryDir dir;
    const QString seat = dir.filePath(QStringLiteral("seat.mdb"));
    StoreConnection::createStore(seat);
    // The seat's own rows, money to the last ten-thousandth and a date with milliseconds.
    {
        TDM dm;
        dm.openStore(seat);
        DataSet &main = *dm.adsMain;
        main.insert();
        main.setString(QStringLiteral("Name"), QStringLiteral("Ставка «с кавычками» и 'апострофом'\nв две строки"));
        main.setCurrency(QStringLiteral("Summa"), std::numeric_limits<qint64>::max());
        main.setCurrency(QStringLiteral("Min"), -1);
        main.setDateTime(QStringLiteral("DateEditing"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
        main.post();
        DataSet &list = *dm.ADODataSet4;
        list.edit();
        list.clearField(QStringLiteral("RCV_KPP"));
        list.setString(QStringLiteral("RCV_Autor"), QString());
        list.post();
        // A user's own correction of a court travels with the courts.
        QSqlQuery own = dm.ADOConnection1->query();
        QVERIFY(own.exec(QStringLiteral("INSERT INTO court_corrections (court, field, value) "
                                        "VALUES ('71AS0068', 'oktmo', '70701001')")));
    }

    // From the seat's file to the server: the office's move, through the command line.
    const QString server = serverLocation(QStringLiteral("copy"));
    CliRun run = runCli({u"db"_s, u"copy"_s, seat, server});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("copied: ")), qPrintable(run.out));
    const QStringList original = contents(seat);
    QCOMPARE(contents(server), original);

    // The server's rows change, then go back to a new file.
    {
        TDM dm;
        dm.openStore(server);
        dm.adsMain->last();
        dm.adsMain->edit();
        dm.adsMain->setCurrency(QStringLiteral("SummaPro"), 5);
        dm.adsMain->post();
    }
    const QString back = dir.filePath(QStringLiteral("back.mdb"));
    const int tables = int(StoreConnection::tableNames().size() + StoreConnection::referenceTableNames().size());
    QCOMPARE(StoreCopy::copy(server, back, false).rows, original.size() - tables);
    const QStringList changed = contents(server);
    QVERIFY(changed != original);
    QCOMPARE(contents(back), changed);
}

void TestServerStore::copyRefusesNonEmptyTarget()
{
    QTemporaryDir dir;
    const QString seat = dir.filePath(QStringLiteral("seat.mdb"));
    StoreConnection::createStore(seat);
    const QString server = serverLocation(QStringLiteral("full"));
    CliRun run = runCli({u"db"_s, u"create"_s, u"--store"_s, server});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    {
        TDM dm;
        dm.openStore(server);
        dm.ADODataSet4->edit();
        dm.ADODataSet4->setString(QStringLiteral("RCV_name"), QStringLiteral("Только на сервере"));
        dm.ADODataSet4->post();
    }
    const QStringList before = contents(server);
    run = runCli({u"db"_s, u"copy"_s, seat, server});
    QCOMPARE(run.exitCode, 1);
    // The message names the target as it was given (its socket folder is percent-encoded).
    QVERIFY2(run.err.contains(QStringLiteral("--replace")) && run.err.contains(server), qPrintable(run.err));
    QCOMPARE(contents(server), before);

    // Told to, it replaces every row.
    run = runCli({u"db"_s, u"copy"_s, seat, server, u"--replace"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(contents(server), contents(seat));

    // A copy onto itself is refused.
    const QString error = errorOf([&] { StoreCopy::copy(seat, seat, true); });
    QVERIFY2(error.contains(QStringLiteral("та же")), qPrintable(error));
}

void TestServerStore::upgradeStepByStep()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gsp_ru.mdb"));
    const QString server = serverLocation(QStringLiteral("upgrade"));
    for (const QString &location : {file, server}) {
        StoreConnection::createStore(location);
        // Nothing to do for a store of this program's version.
        CliRun run = runCli({u"db"_s, u"upgrade"_s, u"--store"_s, location});
        QVERIFY2(run.exitCode == 0 && run.out.contains(QStringLiteral("up to date")), qPrintable(run.err + run.out));

        // Two later steps, applied in order; a step that fails part-way leaves nothing of it.
        const int next = StoreConnection::SchemaVersion + 1;
        const int after = next + 1;
        const QList<StoreConnection::Migration> steps = {
            {next, QStringLiteral("ALTER TABLE main ADD COLUMN extra2 TEXT;"),
                QStringLiteral("ALTER TABLE main ADD COLUMN extra2 text;")},
            {after, QStringLiteral("ALTER TABLE main ADD COLUMN extra3 TEXT;\nALTER TABLE nosuch ADD x INTEGER;"),
                QStringLiteral("ALTER TABLE main ADD COLUMN extra3 text;\nALTER TABLE nosuch ADD x int;")},
        };
        const QString error = errorOf([&] { StoreConnection::upgrade(location, steps, after); });
        QVERIFY2(error.contains(QStringLiteral("до версии %1").arg(after)) && error.contains(QStringLiteral("nosuch")),
            qPrintable(error));
        {
            StoreConnection store;
            // The next version is newer than this program: refused at opening...
            QVERIFY(errorOf([&] { store.open(location); }).contains(QStringLiteral("более новой")));
        }
        // ... and by an upgrade to an older version.
        QVERIFY(errorOf([&] { StoreConnection::upgrade(location); }).contains(QStringLiteral("более новой")));
        // The failed step left no column behind: the same column is added now without a clash.
        const QList<StoreConnection::Migration> fixed = {steps.at(0),
            {after, QStringLiteral("ALTER TABLE main ADD COLUMN extra3 TEXT;"),
                QStringLiteral("ALTER TABLE main ADD COLUMN extra3 text;")}};
        QCOMPARE(StoreConnection::upgrade(location, fixed, after), next);
        QCOMPARE(StoreConnection::upgrade(location, fixed, after), after);
    }
}

void TestServerStore::storeSetting()
{
    TestEnvironment environment(TestEnvironment::TemporaryHome);
    const QString dataFolder = environment.filePath(QStringLiteral("data/"));
    const QString programFolder = QStringLiteral(VELDORA_PROGRAM_DIR);
    // Nothing set: the data folder's own file, made from the seed.
    QCOMPARE(configuredStoreLocation(dataFolder), storeFilePath(dataFolder));
    {
        TDM dm;
        adoconnecting(dm, true, dataFolder, programFolder);
        QVERIFY(!dm.ADOConnection1->isServer());
        QCOMPARE(dm.ADOConnection1->path(), storeFilePath(dataFolder));
    }
    // The setting names a server.
    const QString server = serverLocation(QStringLiteral("setting"));
    StoreConnection::createStore(server);
    SettingsStore().writeString(storeSettingName(), server);
    {
        TDM dm;
        adoconnecting(dm, true, dataFolder, programFolder);
        QVERIFY(dm.ADOConnection1->isServer());
        QCOMPARE(dm.ADODataSet4->recordCount(), 3);
    }
    // Each seat sets it from the command line, which writes only a store that opens.
    qunsetenv("XDG_CONFIG_HOME");
    const QString seatSettings = environment.home() + QStringLiteral("/.config/Quorvel/Veldora.ini");
    CliRun run = runCli({u"db"_s, u"use"_s, u"--default"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = runCli({u"db"_s, u"use"_s, server});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(SettingsStore(seatSettings).readString(storeSettingName()), server);
    run = runCli({u"db"_s, u"use"_s, u"postgresql://%2Fnonexistent/veldora"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(SettingsStore(seatSettings).readString(storeSettingName()), server);
    // The catalogue search of the command line reads the server as it reads a file.
    run = runCli({u"catalogue"_s, u"search"_s, u"--store"_s, server, u"дубликат"_s});
    QVERIFY2(run.exitCode == 0 && !run.out.isEmpty(), qPrintable(run.err));
    const CliRun onFile = runCli({u"catalogue"_s, u"search"_s, u"--store"_s, storeFilePath(dataFolder), u"дубликат"_s});
    QCOMPARE(run.out, onFile.out);
    run = runCli({u"db"_s, u"use"_s, u"--default"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(SettingsStore(seatSettings).readString(storeSettingName()), QString());

    // A setting that names no store stops the connecting with a message naming it.
    SettingsStore().writeString(storeSettingName(), QStringLiteral("postgresql://u:pw@host/db"));
    TDM dm;
    const QString error = errorOf([&] { adoconnecting(dm, true, dataFolder, programFolder); });
    QVERIFY2(error.contains(QStringLiteral("пароль")) && error.contains(QStringLiteral("настройкой «Store»")),
        qPrintable(error));
    QVERIFY(!dm.isConnected());
}

void TestServerStore::serverGoesAwayDuringPost()
{
    const QString server = serverLocation(QStringLiteral("away"));
    StoreConnection::createStore(server);
    TDM dm;
    dm.openStore(server);
    DataSet &list = *dm.ADODataSet4;
    const QString before = list.asString(QStringLiteral("RCV_name"));
    QSqlQuery pid(dm.ADOConnection1->database());
    QVERIFY(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next());
    const int backend = pid.value(0).toInt();

    // Another session holds the row, so that the post waits inside the server; meanwhile
    // the server ends this seat's connection.
    StoreConnection other;
    other.open(server);
    QSqlDatabase otherDb = other.database();
    QVERIFY(otherDb.transaction());
    QSqlQuery lock(otherDb);
    QVERIFY(lock.exec(QStringLiteral("select * from rekvizits for update")));

    list.edit();
    list.setString(QStringLiteral("RCV_name"), QStringLiteral("Новое имя"));
    std::atomic<bool> ended{false};
    std::thread killer([backend, &ended] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        PgTestServer::adminExec(QStringLiteral("select pg_terminate_backend(%1)").arg(backend));
        ended = true;
    });
    const QString error = errorOf([&] { list.post(); });
    killer.join();
    QVERIFY(ended);
    QVERIFY2(error.contains(QStringLiteral("нет связи с сервером")), qPrintable(error));
    // The row is still pending with what the user typed; nothing reached the store.
    QCOMPARE(list.state(), DataSet::State::Edit);
    QCOMPARE(list.asString(QStringLiteral("RCV_name")), QStringLiteral("Новое имя"));
    QVERIFY(otherDb.rollback());
    DataSet check(other, QStringLiteral("check"));
    check.setCommandText(TDM::recipientsCommand());
    check.open();
    QCOMPARE(check.asString(QStringLiteral("RCV_name")), before);

    // Once the server answers again, posting again connects again and goes through.
    list.post();
    QCOMPARE(list.state(), DataSet::State::Browse);
    check.close();
    check.open();
    QCOMPARE(check.asString(QStringLiteral("RCV_name")), QStringLiteral("Новое имя"));

    // A connection dropped while the seat stood idle: the next reading connects again on its
    // own and the user sees nothing of it.
    QVERIFY(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next());
    const int idle = pid.value(0).toInt();
    QVERIFY(idle != backend);
    pid.finish();
    PgTestServer::adminExec(QStringLiteral("select pg_terminate_backend(%1)").arg(idle));
    list.close();
    list.open();
    QCOMPARE(list.asString(QStringLiteral("RCV_name")), QStringLiteral("Новое имя"));
}

void TestServerStore::refusalsToldApart_data()
{
    QTest::addColumn<QString>("engine"); // what libpq says when the connection is refused
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("expected");
    const QString socket = QStringLiteral("connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: ");
    QTest::newRow("wrong password") << socket + QStringLiteral("FATAL:  password authentication failed for user \"u\"")
                                    << QString() << QStringLiteral("сервер не принял пароль");
    QTest::newRow("wrong password, by state")
        << QStringLiteral("x") << QStringLiteral("28P01") << QStringLiteral("сервер не принял пароль");
    QTest::newRow("no password") << socket + QStringLiteral("fe_sendauth: no password supplied") << QString()
                                 << QStringLiteral("сервер не принял пароль");
    QTest::newRow("unknown user") << socket + QStringLiteral("FATAL:  role \"nobody\" does not exist") << QString()
                                  << QStringLiteral("сервер не знает такого пользователя");
    QTest::newRow("unknown user, by state")
        << QStringLiteral("x") << QStringLiteral("28000") << QStringLiteral("сервер не знает такого пользователя");
    QTest::newRow("unknown user, Russian server") << socket + QStringLiteral("ВАЖНО:  роль \"nobody\" не существует")
                                                  << QString() << QStringLiteral("сервер не знает такого пользователя");
    QTest::newRow("missing database") << socket + QStringLiteral("FATAL:  database \"gone\" does not exist")
                                      << QString() << QStringLiteral("на сервере нет такой базы данных");
    QTest::newRow("missing database, by state")
        << QStringLiteral("x") << QStringLiteral("3D000") << QStringLiteral("на сервере нет такой базы данных");
    QTest::newRow("server away") << socket + QStringLiteral("No such file or directory") << QString()
                                 << QStringLiteral("нет связи с сервером");
}

void TestServerStore::refusalsToldApart()
{
    QFETCH(QString, engine);
    QFETCH(QString, state);
    QFETCH(QString, expected);
    const QString message =
        StoreConnection::serverErrorMessage(QSqlError(QString(), engine, QSqlError::ConnectionError, state));
    QVERIFY2(message.startsWith(expected), qPrintable(message));

    // And from a real server, for what the test server can refuse (it trusts every login).
    const QLatin1String tag(QTest::currentDataTag());
    if (tag != QLatin1String("unknown user") && tag != QLatin1String("missing database"))
        return;
    StoreLocation location = StoreLocation::parse(serverLocation(QStringLiteral("refusal")));
    if (tag == QLatin1String("unknown user"))
        location.user = QStringLiteral("nobody_here");
    else
        location.database = QStringLiteral("no_such_database");
    StoreConnection store;
    const QString refused = errorOf([&] { store.open(location.text()); });
    QVERIFY2(refused.contains(expected) && !refused.contains(QStringLiteral("нет связи")), qPrintable(refused));
}

void TestServerStore::updateLostWithTheConnectionIsReadBack_data()
{
    QTest::addColumn<bool>("landed"); // whether the store holds the change when the seat asks
    QTest::newRow("the store took it") << true;
    QTest::newRow("the store did not") << false;
}

void TestServerStore::updateLostWithTheConnectionIsReadBack()
{
    QFETCH(bool, landed);
    const QString server = serverLocation(QStringLiteral("lostupdate"));
    StoreConnection::createStore(server);
    {
        // Every update of the directory waits a moment in the server, so that the connection
        // can be ended while the seat waits for its answer.
        StoreConnection admin;
        admin.open(server);
        QSqlQuery slow(admin.database());
        QVERIFY(slow.exec(QStringLiteral("CREATE FUNCTION veldora_test_slow() RETURNS trigger LANGUAGE plpgsql AS "
                                         "$$ BEGIN PERFORM pg_sleep(2); RETURN NULL; END $$")));
        QVERIFY(slow.exec(QStringLiteral("CREATE TRIGGER veldora_test_slow BEFORE UPDATE ON rekvizits "
                                         "FOR EACH STATEMENT EXECUTE FUNCTION veldora_test_slow()")));
    }
    auto scripted = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *prompts = scripted.get();
    Prompts::install(std::move(scripted));
    TDM dm;
    dm.openStore(server);
    DataSet &list = *dm.ADODataSet4;
    const QString guid = list.asString(QStringLiteral("guid"));
    QSqlQuery pid(dm.ADOConnection1->database());
    QVERIFY(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next());
    const int backend = pid.value(0).toInt();
    pid.finish();

    list.edit();
    list.setString(QStringLiteral("RCV_name"), QStringLiteral("Новое имя"));
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // What the store holds when the answer is lost: the change made, as when the server
        // committed it before the connection dropped, or not.
        if (landed) {
            StoreConnection writer;
            writer.open(server);
            QSqlQuery write(writer.database());
            write.exec(QStringLiteral("SET session_replication_role = replica"));
            write.prepare(QStringLiteral("UPDATE rekvizits SET rcv_name = ? WHERE guid = ?"));
            write.addBindValue(QStringLiteral("Новое имя"));
            write.addBindValue(guid);
            write.exec();
        }
        PgTestServer::adminExec(QStringLiteral("select pg_terminate_backend(%1)").arg(backend));
    });
    const QString error = errorOf([&] { list.post(); });
    killer.join();
    if (landed) {
        // Reported as saved, and the user told why the save took a moment.
        QCOMPARE(error, QString());
        QCOMPARE(list.state(), DataSet::State::Browse);
        QCOMPARE(prompts->messageTexts().size(), 1);
        QVERIFY2(prompts->messageTexts().at(0).contains(QStringLiteral("изменения записаны")),
            qPrintable(prompts->messageTexts().at(0)));
    } else {
        QVERIFY2(error.contains(QStringLiteral("запись в базе не изменена, ваши изменения ещё не записаны")),
            qPrintable(error));
        QCOMPARE(list.state(), DataSet::State::Edit);
        QCOMPARE(list.asString(QStringLiteral("RCV_name")), QStringLiteral("Новое имя"));
    }
    DataSet check(*dm.ADOConnection1, QStringLiteral("check"));
    check.setCommandText(QStringLiteral("select * from Rekvizits where guid = '%1'").arg(guid));
    check.open();
    QCOMPARE(check.asString(QStringLiteral("RCV_name")) == QStringLiteral("Новое имя"), landed);
    Prompts::install(nullptr);
}

QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_serverstore.moc"
