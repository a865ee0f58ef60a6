// The catalogue's search and filters over a small store: the texts of the three boxes
// together, letter case, literal wildcard characters, "Все".

#include "catalogue/CatalogueQuery.h"
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "platform/VeldoraError.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlQuery>
#include <QTest>

class TestCatalogueQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void containsPattern_data();
    void containsPattern();
    void rowsListed_data();
    void rowsListed();
    void pendingRowIsNotDropped();

private:
    QStringList names();

    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<TDM> m_dm;
};

void TestCatalogueQuery::initTestCase()
{
    TestEnvironment::enterTestMode();
}

void TestCatalogueQuery::init()
{
    m_store = std::make_unique<StoreFixture>(false);
    {
        StoreConnection connection;
        connection.open(m_store->path);
        QSqlQuery insert(connection.database());
        insert.prepare(QStringLiteral("INSERT INTO main (Type, Subtype, Name, Summa) VALUES (?, ?, ?, ?)"));
        const QList<QStringList> rows = {
            {QStringLiteral("Судебные"), QStringLiteral("Арбитражный суд"),
                QStringLiteral("Иск о взыскании 50% долга")},
            {QStringLiteral("Судебные"), QStringLiteral("Суд общей юрисдикции"),
                QStringLiteral("Иск о взыскании 500 долга")},
            {QStringLiteral("Судебные"), QStringLiteral("Арбитражный суд"), QStringLiteral("ЗАЯВЛЕНИЕ о_банкротстве")},
            {QStringLiteral("Нотариальные"), QStringLiteral("Нотариус"), QStringLiteral("Заявление о наследстве")},
            {QStringLiteral("Нотариальные"), QStringLiteral("Нотариус"), QStringLiteral("Путь C:\\дело")},
            {QStringLiteral("ЗАГС"), QString(), QString()},
        };
        for (const QStringList &row : rows) {
            for (const QString &value : row)
                insert.addBindValue(value.isNull() ? QVariant() : QVariant(value));
            insert.addBindValue(connection.toEngine(ColumnKind::Decimal, qint64(10000)));
            QVERIFY(insert.exec());
        }
    }
    m_dm = std::make_unique<TDM>();
    m_dm->openStore(m_store->path);
}

void TestCatalogueQuery::cleanup()
{
    m_dm.reset();
    m_store.reset();
}

QStringList TestCatalogueQuery::names()
{
    QStringList result;
    DataSet &rows = *m_dm->adsMain;
    const int field = rows.fieldIndex(QStringLiteral("Name"));
    for (int row = 0; row < rows.recordCount(); ++row)
        result << rows.rowText(row, field);
    return result;
}

void TestCatalogueQuery::containsPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("plain") << QStringLiteral("суд") << QStringLiteral("%суд%");
    QTest::newRow("percent") << QStringLiteral("50%") << QStringLiteral("%50\\%%");
    QTest::newRow("underscore") << QStringLiteral("о_б") << QStringLiteral("%о\\_б%");
    QTest::newRow("escape") << QStringLiteral("C:\\") << QStringLiteral("%C:\\\\%");
    QTest::newRow("quotes") << QStringLiteral("\"'") << QStringLiteral("%\"'%");
}

void TestCatalogueQuery::containsPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(CatalogueQuery::containsPattern(text), pattern);
}

void TestCatalogueQuery::rowsListed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subtype");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("describedOnly");
    const QString all = CatalogueQuery::all();
    const QStringList every = {QStringLiteral("Иск о взыскании 50% долга"), QStringLiteral("Иск о взыскании 500 долга"),
        QStringLiteral("ЗАЯВЛЕНИЕ о_банкротстве"), QStringLiteral("Заявление о наследстве"),
        QStringLiteral("Путь C:\\дело"), QString()};
    QTest::newRow("all three Все: every row, one without a description too") << all << all << all << every << false;
    QTest::newRow("empty search box as Все") << QString() << all << all << every << false;
    QTest::newRow("capitals find small letters")
        << QStringLiteral("ИСК О ВЗЫСКАНИИ") << all << all << every.mid(0, 2) << false;
    QTest::newRow("small letters find capitals")
        << QStringLiteral("заявление") << all << all << every.mid(2, 2) << false;
    QTest::newRow("percent is a character") << QStringLiteral("50%") << all << all << every.mid(0, 1) << false;
    QTest::newRow("underscore is a character") << QStringLiteral("о_б") << all << all << every.mid(2, 1) << false;
    QTest::newRow("underscore matches no other letter")
        << QStringLiteral("е_о") << all << all << QStringList() << false;
    QTest::newRow("backslash is a character") << QStringLiteral("C:\\д") << all << all << every.mid(4, 1) << false;
    QTest::newRow("type in any case") << all << QStringLiteral("нотариальные") << all << every.mid(3, 2) << false;
    QTest::newRow("search and type together")
        << QStringLiteral("заявление") << QStringLiteral("Нотариальные") << all << every.mid(3, 1) << false;
    QTest::newRow("the three boxes together") << QStringLiteral("взыскании") << QStringLiteral("СУДЕБНЫЕ")
                                              << QStringLiteral("арбитражный суд") << every.mid(0, 1) << false;
    QTest::newRow("a type no row has") << all << QStringLiteral("Нет такого") << all << QStringList() << false;
    QTest::newRow("search for Все: the described rows") << all << all << all << every.mid(0, 5) << true;
    QTest::newRow("search for nothing: the described rows") << QString() << all << all << every.mid(0, 5) << true;
    QTest::newRow("described rows of a type") << QString() << QStringLiteral("загс") << all << QStringList() << true;
    QTest::newRow("a text searched finds described rows anyway")
        << QStringLiteral("заявление") << all << all << every.mid(2, 2) << true;
}

void TestCatalogueQuery::rowsListed()
{
    QFETCH(QString, text);
    QFETCH(QString, type);
    QFETCH(QString, subtype);
    QFETCH(QStringList, expected);
    QFETCH(bool, describedOnly);
    CatalogueQuery::apply(*m_dm->adsMain, {text, type, subtype, describedOnly});
    QCOMPARE(names(), expected);
    // The rows stay editable: the catalogue's editors work on what the search found.
    m_dm->adsMain->edit();
    m_dm->adsMain->cancel();
}

void TestCatalogueQuery::pendingRowIsNotDropped()
{
    DataSet &rows = *m_dm->adsMain;
    rows.insert();
    rows.setString(QStringLiteral("Name"), QStringLiteral("Новая"));
    QVERIFY_THROWS_EXCEPTION(VeldoraError, CatalogueQuery::apply(rows, {QStringLiteral("иск"), {}, {}}));
    QCOMPARE(rows.state(), DataSet::State::Insert);
    QCOMPARE(rows.asString(QStringLiteral("Name")), QStringLiteral("Новая"));
}

QTEST_GUILESS_MAIN(TestCatalogueQuery)
#include "tst_cataloguequery.moc"
