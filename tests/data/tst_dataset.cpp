// Data sets over the store: fields, the after-insert steps, editing, posting, deleting,
// the change notification, optimistic locking between two connections, exact money.

#include "StoreFixture.h"

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "platform/Clock.h"
#include "platform/VeldoraError.h"

#include "tests/support/ModelTester.h"
#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const QDateTime fixedNow(QDate(2026, 3, 14), QTime(15, 9, 26));

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const VeldoraError &error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestDataSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUpTestEnvironment();
        Clock::install(std::make_unique<FixedClock>(fixedNow));
    }
    void cleanupTestCase() { Clock::install(nullptr); }

    void declaredFields();
    void newCatalogueRowGetsGuidAndDates();
    void otherDataSetsGetDatesOnly();
    void editAndPostKeepsDateEditing();
    void editOnEmptyStartsNewRow();
    void deleteMovesToNextRow_data();
    void deleteMovesToNextRow();
    void emptyDataSetErrors();
    void cancelDropsPendingChange();
    void tooLongValueFailsWithStoreMessage();
    void optimisticConflictLosesNothing();
    void moneyRoundTripsExactly_data();
    void moneyRoundTripsExactly();
    void amountTextInput_data();
    void amountTextInput();
    void noValueAndEmptyTextStayApart();
    void changeNotifications();
    void directoryNotifications();
    void modelFollowsDataSet();
    void filterHidesRowsOnTheClientSide();
};

void TestDataSet::declaredFields()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    QCOMPARE(dm.ADODataSet4->fieldNames(), TDM::directoryFields());
    QCOMPARE(dm.ADODataSet3->fieldNames(), TDM::payerFields());
    QCOMPARE(dm.adsMain->fieldNames(), TDM::mainFields());
    // Without a declaration: the columns as the table yields them.
    QCOMPARE(dm.ADODataSet2->fieldNames(),
        QStringList({u"GUID"_s, u"SubType"_s, u"Comments"_s, u"DateCreate"_s, u"DateEditing"_s}));
    // Names ignore letter case, Cyrillic included; undeclared columns are not there.
    QCOMPARE(dm.ADODataSet2->fieldIndex(QStringLiteral("subType")), 1);
    QCOMPARE(dm.adsMain->fieldIndex(QStringLiteral("ТИП ПЛАТЕЛЬЩИКА")), 12);
    QVERIFY(!dm.ADODataSet3->hasField(QStringLiteral("RCV_POname")));
    QVERIFY(
        errorOf([&] { dm.ADODataSet3->value(QStringLiteral("RCV_POname")); }).contains(QStringLiteral("RCV_POname")));

    // A declared field the command does not yield stops the opening.
    DataSet narrow(*dm.ADOConnection1, QStringLiteral("narrow"));
    narrow.setCommandText(QStringLiteral("select guid from Rekvizits"));
    narrow.setDeclaredFields({QStringLiteral("guid"), QStringLiteral("RCV_name")});
    QVERIFY(errorOf([&] { narrow.open(); }).contains(QStringLiteral("RCV_name")));
    QVERIFY(!narrow.isActive());
}

void TestDataSet::newCatalogueRowGetsGuidAndDates()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &main = *dm.adsMain;
    const int before = main.recordCount();
    main.insert();
    QCOMPARE(main.state(), DataSet::State::Insert);
    const QString guid = main.asString(QStringLiteral("GUID"));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                 .match(guid)
                 .hasMatch(),
        qPrintable(guid));
    const QDateTime midnight(fixedNow.date(), QTime(0, 0));
    QCOMPARE(main.asDateTime(QStringLiteral("DateCreate")), midnight);
    QCOMPARE(main.asDateTime(QStringLiteral("DateEditing")), midnight);
    main.setString(QStringLiteral("Name"), QStringLiteral("Новая ставка"));
    main.post();
    QCOMPARE(main.recordCount(), before + 1);
    main.close();
    main.open();
    QVERIFY(main.locate(QStringLiteral("GUID"), guid));
    QCOMPARE(main.asString(QStringLiteral("Name")), QStringLiteral("Новая ставка"));
    QCOMPARE(main.asDateTime(QStringLiteral("DateCreate")), midnight);
    QVERIFY(dm.NewGUID() != dm.NewGUID());
}

