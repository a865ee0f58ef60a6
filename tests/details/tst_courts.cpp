#include "data/StoreConnection.h"
#include "details/Courts.h"
#include "platform/Clock.h"
#include "platform/VeldoraError.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/PgTestServer.h"

#include <QSqlQuery>
#include <QTest>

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

QStringList keys(const QList<Court> &courts)
{
    QStringList result;
    for (const Court &court : courts)
        result << court.key();
    return result;
}

const QByteArray Header = "code\tname\tkind\tsubject\taddress\toktmo\toktmo_check\tkbk\tsources\tnote\n";

QByteArray line(const QString &code, const QString &name, const QString &kind, const QString &oktmo)
{
    return (QStringList{code, name, kind, QStringLiteral("Тульская область"), QStringLiteral("г Тула"), oktmo,
                QStringLiteral("one"), QString(), QStringLiteral("сайт суда"), QString()}
                .join(QLatin1Char('\t'))
        + QLatin1Char('\n'))
        .toUtf8();
}

// Makes the store what a program before the courts left: no courts tables (and none of the
// later ones), schema version 1.
void makeOlder(StoreConnection &store)
{
    QSqlQuery query = store.query();
    for (const char *table : {"courts", "treasury", "court_corrections", "journal"})
        QVERIFY(query.exec(QStringLiteral("DROP TABLE \"%1\"").arg(QLatin1String(table))));
    for (const QString &sql : store.isServer() ? undoFoldedSearch() : QStringList())
        QVERIFY(query.exec(sql));
    QVERIFY(query.exec(store.isServer() ? QStringLiteral("UPDATE \"veldora_schema\" SET \"version\" = 1")
                                        : QStringLiteral("PRAGMA user_version = 1")));
}

} // namespace

// The courts built into the store: search, the details of a payment on a day, import and the
// user's own corrections.
class TestCourts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void search_data();
    void search();
    void recipientOnDay_data();
    void recipientOnDay();
    void recipientFillsEveryField();
    void recipientFailures();
    void purpose_data();
    void purpose();
    void everyBuiltInNameHasItsForm();
    void importAddsAndUpdates();
    void importRefusesBadLines_data();
    void importRefusesBadLines();
    void correctionOutlivesImport();
    void olderStoreSaysUpgrade();
    void readingSeatReconnects();
};

void TestCourts::initTestCase()
{
    setUpTestEnvironment();
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
}

void TestCourts::cleanupTestCase()
{
    Clock::install(nullptr);
}

void TestCourts::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("expected");

    const QStringList tula = {u"71AS0068"_s, u"71OS0000"_s, u"71AA0020"_s};
    QTest::newRow("part of a word, any case") << u"ТУЛЬСК"_s << QString() << QString() << tula;
    QTest::newRow("part of the name") << u"ТУЛЬСКИЙ обл"_s << QString() << QString() << tula.mid(1, 1);
    QTest::newRow("every word") << u"тульской арбитражный"_s << QString() << QString() << tula.mid(0, 1);
    QTest::newRow("code in small letters") << u"71as0068"_s << QString() << QString() << tula.mid(0, 1);
    QTest::newRow("by subject in the text") << u"тульская область"_s << QString() << QString() << tula;
    QTest::newRow("subject filter") << QString() << QString() << u"ТУЛЬСКАЯ"_s << tula;
    QTest::newRow("kind filter") << QString() << u"OS"_s << u"тульская"_s << tula.mid(1, 1);
    QTest::newRow("ё as е") << u"орёл"_s << QString() << QString() << QStringList();
    QTest::newRow("no code: by name") << u"интеллектуальным"_s << u"AI"_s << QString()
                                      << QStringList{u"Суд по интеллектуальным правам"_s};
    QTest::newRow("nothing") << u"71AS0068 Москва"_s << QString() << QString() << QStringList();
}

void TestCourts::search()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, subject);
    QFETCH(QStringList, expected);
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    const Courts courts(store);
    QVERIFY(courts.available());
    QCOMPARE(courts.all().size(), 234);
    QCOMPARE(keys(courts.search(text, kind, subject)), expected);
}

