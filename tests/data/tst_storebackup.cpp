// Damaged stores, the store's error messages, its daily backups and veldora-cli db
// backup / restore.

#include "StoreFixture.h"

#include "data/DMUNIT.h"
#include "data/StoreBackup.h"
#include "data/StoreConnection.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraError.h"
#include "tests/CliRun.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

namespace {

int rowCount(const QString &path)
{
    StoreConnection store;
    store.open(path);
    QSqlQuery query(store.database());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM main")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void deleteAllRates(const QString &path)
{
    StoreConnection store;
    store.open(path);
    QSqlQuery query(store.database());
    QVERIFY(query.exec(QStringLiteral("DELETE FROM main")));
}

// The damage of a fixture, done to a fresh store's bytes.
QByteArray damaged(QByteArray bytes, const QByteArray &how)
{
    if (how == "truncated") {
        bytes.truncate(bytes.size() / 2 + 100);
    } else if (how == "scribbled first page") {
        for (qsizetype i = 100; i < 4096 && i < bytes.size(); ++i)
            bytes[i] = char(0xA5);
    } else if (how == "flipped byte in schema") {
        // The text of the CREATE TABLE statements lies in the first page: one byte of a
        // table's name becomes a bracket.
        const qsizetype at = bytes.indexOf("CREATE TABLE");
        bytes[at + 13] = '(';
    } else if (how == "scribbled table page") {
        const qsizetype page = 4096;
        for (qsizetype i = 2 * page + 8; i < 2 * page + 200 && i < bytes.size(); ++i)
            bytes[i] = char(0x5A);
    }
    return bytes;
}

} // namespace

class TestStoreBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpTestEnvironment(); }
    void damagedStoreIsRefused_data();
    void damagedStoreIsRefused();
    void engineErrorsExplained_data();
    void engineErrorsExplained();
    void dailyBackupKeepsSeven();
    void connectingWritesTheDaysBackup();
    void cliBackupAndRestore();
    void restoreRefusesDamagedCopy();
    void damagedStoreAtStartOffersNewestSoundBackup_data();
    void damagedStoreAtStartOffersNewestSoundBackup();
    void brokenConstraintRefusedOnBothPaths_data();
    void brokenConstraintRefusedOnBothPaths();
    void checkAfterTheWindowGuardsWrites_data();
    void checkAfterTheWindowGuardsWrites();
    void damageFoundAfterTheWindowClosesTheStore();
};

void TestStoreBackup::damagedStoreIsRefused_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("checkedAhead"); // the file checked on a thread of its own before

    for (const bool ahead : {false, true}) {
        const char *suffix = ahead ? ", checked ahead" : "";
        QTest::addRow("truncated%s", suffix) << QByteArray("truncated") << "повреждён" << ahead;
        QTest::addRow("scribbled first page%s", suffix) << QByteArray("scribbled first page") << "повреждён" << ahead;
        QTest::addRow("flipped byte in schema%s", suffix)
            << QByteArray("flipped byte in schema") << "malformed database schema" << ahead;
        QTest::addRow("scribbled table page%s", suffix) << QByteArray("scribbled table page") << "повреждён" << ahead;
    }
}