void TestDataSet::otherDataSetsGetDatesOnly()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    // A new subtype: dates from the program, no GUID from it; the store supplies one.
    dm.ADODataSet2->insert();
    QVERIFY(dm.ADODataSet2->isNull(QStringLiteral("GUID")));
    QCOMPARE(dm.ADODataSet2->asDateTime(QStringLiteral("DateCreate")), QDateTime(fixedNow.date(), QTime(0, 0)));
    dm.ADODataSet2->setString(QStringLiteral("subType"), QStringLiteral("Новый подтип"));
    dm.ADODataSet2->post();
    QCOMPARE(dm.ADODataSet2->asString(QStringLiteral("GUID")).size(), 38);
    // The directory has no date columns to set and gets no guid here.
    dm.ADODataSet4->insert();
    for (const QString &field : TDM::directoryFields())
        QVERIFY2(dm.ADODataSet4->isNull(field), qPrintable(field));
    dm.ADODataSet4->cancel();
}

void TestDataSet::editAndPostKeepsDateEditing()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &main = *dm.adsMain;
    main.moveTo(5);
    const QString guid = main.asString(QStringLiteral("GUID"));
    const QDateTime edited = main.asDateTime(QStringLiteral("DateEditing"));
    QVERIFY(edited.isValid());
    main.edit();
    main.setCurrency(QStringLiteral("Summa"), 12345678);
    main.post();
    QCOMPARE(main.state(), DataSet::State::Browse);
    main.close();
    main.open();
    QVERIFY(main.locate(QStringLiteral("guid"), guid));
    QCOMPARE(main.asCurrency(QStringLiteral("Summa")), Currency(12345678));
    QCOMPARE(main.asDateTime(QStringLiteral("DateEditing")), edited);
}

void TestDataSet::editOnEmptyStartsNewRow()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &main = *dm.adsMain;
    main.close();
    main.setCommandText(QStringLiteral("select * from main where Name like ?"));
    main.setParameters(QVariantList{QStringLiteral("нет такой ставки")});
    main.open();
    QVERIFY(main.isEmpty());
    main.edit();
    QCOMPARE(main.state(), DataSet::State::Insert);
    QCOMPARE(main.recordCount(), 1);
    QCOMPARE(main.asString(QStringLiteral("GUID")).size(), 38);
    QCOMPARE(main.asDateTime(QStringLiteral("DateCreate")), QDateTime(fixedNow.date(), QTime(0, 0)));
}

void TestDataSet::deleteMovesToNextRow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("expected"); // the RCV_name current after deleting
    QTest::newRow("first") << 0 << "Арбитражный суд Тульской области";
    QTest::newRow("middle") << 1 << "Арбитражный суд города Москвы";
    QTest::newRow("last") << 2 << "Арбитражный суд Тульской области";
}

void TestDataSet::deleteMovesToNextRow()
{
    QFETCH(int, current);
    QFETCH(QString, expected);
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &list = *dm.ADODataSet4;
    QCOMPARE(list.recordCount(), 3);
    list.moveTo(current);
    const QString deleted = list.asString(QStringLiteral("RCV_name"));
    list.deleteRow();
    QCOMPARE(list.recordCount(), 2);
    QCOMPARE(list.asString(QStringLiteral("RCV_name")), expected);
    list.close();
    list.open();
    QCOMPARE(list.recordCount(), 2);
    QVERIFY(!list.locate(QStringLiteral("RCV_name"), deleted));
}