void TestCourts::recipientOnDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QDate>("actual");

    const QString oldBank = u"ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула"_s;
    const QString newBank = u"ОКЦ № 7 ГУ Банка России по ЦФО//УФК по Тульской области, г Тула"_s;
    QTest::newRow("first day") << QDate(2023, 1, 1) << u"770801001"_s << oldBank << QDate(2023, 1, 1);
    QTest::newRow("last day of the old bank") << QDate(2025, 10, 26) << u"770801001"_s << oldBank << QDate(2023, 1, 1);
    QTest::newRow("new bank, old КПП") << QDate(2025, 12, 1) << u"770801001"_s << newBank << QDate(2025, 10, 27);
    QTest::newRow("last day of the old КПП") << QDate(2025, 12, 4) << u"770801001"_s << newBank << QDate(2025, 10, 27);
    QTest::newRow("new КПП") << QDate(2025, 12, 5) << u"770701001"_s << newBank << QDate(2025, 12, 5);
    QTest::newRow("today") << QDate(2026, 3, 10) << u"770701001"_s << newBank << QDate(2025, 12, 5);
}

void TestCourts::recipientOnDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, kpp);
    QFETCH(QString, bank);
    QFETCH(QDate, actual);
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    const RecipientDetails details = Courts(store).recipientFor(u"71os0000"_s, day);
    QCOMPARE(details.destKPP.toText(), kpp);
    QCOMPARE(details.bank_name.toText(), bank);
    QCOMPARE(details.date_actual.toDate(), actual);
}

void TestCourts::recipientFillsEveryField()
{
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    const Courts courts(store);
    const RecipientDetails arbitration = courts.recipientFor(u"71AS0068"_s, QDate(2026, 3, 10));
    const QList<std::pair<const DetailsValue *, QString>> expected = {
        {&arbitration.name_court, u"Арбитражный суд Тульской области"_s},
        {&arbitration.dest, u"Казначейство России (ФНС России)"_s},
        {&arbitration.destINN, u"7727406020"_s},
        {&arbitration.destKPP, u"770701001"_s},
        {&arbitration.numer, u"03100643000000018500"_s},
        {&arbitration.ks, u"40102810445370000059"_s},
        {&arbitration.bik, u"017003983"_s},
        {&arbitration.kbk, u"18210801000011050110"_s},
        {&arbitration.OKATO, u"70701000"_s},
        {&arbitration.purpose,
            u"Государственная пошлина по делу, рассматриваемому в Арбитражном суде Тульской области"_s},
    };
    for (const auto &[value, text] : expected)
        QCOMPARE(value->toText(), text);
    QVERIFY(arbitration.date_actual.isDate());

    // The kind decides the КБК: a court of general jurisdiction, and the Supreme Court.
    QCOMPARE(courts.recipientFor(u"71OS0000"_s, QDate(2026, 3, 10)).kbk.toText(), u"18210803010011050110"_s);
    QCOMPARE(courts.recipientFor(u"00VS0000"_s, QDate(2026, 3, 10)).kbk.toText(), u"18210803020011050110"_s);
}

void TestCourts::recipientFailures()
{
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    const Courts courts(store);
    QString error = errorOf([&] { courts.recipientFor(u"71RS0001"_s, QDate(2026, 3, 10)); });
    QVERIFY2(error.contains(u"нет суда «71RS0001»"_s) && error.contains(u"courts import"_s), qPrintable(error));
    error = errorOf([&] { courts.recipientFor(u"71AS0068"_s, QDate(2022, 12, 31)); });
    QVERIFY2(error.contains(u"31.12.2022"_s) && error.contains(u"известны с 01.01.2023"_s), qPrintable(error));
}

void TestCourts::purpose_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("court");

    QTest::newRow("arbitration") << u"Арбитражный суд Тульской области"_s << u"Арбитражном суде Тульской области"_s;
    QTest::newRow("regional") << u"Тульский областной суд"_s << u"Тульском областном суде"_s;
    QTest::newRow("-ской") << u"Костромской областной суд"_s << u"Костромском областном суде"_s;
    QTest::newRow("Третий") << u"Третий кассационный суд общей юрисдикции"_s
                            << u"Третьем кассационном суде общей юрисдикции"_s;
    QTest::newRow("compound ordinal") << u"Двадцать первый арбитражный апелляционный суд"_s
                                      << u"Двадцать первом арбитражном апелляционном суде"_s;
    QTest::newRow("ordinal in figures") << u"2-й Западный окружной военный суд"_s
                                        << u"2-м Западном окружном военном суде"_s;
    QTest::newRow("capital Суд") << u"Верховный Суд Российской Федерации"_s << u"Верховном Суде Российской Федерации"_s;
    QTest::newRow("Суд first") << u"Суд по интеллектуальным правам"_s << u"Суде по интеллектуальным правам"_s;
    QTest::newRow("no form: neutral") << u"Мировой судья судебного участка № 5"_s << QString();
    QTest::newRow("unknown word: neutral") << u"Суды общей юрисдикции и мировые судьи"_s << QString();
}