void TestStoreBackup::damagedStoreIsRefused()
{
    QFETCH(QByteArray, how);
    QFETCH(QString, expected);
    QFETCH(bool, checkedAhead);
    StoreFixture store;
    const QByteArray sound = store.bytes();
    const QByteArray bytes = damaged(sound, how);
    auto write = [&store](const QByteArray &content) {
        QFile file(store.path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    write(bytes);
    const QString backups = store.dir.filePath(QStringLiteral("backup"));
    StoreConnection connection;
    connection.setBackupFolder(backups);
    if (checkedAhead)
        connection.adoptCheck(StoreConnection::checkAhead(store.path));
    try {
        connection.open(store.path);
        QFAIL("a damaged store was opened");
    } catch (const VeldoraError &error) {
        const QString message = error.message();
        QVERIFY2(message.startsWith(
                     QStringLiteral("Не удалось открыть базу данных «%1»: ").arg(QDir::toNativeSeparators(store.path))),
            qPrintable(message));
        QVERIFY2(message.contains(expected), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Parameter count mismatch")), qPrintable(message));
        if (message.contains(QStringLiteral("повреждён")) && !message.contains(QStringLiteral("не является")))
            QVERIFY2(message.contains(QStringLiteral("Резервные копии базы данных — в папке «%1»")
                                          .arg(QDir::toNativeSeparators(backups))),
                qPrintable(message));
    }
    QVERIFY(!connection.isOpen());
    QCOMPARE(store.bytes(), bytes);

    // A check made ahead of a file that was sound then is not taken once the file changed.
    if (!checkedAhead)
        return;
    write(sound);
    auto ahead = StoreConnection::checkAhead(store.path);
    ahead->findings.wait();
    write(bytes);
    {
        // Some damages keep the size: the file's time says it changed.
        QFile file(store.path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    StoreConnection again;
    again.adoptCheck(ahead);
    QVERIFY_THROWS_EXCEPTION(VeldoraError, again.open(store.path));
    QVERIFY(!again.isOpen());
}

void TestStoreBackup::engineErrorsExplained_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("expected");

    QTest::newRow("disk full") << "13"
                               << "database or disk is full"
                               << "на диске нет места для базы данных (database or disk is full)";
    QTest::newRow("write") << "778"
                           << "disk I/O error"
                           << "ошибка чтения или записи файла базы данных (disk I/O error)";
    QTest::newRow("busy")
        << "5"
        << "database is locked"
        << "база данных занята другой копией программы; повторите действие позже (database is locked)";
    QTest::newRow("malformed") << "11"
                               << "database disk image is malformed"
                               << "файл базы данных повреждён (database disk image is malformed)";
    QTest::newRow("unknown") << "1"
                             << "no such table: x"
                             << "ошибка базы данных (no such table: x)";
}

void TestStoreBackup::engineErrorsExplained()
{
    QFETCH(QString, code);
    QFETCH(QString, engine);
    QFETCH(QString, expected);
    QCOMPARE(StoreConnection::errorMessage(QSqlError(QString(), engine, QSqlError::StatementError, code)), expected);

    StoreFixture store;
    StoreConnection connection;
    connection.open(store.path);
    QCOMPARE(connection.failureText(QStringLiteral("Не удалось сохранить запись"),
                 QSqlError(QString(), engine, QSqlError::StatementError, code)),
        QStringLiteral("Не удалось сохранить запись (база данных «%1»): %2")
            .arg(QDir::toNativeSeparators(store.path), expected));
}

void TestStoreBackup::dailyBackupKeepsSeven()
{
    StoreFixture store;
    const int rows = rowCount(store.path);
    QVERIFY(rows > 0);
    StoreConnection connection;
    connection.open(store.path);
    StoreBackup backup(store.dir.filePath(QStringLiteral("backup")));
    for (int day = 1; day <= 9; ++day) {
        const QString written = backup.daily(connection, QDate(2026, 3, day));
        QCOMPARE(written, store.dir.filePath(QStringLiteral("backup/gsp_ru-2026-03-0%1.mdb").arg(day)));
        // A later start the same day writes nothing.
        QCOMPARE(backup.daily(connection, QDate(2026, 3, day)), QString());
    }
    const QStringList kept = backup.backups(store.path);
    QCOMPARE(kept.size(), StoreBackup::Keep);
    QCOMPARE(QFileInfo(kept.first()).fileName(), QStringLiteral("gsp_ru-2026-03-03.mdb"));
    QCOMPARE(QFileInfo(kept.last()).fileName(), QStringLiteral("gsp_ru-2026-03-09.mdb"));
    QCOMPARE(rowCount(kept.last()), rows);
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), StoreBackup::Keep);
}

void TestStoreBackup::connectingWritesTheDaysBackup()
{
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    StoreConnection::createStoreFile(storeFilePath(programDir.path()));
    const QString dataFolder = dataDir.path() + QLatin1Char('/');
    auto prompts = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *asked = prompts.get();
    Prompts::install(std::move(prompts));
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, 4), QTime(9, 30))));

    for (int start = 0; start < 2; ++start) {
        TDM dm;
        adoconnecting(dm, true, dataFolder, programDir.path());
        QVERIFY(dm.isConnected());
    }
    const QStringList backups = QDir(dataFolder + QStringLiteral("backup")).entryList(QDir::Files);
    QCOMPARE(backups, QStringList{QStringLiteral("gsp_ru-2026-05-04.mdb")});
    QVERIFY(asked->messageTexts().isEmpty());

    // A backup folder that cannot be made is reported, and the store is open all the same.
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, 5), QTime(9, 30))));
    QVERIFY(QDir(dataFolder + QStringLiteral("backup")).removeRecursively());
    {
        QFile blocker(dataFolder + QStringLiteral("backup"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    TDM dm;
    adoconnecting(dm, true, dataFolder, programDir.path());
    QVERIFY(dm.isConnected());
    QCOMPARE(asked->messageTexts().size(), 1);
    QVERIFY2(asked->messageTexts().first().contains(QStringLiteral("Не удалось создать папку резервных копий")),
        qPrintable(asked->messageTexts().first()));

    Clock::install(nullptr);
    Prompts::install(nullptr);
}

void TestStoreBackup::cliBackupAndRestore()
{
    StoreFixture store;
    const QString backups = store.dir.filePath(QStringLiteral("copies"));
    const int rows = rowCount(store.path);

    const CliRun backup = runCli({QStringLiteral("db"), QStringLiteral("backup"), QStringLiteral("--store"), store.path,
        QStringLiteral("--backups"), backups});
    QCOMPARE(backup.exitCode, 0);
    QVERIFY2(backup.out.startsWith(
                 QStringLiteral("backup: ") + QDir::toNativeSeparators(backups + QStringLiteral("/gsp_ru-"))),
        qPrintable(backup.out));
    const QString copy = backup.out.mid(8).trimmed();
    QCOMPARE(rowCount(copy), rows);

    deleteAllRates(store.path);
    QCOMPARE(rowCount(store.path), 0);
    const CliRun restore = runCli({QStringLiteral("db"), QStringLiteral("restore"), copy, QStringLiteral("--store"),
        store.path, QStringLiteral("--backups"), backups});
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(rowCount(store.path), rows);
    // The store it replaced is kept among the copies.
    QVERIFY2(
        restore.out.startsWith(QStringLiteral("kept: ") + QDir::toNativeSeparators(backups)), qPrintable(restore.out));
    const QString kept = restore.out.section(QLatin1Char('\n'), 0, 0).mid(6);
    QCOMPARE(rowCount(kept), 0);
}

void TestStoreBackup::restoreRefusesDamagedCopy()
{
    StoreFixture store;
    StoreFixture other;
    const QByteArray bad = damaged(other.bytes(), "scribbled table page");
    {
        QFile file(other.path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad);
    }
    const QByteArray before = store.bytes();
    const QString backups = store.dir.filePath(QStringLiteral("copies"));
    const CliRun run = runCli({QStringLiteral("db"), QStringLiteral("restore"), other.path, QStringLiteral("--store"),
        store.path, QStringLiteral("--backups"), backups});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Резервная копия не восстановлена: Не удалось открыть базу данных «%1»")
                                    .arg(QDir::toNativeSeparators(other.path))),
        qPrintable(run.err));
    QCOMPARE(store.bytes(), before);
    QVERIFY(!QFileInfo::exists(backups));
}