// A filter hides rows without reading the store again; what is hidden is out of reach of
// moving, counting and deleting, and the next filter starts again from every row read.
void TestDataSet::filterHidesRowsOnTheClientSide()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &list = *dm.ADODataSet4;
    const QString name = QStringLiteral("RCV_name");
    auto names = [&list, &name] {
        QStringList result;
        for (int row = 0; row < list.recordCount(); ++row)
            result << list.rowText(row, list.fieldIndex(name));
        return result;
    };
    const QStringList all = names();
    QCOMPARE(all.size(), 3);
    list.moveTo(2);
    list.filterRows(name, [](QStringView text) { return text.contains(u"суд", Qt::CaseInsensitive); });
    QCOMPARE(
        names(), (QStringList{all.at(0), all.at(1), all.at(2)}.filter(QStringLiteral("суд"), Qt::CaseInsensitive)));
    list.filterRows(name, [&all](QStringView text) { return text != all.at(1); });
    QCOMPARE(names(), (QStringList{all.at(0), all.at(2)}));
    QCOMPARE(list.asString(name), all.at(2)); // the current record stayed current
    list.moveTo(0);
    list.deleteRow();
    QCOMPARE(names(), QStringList{all.at(2)});
    // A filter that keeps nothing leaves nothing to delete; the hidden row is untouched.
    list.filterRows(name, [](QStringView) { return false; });
    QVERIFY(list.isEmpty());
    QVERIFY_THROWS_EXCEPTION(VeldoraError, list.deleteRow());
    list.filterRows(name, {});
    QCOMPARE(names(), (QStringList{all.at(1), all.at(2)}));
    // Only a row at rest can be filtered.
    list.edit();
    QVERIFY_THROWS_EXCEPTION(VeldoraError, list.filterRows(name, {}));
    list.cancel();
}

void TestDataSet::emptyDataSetErrors()
{
    StoreFixture store(false);
    TDM dm;
    dm.openStore(store.path);
    DataSet &list = *dm.ADODataSet4;
    QVERIFY(list.isEmpty());
    QCOMPARE(list.recNo(), -1);
    // Reading gives NoValue; deleting fails with the data-access message.
    QVERIFY(list.isNull(QStringLiteral("RCV_name")));
    QCOMPARE(list.asString(QStringLiteral("RCV_name")), QString());
    QCOMPARE(errorOf([&] { list.deleteRow(); }), QStringLiteral("Список пуст: удалять нечего"));
    // Writing needs an edit or a new row.
    QVERIFY(!errorOf([&] { list.setString(QStringLiteral("RCV_name"), QStringLiteral("x")); }).isEmpty());
    list.close();
    QVERIFY(errorOf([&] { list.deleteRow(); }).contains(QStringLiteral("закрыт")));
    QVERIFY(errorOf([&] { list.edit(); }).contains(QStringLiteral("закрыт")));
}

void TestDataSet::cancelDropsPendingChange()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &list = *dm.ADODataSet4;
    list.moveTo(1);
    list.insert();
    QCOMPARE(list.recordCount(), 4);
    list.cancel();
    QCOMPARE(list.recordCount(), 3);
    QCOMPARE(list.recNo(), 1);
    list.edit();
    list.setString(QStringLiteral("RCV_INN"), QStringLiteral("0000"));
    list.cancel();
    QCOMPARE(list.asString(QStringLiteral("RCV_INN")), QStringLiteral("7727406020"));
    // Moving away posts a pending edit.
    list.edit();
    list.setString(QStringLiteral("RCV_INN"), QStringLiteral("1111"));
    list.next();
    list.prior();
    QCOMPARE(list.state(), DataSet::State::Browse);
    list.close();
    list.open();
    list.moveTo(1);
    QCOMPARE(list.asString(QStringLiteral("RCV_INN")), QStringLiteral("1111"));
}

void TestDataSet::tooLongValueFailsWithStoreMessage()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &list = *dm.ADODataSet4;
    list.edit();
    list.setString(QStringLiteral("RCV_name"), QString(256, QChar(0x044F)));
    const QString error = errorOf([&] { list.post(); });
    QVERIFY2(error.contains(QStringLiteral("нарушает ограничение")) && error.contains(QStringLiteral("RCV_name")),
        qPrintable(error));
    // The edit stays pending for the user to correct.
    QCOMPARE(list.state(), DataSet::State::Edit);
    list.setString(QStringLiteral("RCV_name"), QString(255, QChar(0x044F)));
    list.post();
    QCOMPARE(list.asString(QStringLiteral("RCV_name")).size(), 255);

    list.insert();
    list.setString(QStringLiteral("guid"), QString(41, QLatin1Char('x')));
    QVERIFY(errorOf([&] { list.post(); }).contains(QStringLiteral("guid")));
    QCOMPARE(list.state(), DataSet::State::Insert);
    list.cancel();
    list.close();
    list.open();
    QCOMPARE(list.recordCount(), 3);
}