void TestCourts::purpose()
{
    QFETCH(QString, name);
    QFETCH(QString, court);
    const QString purpose = Courts::purposeFor(name);
    if (court.isEmpty())
        QCOMPARE(purpose, u"Государственная пошлина по делу; суд: "_s + name);
    else
        QCOMPARE(purpose, u"Государственная пошлина по делу, рассматриваемому в "_s + court);
}

void TestCourts::everyBuiltInNameHasItsForm()
{
    for (const CourtTables::CourtRow &row : CourtTables::builtInCourts()) {
        const QString purpose = Courts::purposeFor(row.name);
        QVERIFY2(
            purpose.contains(u"рассматриваемому в"_s) && (purpose.contains(u" суде"_s) || purpose.contains(u" Суде"_s)),
            qPrintable(purpose));
    }
}

void TestCourts::importAddsAndUpdates()
{
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    Courts courts(store);
    // A district court of the user's own, and a newer ОКТМО of a court the table has.
    const QByteArray file = Header + line(u"71RS0001"_s, u"Центральный районный суд г. Тулы"_s, u"RS"_s, u"70701000"_s)
        + line(u"71OS0000"_s, u"Тульский областной суд"_s, u"OS"_s, u"70701001"_s);
    const CourtTables::Upserted result = courts.importData(file, u"мои.tsv"_s);
    QCOMPARE(result.added, 1);
    QCOMPARE(result.updated, 1);
    QCOMPARE(courts.all().size(), 235);
    QCOMPARE(courts.find(u"71OS0000"_s)->row.oktmo, u"70701001"_s);
    const RecipientDetails district = courts.recipientFor(u"71RS0001"_s, QDate(2026, 3, 10));
    QCOMPARE(district.kbk.toText(), u"18210803010011050110"_s);
    QCOMPARE(district.purpose.toText(),
        u"Государственная пошлина по делу, рассматриваемому в Центральном районном суде г. Тулы"_s);
    // The same file again changes no count.
    QCOMPARE(courts.importData(file, u"мои.tsv"_s).added, 0);
    QCOMPARE(courts.all().size(), 235);
}

void TestCourts::importRefusesBadLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("said");

    const QByteArray good = line(u"71RS0001"_s, u"Центральный районный суд г. Тулы"_s, u"RS"_s, u"70701000"_s);
    QTest::newRow("another header") << QByteArray("code\tname\tkind\n") + good
                                    << QStringList{u"строка 1: не тот заголовок"_s};
    QTest::newRow("duplicate code") << Header + good + line(u"71RS0001"_s, u"Другой суд"_s, u"RS"_s, QString())
                                    << QStringList{u"строка 3: код «71RS0001» уже есть в строке 2"_s};
    QTest::newRow("ОКТМО of 11 digits") << Header + good
            + line(u"71RS0002"_s, u"Советский районный суд г. Тулы"_s, u"RS"_s, u"70701000001"_s)
                                        << QStringList{u"строка 3: ОКТМО «70701000001»: нужно 8 цифр"_s};
    QTest::newRow("unknown kind") << Header + line(QString(), u"Третейский суд"_s, u"TS"_s, QString()) + good
                                  << QStringList{u"строка 2: неизвестный вид суда «TS»"_s};
    QTest::newRow("too few columns") << Header + good + QByteArray("71RS0003\tПролетарский районный суд г. Тулы\tRS\n")
                                     << QStringList{u"строка 3: 3 столбцов вместо 10"_s};
    QTest::newRow("every bad line named")
        << Header + line(u"71RS0004"_s, u"Суд"_s, u"XX"_s, u"1"_s) + good + QByteArray("a\tb\n")
        << QStringList{u"строка 2: неизвестный вид суда «XX»; ОКТМО «1»: нужно 8 цифр"_s, u"строка 4: 2 столбцов"_s};
}