void TestStoreBackup::damagedStoreAtStartOffersNewestSoundBackup_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

void TestStoreBackup::damagedStoreAtStartOffersNewestSoundBackup()
{
    QFETCH(bool, accept);
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    StoreConnection::createStoreFile(storeFilePath(programDir.path()));
    const QString dataFolder = dataDir.path() + QLatin1Char('/');
    const QString store = storeFilePath(dataFolder);
    auto prompts = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *asked = prompts.get();
    Prompts::install(std::move(prompts));
    // Two days of backups; the newer one is damaged as well, the older one is sound.
    for (const int day : {4, 5}) {
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, day), QTime(9, 30))));
        TDM dm;
        adoconnecting(dm, true, dataFolder, programDir.path());
    }
    const QString older = dataFolder + QStringLiteral("backup/gsp_ru-2026-05-04.mdb");
    const QString newer = dataFolder + QStringLiteral("backup/gsp_ru-2026-05-05.mdb");
    const auto damage = [](const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bad = damaged(file.readAll(), "scribbled table page");
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bad), bad.size());
    };
    damage(newer);
    deleteAllRates(older); // so that the restored store is told from the seed
    damage(store);
    const QByteArray damagedBytes = [&store] {
        QFile file(store);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, 6), QTime(8, 0))));
    asked->queueButton(accept ? Prompts::Yes : Prompts::No);
    {
        TDM dm;
        if (!accept) {
            QVERIFY_THROWS_EXCEPTION(VeldoraError, adoconnecting(dm, true, dataFolder, programDir.path()));
        } else {
            adoconnecting(dm, true, dataFolder, programDir.path());
            QVERIFY(dm.isConnected());
        }
    }
    if (accept)
        QCOMPARE(rowCount(store), 0);
    const QStringList texts = asked->messageTexts();
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts.first().contains(QStringLiteral("повреждён"))
            && texts.first().contains(QDir::toNativeSeparators(older))
            && !texts.first().contains(QDir::toNativeSeparators(newer)),
        qPrintable(texts.first()));
    // The damaged file is kept byte for byte: beside the backups, or where it was.
    const QStringList kept = QDir(dataFolder + QStringLiteral("backup")).entryList({QStringLiteral("*damaged*")});
    QFile keptFile(accept ? dataFolder + QStringLiteral("backup/") + kept.value(0) : store);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), damagedBytes);
    Clock::install(nullptr);
    Prompts::install(nullptr);
}