void TestDataSet::optimisticConflictLosesNothing()
{
    StoreFixture store;
    TDM first, second;
    first.openStore(store.path);
    second.openStore(store.path);
    DataSet &a = *first.ADODataSet4, &b = *second.ADODataSet4;
    DataSet check(*first.ADOConnection1, QStringLiteral("check"));
    check.setCommandText(TDM::recipientsCommand());
    auto stored = [&check](const QString &field) {
        check.close();
        check.open();
        return check.asString(field);
    };

    // Two seats change the same row; the second to post is told, and nothing of the first
    // is overwritten.
    a.edit();
    a.setString(QStringLiteral("RCV_KPP"), QStringLiteral("111111111"));
    a.setString(QStringLiteral("RCV_BIK"), QStringLiteral("044525000"));
    b.edit();
    b.setString(QStringLiteral("RCV_KPP"), QStringLiteral("222222222"));
    a.post();
    const QString error = errorOf([&] { b.post(); });
    QVERIFY2(error.contains(QStringLiteral("другой копии")), qPrintable(error));
    QCOMPARE(stored(QStringLiteral("RCV_KPP")), QStringLiteral("111111111"));
    // The row was read again: the other seat's change shows, the user's own stays pending.
    QCOMPARE(b.state(), DataSet::State::Edit);
    QCOMPARE(b.asString(QStringLiteral("RCV_BIK")), QStringLiteral("044525000"));
    QCOMPARE(b.asString(QStringLiteral("RCV_KPP")), QStringLiteral("222222222"));
    // Cancelling now shows the row as the store holds it.
    b.cancel();
    QCOMPARE(b.asString(QStringLiteral("RCV_KPP")), QStringLiteral("111111111"));
    // Posting again after the re-read is the user's informed choice and goes through.
    b.edit();
    b.setString(QStringLiteral("RCV_KPP"), QStringLiteral("333333333"));
    b.post();
    QCOMPARE(stored(QStringLiteral("RCV_KPP")), QStringLiteral("333333333"));
    QCOMPARE(stored(QStringLiteral("RCV_BIK")), QStringLiteral("044525000"));

    // Deleting a row someone else changed is refused and the row read again.
    a.edit();
    a.setString(QStringLiteral("RCV_INN"), QStringLiteral("7700000000"));
    QVERIFY(errorOf([&] { a.post(); }).contains(QStringLiteral("другой копии")));
    a.cancel();
    QCOMPARE(a.asString(QStringLiteral("RCV_KPP")), QStringLiteral("333333333"));
    b.edit();
    b.setString(QStringLiteral("RCV_INN"), QStringLiteral("7711111111"));
    b.post();
    QVERIFY(errorOf([&] { a.deleteRow(); }).contains(QStringLiteral("другой копии")));
    QCOMPARE(a.recordCount(), 3);
    QCOMPARE(a.asString(QStringLiteral("RCV_INN")), QStringLiteral("7711111111"));
    a.deleteRow();
    QCOMPARE(a.recordCount(), 2);

    // A row deleted elsewhere: an edit of it is refused and stays pending.
    b.edit();
    b.setString(QStringLiteral("RCV_KPP"), QStringLiteral("444444444"));
    const QString gone = errorOf([&] { b.post(); });
    QVERIFY2(gone.contains(QStringLiteral("удалили")), qPrintable(gone));
    QCOMPARE(b.state(), DataSet::State::Edit);
    b.cancel();
    check.close();
    check.open();
    QCOMPARE(check.recordCount(), 2);
}

void TestDataSet::moneyRoundTripsExactly_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("one kopeck") << qint64(100) << "0,01";
    QTest::newRow("smallest") << qint64(-1) << "-0,0001";
    QTest::newRow("fraction") << qint64(123456789) << "12345,6789";
    QTest::newRow("whole") << qint64(40000000) << "4000";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "922337203685477,5807";
    QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-922337203685477,5808";
}