void TestCourts::importRefusesBadLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, said);
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    Courts courts(store);
    const QString error = errorOf([&] { courts.importData(file, u"мои.tsv"_s); });
    QVERIFY2(error.startsWith(u"Файл «мои.tsv» не загружен"_s), qPrintable(error));
    for (const QString &part : said)
        QVERIFY2(error.contains(part), qPrintable(error));
    // Nothing of it, not even its good line.
    QCOMPARE(courts.all().size(), 234);
}

void TestCourts::correctionOutlivesImport()
{
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    Courts courts(store);
    courts.correct(u"71as0068"_s, u"oktmo"_s, u"70701001"_s);
    QCOMPARE(courts.find(u"71AS0068"_s)->corrected, QStringList{u"oktmo"_s});

    // A newer release of the table changes the court's address and ОКТМО: the address comes
    // in, the user's ОКТМО stays.
    QByteArray file = Header;
    file += "71AS0068\tАрбитражный суд Тульской области\tAS\tТульская область\t300041, г Тула, новый адрес\t"
            "70701000\ttwo\t18210801000011050110\t\t\n";
    courts.importData(file, u"новая.tsv"_s);
    const Court court = *courts.find(u"71AS0068"_s);
    QCOMPARE(court.row.address, u"300041, г Тула, новый адрес"_s);
    QCOMPARE(court.row.oktmo, u"70701001"_s);
    QVERIFY(court.isCorrected(u"oktmo"_s));
    QCOMPARE(courts.recipientFor(u"71AS0068"_s, QDate(2026, 3, 10)).OKATO.toText(), u"70701001"_s);

    // Unsound corrections are refused; an empty one goes back to the table's value.
    QVERIFY(errorOf([&] { courts.correct(u"71AS0068"_s, u"oktmo"_s, u"7070100"_s); }).contains(u"8 цифр"_s));
    QVERIFY(errorOf([&] { courts.correct(u"71AS0068"_s, u"name"_s, u"x"_s); }).contains(u"не исправляется"_s));
    QVERIFY(errorOf([&] { courts.correct(u"99AS0001"_s, u"oktmo"_s, QString()); }).contains(u"нет суда"_s));
    courts.correct(u"71AS0068"_s, u"oktmo"_s, QString());
    QCOMPARE(courts.find(u"71AS0068"_s)->row.oktmo, u"70701000"_s);
    QVERIFY(courts.find(u"71AS0068"_s)->corrected.isEmpty());
}

void TestCourts::olderStoreSaysUpgrade()
{
    StoreFixture fixture;
    {
        StoreConnection store;
        store.open(fixture.path);
        makeOlder(store);
    }
    {
        // It still opens, and its directory works; the courts say what adds them.
        StoreConnection store;
        store.open(fixture.path);
        QSqlQuery query = store.query();
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM \"rekvizits\"")) && query.next());
        const Courts courts(store);
        QVERIFY(!courts.available());
        QVERIFY2(
            courts.unavailableMessage().contains(u"veldora-cli db upgrade"_s), qPrintable(courts.unavailableMessage()));
        QCOMPARE(errorOf([&] { courts.all(); }), courts.unavailableMessage());
    }
    QCOMPARE(StoreConnection::upgrade(fixture.path), 1);
    StoreConnection store;
    store.open(fixture.path);
    QCOMPARE(store.schemaVersion(), StoreConnection::SchemaVersion);
    const Courts courts(store);
    QVERIFY(courts.available());
    QCOMPARE(courts.all().size(), 234);
    QCOMPARE(courts.recipientFor(u"71AS0068"_s, QDate(2025, 12, 1)).destKPP.toText(), u"770801001"_s);
}

void TestCourts::readingSeatReconnects()
{
    if (!PgTestServer::wanted())
        QSKIP("a store file has no connection to lose; the PostgreSQL run checks this");
    StoreFixture fixture;
    StoreConnection store;
    store.open(fixture.path);
    const Courts courts(store);
    QCOMPARE(courts.all().size(), 234);
    // The server ends the seat's connection while it stands idle (a restart would do the same).
    int backend = 0;
    {
        QSqlQuery pid(store.database());
        QVERIFY(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next());
        backend = pid.value(0).toInt();
    }
    PgTestServer::adminExec(QStringLiteral("select pg_terminate_backend(%1)").arg(backend));
    // A seat that only reads connects again on its own, and the user sees nothing of it.
    QVERIFY(courts.available());
    QCOMPARE(courts.all().size(), 234);
}

QTEST_GUILESS_MAIN(TestCourts)
#include "tst_courts.moc"