void TestStoreBackup::brokenConstraintRefusedOnBothPaths_data()
{
    QTest::addColumn<QString>("damage"); // a statement run with the CHECK constraints off
    QTest::newRow("text too long") << QStringLiteral("UPDATE main SET \"GUID\" = printf('%.60c', 'x') WHERE rowid = 1");
    QTest::newRow("inexact amount") << QStringLiteral("UPDATE main SET \"Summa\" = 12.5 WHERE rowid = 1");
}

void TestStoreBackup::brokenConstraintRefusedOnBothPaths()
{
    QFETCH(QString, damage);
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    StoreConnection::createStoreFile(storeFilePath(programDir.path()));
    const QString dataFolder = dataDir.path() + QLatin1Char('/');
    const QString store = storeFilePath(dataFolder);
    ensureStoreFile(dataFolder, programDir.path());
    {
        StoreConnection connection;
        connection.open(store);
        QSqlQuery query(connection.database());
        QVERIFY(query.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
        QVERIFY2(query.exec(damage), qPrintable(query.lastError().text()));
        QCOMPARE(query.numRowsAffected(), 1);
    }
    // veldora-cli refuses it...
    const CliRun run = runCli(
        {QStringLiteral("directory"), QStringLiteral("list"), store, QStringLiteral("--kind"), QStringLiteral("0")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("повреждён")), qPrintable(run.err));
    // ...and so does the window's opening, whose check ran ahead on a thread of its own.
    auto prompts = std::make_unique<ScriptedPrompts>();
    Prompts::install(std::move(prompts));
    TDM dm;
    dm.ADOConnection1->adoptCheck(StoreConnection::checkAhead(store));
    try {
        adoconnecting(dm, true, dataFolder, programDir.path());
        QFAIL("the window opened a store that veldora-cli refuses");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("повреждён")), qPrintable(error.message()));
    }
    // No backup of it was made, to be refused later by db restore.
    QCOMPARE(QDir(dataFolder + QStringLiteral("backup")).entryList(QDir::Files), QStringList());
    Prompts::install(nullptr);
}

namespace {

// A store whose first rate breaks its CHECK constraint: the quick check reports it.
QString brokenStore(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
    StoreConnection::createStoreFile(path);
    StoreConnection connection;
    connection.open(path);
    QSqlQuery query(connection.database());
    query.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    query.exec(QStringLiteral("UPDATE main SET \"GUID\" = printf('%.60c', 'x') WHERE rowid = 1"));
    return path;
}

// The rates of a store, read without the store's checks.
int ratesOf(const QString &path)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT count(*) FROM main")) && query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return count;
}