void TestDataSet::moneyRoundTripsExactly()
{
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSet &main = *dm.adsMain;
    main.insert();
    const QString guid = main.asString(QStringLiteral("GUID"));
    main.setCurrency(QStringLiteral("Max"), amount);
    main.post();
    main.close();
    main.open();
    QVERIFY(main.locate(QStringLiteral("GUID"), guid));
    QCOMPARE(main.asCurrency(QStringLiteral("Max")), amount);
    QCOMPARE(main.asString(QStringLiteral("Max")), text);
    QSqlQuery query(dm.ADOConnection1->database());
    if (store.server) {
        // The server holds the exact decimal in roubles.
        query.prepare(QStringLiteral("select Max::text from main where GUID = ?"));
        query.addBindValue(guid);
        QVERIFY(query.exec() && query.next());
        QCOMPARE(query.value(0).toString().replace(QLatin1Char('.'), QLatin1Char(',')),
            amount % CurrencyScale ? QString(text).leftJustified(text.indexOf(QLatin1Char(',')) + 5, QLatin1Char('0'))
                                   : text + QStringLiteral(",0000"));
        return;
    }
    // The file holds the exact count, not a floating value.
    query.prepare(QStringLiteral("select typeof(Max), Max from main where GUID = ?"));
    query.addBindValue(guid);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(1).toLongLong(), amount);
}

void TestDataSet::amountTextInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("comma") << "1234,5" << true << qint64(12345000);
    QTest::newRow("point") << "1234.5" << true << qint64(12345000);
    QTest::newRow("groups") << "1 234 567" << true << qint64(12345670000);
    QTest::newRow("nbsp groups") << "1\u00a0000" << true << qint64(10000000);
    QTest::newRow("negative") << "-0,25" << true << qint64(-2500);
    QTest::newRow("five places") << "1,12345" << true << qint64(11234);
    QTest::newRow("letters") << "сто" << false << qint64(0);
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
}

void TestDataSet::amountTextInput()
{
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(qint64, amount);
    StoreFixture store(false);
    TDM dm;
    dm.openStore(store.path);
    dm.adsMain->insert();
    const QString error = errorOf([&] { dm.adsMain->setString(QStringLiteral("Summa"), input); });
    if (!valid) {
        QVERIFY(error.contains(input));
        QVERIFY(dm.adsMain->isNull(QStringLiteral("Summa")));
    } else {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(dm.adsMain->asCurrency(QStringLiteral("Summa")), amount);
    }
}

void TestDataSet::noValueAndEmptyTextStayApart()
{
    StoreFixture store(false);
    TDM dm;
    dm.openStore(store.path);
    DataSet &list = *dm.ADODataSet4;
    list.insert();
    list.setString(QStringLiteral("guid"), QStringLiteral("{K}"));
    list.setString(QStringLiteral("RCV_name"), QString());
    list.setValue(QStringLiteral("RCV_INN"), QVariant());
    list.setString(QStringLiteral("RCV_DATE_Actuals"), QString());
    list.setInteger(QStringLiteral("RCV_types"), 0);
    list.post();
    list.close();
    list.open();
    QCOMPARE(list.recordCount(), 1);
    QVERIFY(!list.isNull(QStringLiteral("RCV_name")));
    QCOMPARE(list.value(QStringLiteral("RCV_name")).toString(), QString());
    QVERIFY(list.isNull(QStringLiteral("RCV_INN")));
    QVERIFY(list.isNull(QStringLiteral("RCV_DATE_Actuals")));
    // A row holding empty texts can be changed again: '' is not taken for null.
    list.edit();
    list.setDateTime(QStringLiteral("RCV_DATE_Actuals"), QDateTime(QDate(2025, 12, 5), QTime(0, 0)));
    list.post();
    QCOMPARE(list.asFloat(QStringLiteral("RCV_DATE_Actuals")), 45996.0);
    QCOMPARE(list.asString(QStringLiteral("RCV_DATE_Actuals")), QStringLiteral("05.12.2025"));
}

