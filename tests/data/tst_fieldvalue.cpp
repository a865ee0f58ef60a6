// Conversions between stored column values and field values, without a store: what a field
// reads, what a write stores, what a grid shows, money text and day numbers.

#include "data/FieldValue.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int Text = int(ColumnKind::Text);
constexpr int Integer = int(ColumnKind::Integer);
constexpr int Decimal = int(ColumnKind::Decimal);
constexpr int DateTime = int(ColumnKind::DateTime);

const QDateTime piDay(QDate(2026, 3, 14), QTime(15, 9, 26));

// Same type and value; two nulls are equal.
bool same(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.typeId() == b.typeId() && a == b;
}

} // namespace

class TestFieldValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }

    void toStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << Text << QVariant(u"abc"_s) << QVariant(u"abc"_s);
        QTest::newRow("null text is empty") << Text << QVariant(QString()) << QVariant(u""_s);
        QTest::newRow("no value is null") << Text << QVariant() << QVariant();
        QTest::newRow("moment as text") << Text << QVariant(piDay) << QVariant(u"2026-03-14T15:09:26"_s);
        QTest::newRow("integer text") << Integer << QVariant(u" 42 "_s) << QVariant(qint64(42));
        QTest::newRow("whole double") << Integer << QVariant(42.0) << QVariant(qint64(42));
        QTest::newRow("empty integer") << Integer << QVariant(u"  "_s) << QVariant();
        QTest::newRow("money text") << Decimal << QVariant(u"1 234,5"_s) << QVariant(Currency(12345000));
        QTest::newRow("money with point") << Decimal << QVariant(u"1234.5"_s) << QVariant(Currency(12345000));
        QTest::newRow("money double") << Decimal << QVariant(0.125) << QVariant(Currency(1250));
        QTest::newRow("money whole units") << Decimal << QVariant(3) << QVariant(Currency(30000));
        QTest::newRow("empty money") << Decimal << QVariant(u""_s) << QVariant();
        QTest::newRow("date") << DateTime << QVariant(QDate(2026, 3, 14)) << QVariant(u"2026-03-14T00:00:00"_s);
        QTest::newRow("short date text") << DateTime << QVariant(u"14.03.2026"_s) << QVariant(u"2026-03-14T00:00:00"_s);
        QTest::newRow("date and time text")
            << DateTime << QVariant(u"14.03.2026 15:09"_s) << QVariant(u"2026-03-14T15:09:00"_s);
        QTest::newRow("ISO text") << DateTime << QVariant(u"2026-03-14T15:09:26.5"_s)
                                  << QVariant(u"2026-03-14T15:09:26.500"_s);
        QTest::newRow("day number") << DateTime << QVariant(46095.5) << QVariant(u"2026-03-14T12:00:00"_s);
    }

    void toStored()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        const QVariant got = FieldValue::toStored(ColumnKind(kind), value);
        QVERIFY2(same(got, stored), qPrintable(got.toString()));
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction as integer") << Integer << QVariant(42.5) << u"не является целым числом"_s;
        QTest::newRow("letters as integer") << Integer << QVariant(u"сорок"_s) << u"«сорок» не является целым числом"_s;
        QTest::newRow("not an amount") << Decimal << QVariant(u"1,2,3"_s) << u"«1,2,3» не является суммой"_s;
        QTest::newRow("money overflow") << Decimal << QVariant(u"99999999999999999999"_s)
                                        << u"«99999999999999999999»"_s;
        QTest::newRow("whole units overflow")
            << Decimal << QVariant(std::numeric_limits<qint64>::max()) << u"вне допустимого диапазона"_s;
        QTest::newRow("not a date") << DateTime << QVariant(u"вчера"_s) << u"«вчера» не является датой"_s;
        QTest::newRow("day beyond calendar") << DateTime << QVariant(4.0e6) << u"вне календаря"_s;
    }

    void badInputIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        try {
            FieldValue::toStored(ColumnKind(kind), value);
            QFAIL("no error");
        } catch (const VeldoraError &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }

    void readAndShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << Decimal << QVariant() << QVariant() << QString();
        QTest::newRow("text") << Text << QVariant(u"abc"_s) << QVariant(u"abc"_s) << u"abc"_s;
        QTest::newRow("integer") << Integer << QVariant(u"42"_s) << QVariant(qint64(42)) << u"42"_s;
        QTest::newRow("money") << Decimal << QVariant(Currency(12345000)) << QVariant(1234.5) << u"1234,5"_s;
        QTest::newRow("smallest money") << Decimal << QVariant(Currency(-1)) << QVariant(-0.0001) << u"-0,0001"_s;
        QTest::newRow("lowest money") << Decimal << QVariant(std::numeric_limits<Currency>::min())
                                      << QVariant(currencyToDouble(std::numeric_limits<Currency>::min()))
                                      << u"-922337203685477,5808"_s;
        QTest::newRow("old money double") << Decimal << QVariant(1.5) << QVariant(1.5) << u"1,5000"_s;
        QTest::newRow("old money text") << Decimal << QVariant(u"12.50"_s) << QVariant(12.5) << u"12,5"_s;
        QTest::newRow("midnight") << DateTime << QVariant(u"2026-03-14T00:00:00"_s)
                                  << QVariant(QDateTime(QDate(2026, 3, 14), QTime(0, 0))) << u"14.03.2026"_s;
        QTest::newRow("with time") << DateTime << QVariant(u"2026-03-14T15:09:26"_s) << QVariant(piDay)
                                   << u"14.03.2026 15:09:26"_s;
        QTest::newRow("no date") << DateTime << QVariant(u"когда-то"_s) << QVariant(u"когда-то"_s) << u"когда-то"_s;
    }

    void readAndShown()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, field);
        QFETCH(QString, text);
        const QVariant read = FieldValue::toField(ColumnKind(kind), stored);
        QVERIFY2(same(read, field), qPrintable(read.toString()));
        QCOMPARE(FieldValue::toText(ColumnKind(kind), stored), text);
    }

    void typedReaders()
    {
        using namespace FieldValue;
        QCOMPARE(toCurrency(ColumnKind::Decimal, Currency(12345000)), Currency(12345000));
        QCOMPARE(toCurrency(ColumnKind::Integer, qint64(5)), Currency(50000)); // whole units
        QCOMPARE(toCurrency(ColumnKind::Text, u"1 234,5"_s), Currency(12345000));
        QCOMPARE(toCurrency(ColumnKind::Decimal, QVariant()), Currency(0));
        QCOMPARE(toInteger(ColumnKind::Decimal, Currency(25000)), qint64(3)); // halves away from zero
        QCOMPARE(toInteger(ColumnKind::Decimal, Currency(-25000)), qint64(-3));
        QCOMPARE(toInteger(ColumnKind::Text, u" 17 "_s), qint64(17));
        QCOMPARE(toFloat(ColumnKind::DateTime, u"1900-01-01T12:00:00"_s), 2.5);
        QCOMPARE(toFloat(ColumnKind::Text, u"2,5"_s), 2.5);
        QCOMPARE(toFloat(ColumnKind::Integer, QVariant()), 0.0);
        QCOMPARE(toDateTime(ColumnKind::Text, u"14.03.2026"_s), QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
        QVERIFY(!toDateTime(ColumnKind::DateTime, QVariant()).isValid());
    }

    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("comma") << u"1234,5"_s << true << qint64(12345000);
        QTest::newRow("point") << u"1234.5"_s << true << qint64(12345000);
        QTest::newRow("blanks") << u" 1 234 567 "_s << true << qint64(12345670000);
        QTest::newRow("no-break blank") << u"1\u00a0000"_s << true << qint64(10000000);
        QTest::newRow("narrow blank") << u"1\u202f000,01"_s << true << qint64(10000100);
        QTest::newRow("negative") << u"-0,25"_s << true << qint64(-2500);
        QTest::newRow("plus") << u"+5"_s << true << qint64(50000);
        QTest::newRow("fraction only") << u",5"_s << true << qint64(5000);
        QTest::newRow("four places") << u"0,0001"_s << true << qint64(1);
        QTest::newRow("largest") << u"922337203685477,5807"_s << true << std::numeric_limits<qint64>::max();
        QTest::newRow("too large") << u"922337203685477,5808"_s << false << qint64(0);
        QTest::newRow("five places, halves to even") << u"1,12345"_s << true << qint64(11234);
        QTest::newRow("two separators") << u"1,2,3"_s << false << qint64(0);
        QTest::newRow("sign alone") << u"-"_s << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("letters") << u"сто"_s << false << qint64(0);
    }

    void money()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, amount);
        const std::optional<Currency> parsed = FieldValue::parseMoney(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, amount);
    }

    void formatAmount_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"0"_s;
        QTest::newRow("kopeck") << qint64(100) << u"0,01"_s;
        QTest::newRow("whole") << qint64(40000000) << u"4000"_s;
        QTest::newRow("smallest") << qint64(-1) << u"-0,0001"_s;
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << u"-922337203685477,5808"_s;
    }

    void formatAmount()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(FieldValue::formatAmount(amount), text);
        // Every amount Currency holds reads back, the lowest included.
        QCOMPARE(FieldValue::parseMoney(text), std::optional<Currency>(amount));
    }

    void dayNumbers_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<double>("day");
        QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("noon") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
        QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
        QTest::newRow("pi day") << QDateTime(QDate(2026, 3, 14), QTime(0, 0)) << 46095.0;
    }

    void dayNumbers()
    {
        QFETCH(QDateTime, moment);
        QFETCH(double, day);
        QCOMPARE(FieldValue::dayNumber(moment), day);
        QCOMPARE(FieldValue::fromDayNumber(day), moment);
    }
};

QTEST_GUILESS_MAIN(TestFieldValue)
#include "tst_fieldvalue.moc"