// A check that runs ahead of the opening and gives its verdict when told.
struct HeldCheck {
    std::promise<QStringList> verdict;
    std::shared_ptr<StoreConnection::IntegrityAhead> ahead = std::make_shared<StoreConnection::IntegrityAhead>();

    explicit HeldCheck(const QString &path)
    {
        const QFileInfo file(path);
        ahead->path = path;
        ahead->size = file.size();
        ahead->modified = file.lastModified();
        ahead->findings = verdict.get_future();
    }
};

} // namespace

void TestStoreBackup::checkAfterTheWindowGuardsWrites_data()
{
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<bool>("fileChanged"); // the file changed after the check began
    QTest::addColumn<bool>("sound");
    QTest::newRow("sound") << QStringList{QStringLiteral("ok")} << false << true;
    QTest::newRow("damaged") << QStringList{QStringLiteral("CHECK constraint failed in main")} << false << false;
    // The file is checked again as it is now, and it is damaged.
    QTest::newRow("changed meanwhile") << QStringList{QStringLiteral("ok")} << true << false;
}

void TestStoreBackup::checkAfterTheWindowGuardsWrites()
{
    QFETCH(QStringList, findings);
    QFETCH(bool, fileChanged);
    QFETCH(bool, sound);
    QTemporaryDir dir;
    const QString path = brokenStore(dir);
    const int rates = ratesOf(path);
    QVERIFY(rates > 0);
    HeldCheck check(path);
    if (fileChanged)
        check.ahead->size += 1;

    // The damaged store opens at once: its check has not said anything yet.
    StoreConnection store;
    store.adoptCheckLater(check.ahead);
    store.open(path);
    QCOMPARE(store.pollCheck(), StoreConnection::CheckState::Running);
    QSqlQuery query(store.database());
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM main")) && query.next());

    // A write waits for the verdict, given here on another thread while it waits.
    std::thread later([&check, findings] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        check.verdict.set_value(findings);
    });
    const bool written = query.exec(QStringLiteral("DELETE FROM main"));
    later.join();
    QCOMPARE(written, sound);
    QCOMPARE(store.pollCheck(), sound ? StoreConnection::CheckState::Sound : StoreConnection::CheckState::Damaged);
    if (sound)
        return;
    QVERIFY2(store.refusal().contains(QStringLiteral("повреждён")), qPrintable(store.refusal()));
    const QString why = store.describe(query.lastError());
    QVERIFY2(why.contains(QStringLiteral("повреждён")) && why.contains(QStringLiteral("не записаны")), qPrintable(why));
    store.close();
    QCOMPARE(ratesOf(path), rates);
}

void TestStoreBackup::damageFoundAfterTheWindowClosesTheStore()
{
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    const QString dataFolder = dataDir.path() + QLatin1Char('/');
    StoreConnection::createStoreFile(storeFilePath(programDir.path()));
    QTemporaryDir broken;
    QVERIFY(QFile::copy(brokenStore(broken), storeFilePath(dataFolder)));
    auto owned = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *prompts = owned.get();
    Prompts::install(std::move(owned));

    TDM dm;
    HeldCheck check(storeFilePath(dataFolder));
    dm.ADOConnection1->adoptCheckLater(check.ahead);
    adoconnecting(dm, true, dataFolder, programDir.path());
    QVERIFY(dm.isConnected());
    QVERIFY(prompts->asked().isEmpty());

    check.verdict.set_value({QStringLiteral("CHECK constraint failed in main")});
    QTRY_VERIFY(!dm.isConnected());
    QCOMPARE(prompts->messageTexts().size(), 1);
    QVERIFY2(prompts->messageTexts().first().contains(QStringLiteral("повреждён")),
        qPrintable(prompts->messageTexts().first()));
    // No backup of it was made.
    QCOMPARE(QDir(dataFolder + QStringLiteral("backup")).entryList(QDir::Files), QStringList());
    Prompts::install(nullptr);
}

QTEST_MAIN(TestStoreBackup)
#include "tst_storebackup.moc"