void TestDataSet::changeNotifications()
{
    StoreFixture store;
    StoreConnection connection;
    connection.open(store.path);
    DataSet list(connection, QStringLiteral("list"));
    list.setCommandText(TDM::recipientsCommand());
    QStringList seen;
    connect(&list, &DataSet::dataChange, this,
        [&](const QString &field) { seen << (field.isEmpty() ? QStringLiteral("*") : field); });

    auto step = [&](const std::function<void()> &action) {
        seen.clear();
        action();
        return seen;
    };
    QCOMPARE(step([&] { list.open(); }), QStringList({u"*"_s}));
    QCOMPARE(step([&] { list.next(); }), QStringList({u"*"_s}));
    QCOMPARE(step([&] { list.moveTo(1); }), QStringList()); // no move, no change
    QCOMPARE(step([&] { list.edit(); }), QStringList({u"*"_s}));
    QCOMPARE(
        step([&] { list.setString(QStringLiteral("rcv_name"), QStringLiteral("Суд")); }), QStringList({u"RCV_name"_s}));
    QCOMPARE(
        step([&] { list.setString(QStringLiteral("RCV_name"), QStringLiteral("Суд")); }), QStringList()); // same value
    QCOMPARE(step([&] { list.post(); }), QStringList({u"*"_s}));
    QCOMPARE(
        step([&] { QVERIFY(list.locate(QStringLiteral("RCV_name"), QStringLiteral("суд"), Qt::CaseInsensitive)); }),
        QStringList());
    QCOMPARE(step([&] {
        QVERIFY(list.locate(QStringLiteral("RCV_name"), QStringLiteral("Арбитражный суд города Москвы")));
    }),
        QStringList({u"*"_s}));
    QCOMPARE(step([&] { list.deleteRow(); }), QStringList({u"*"_s}));
    QCOMPARE(step([&] { list.close(); }), QStringList());
}

void TestDataSet::directoryNotifications()
{
    StoreFixture store;
    TDM dm;
    QStringList calls;
    connect(&dm, &TDM::directoryRowChanged, this, [&] { calls << QStringLiteral("row"); });
    connect(&dm, &TDM::payerRowChanged, this, [&] { calls << QStringLiteral("payer"); });
    connect(&dm, &TDM::directoryChanged, this, [&] { calls << QStringLiteral("fill"); });
    dm.openStore(store.path);
    DataSet &list = *dm.ADODataSet4;

    calls.clear();
    list.next();
    QCOMPARE(calls, QStringList({u"row"_s, u"fill"_s}));
    calls.clear();
    list.close();
    list.setCommandText(TDM::payersCommand());
    list.open();
    QCOMPARE(calls, QStringList({u"row"_s, u"fill"_s}));
    // While a row is being inserted only the document is refilled.
    calls.clear();
    list.insert();
    list.setString(QStringLiteral("RCV_name"), QStringLiteral("Иванов"));
    QCOMPARE(calls, QStringList({u"fill"_s, u"fill"_s}));
    calls.clear();
    list.post();
    QCOMPARE(calls, QStringList({u"row"_s, u"fill"_s}));
}

void TestDataSet::modelFollowsDataSet()
{
    StoreFixture store;
    TDM dm;
    dm.openStore(store.path);
    DataSetModel model(dm.ADODataSet4);
    ModelTester tester(&model);
    model.setColumns({QStringLiteral("RCV_name")}, {QStringLiteral("Наименование органа")});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Наименование органа"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Арбитражный суд Тульской области"));

    // A grid keeps its selection on the current row through this signal.
    QList<int> current;
    const auto watch = connect(dm.ADODataSet4, &DataSet::currentRowChanged, this, [&](int row) { current << row; });
    dm.ADODataSet4->moveTo(2);
    dm.ADODataSet4->deleteRow();
    dm.ADODataSet4->close();
    dm.ADODataSet4->open();
    disconnect(watch);
    QCOMPARE(current, QList<int>({2, 1, -1, 0}));
    dm.ADODataSet4->moveTo(1);

    dm.ADODataSet4->insert();
    QCOMPARE(model.rowCount(), 3);
    dm.ADODataSet4->setString(QStringLiteral("RCV_name"), QStringLiteral("Новый"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Новый"));
    dm.ADODataSet4->cancel();
    QCOMPARE(model.rowCount(), 2);
    dm.closeStore();
    QCOMPARE(model.rowCount(), 0);

    DataSetModel all(dm.adsMain);
    ModelTester allTester(&all);
    dm.openStore(store.path);
    QCOMPARE(all.columnCount(), 16);
    QCOMPARE(all.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Summa"));
    QCOMPARE(all.index(0, 5).data().toString(), QStringLiteral("4000"));
    QVERIFY(!all.index(1, 5).data(DataSetModel::ValueRole).isValid());
}

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
