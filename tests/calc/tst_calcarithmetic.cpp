#include "calc/CalcArithmetic.h"

#include <QTest>

#include <limits>
#include <optional>

// The arithmetic of the calculation window's tabs "Сводный", "Доплата/возврат" and
// "Распределение", without the window.
class TestCalcArithmetic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void total();
    void surcharge_data();
    void surcharge();
    void distribution_data();
    void distribution();
};

namespace {
constexpr Currency rub(qint64 rubles)
{
    return rubles * CurrencyScale;
}
} // namespace

void TestCalcArithmetic::total()
{
    QCOMPARE(CalcArithmetic::total({rub(1), rub(2), rub(3), rub(4), rub(5), 65000}), std::optional<Currency>(215000));
    // Negative amounts are added as they are.
    QCOMPARE(CalcArithmetic::total({rub(1000), -2502500, 0, 0, rub(-1000), 0}), std::optional<Currency>(-2502500));
    QCOMPARE(CalcArithmetic::total({std::numeric_limits<Currency>::max(), 1}), std::nullopt);
}

void TestCalcArithmetic::surcharge_data()
{
    QTest::addColumn<qint64>("initial");
    QTest::addColumn<qint64>("changed");
    QTest::addColumn<bool>("refund");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("equal duties: pay 0") << rub(40) << rub(40) << false << Q_INT64_C(0);
    QTest::newRow("smaller changed duty") << rub(4000) << rub(2000) << true << rub(2000);
    QTest::newRow("larger changed duty") << rub(2000) << rub(4000) << false << rub(2000);
    QTest::newRow("kopecks") << Q_INT64_C(12345) << Q_INT64_C(12340) << true << Q_INT64_C(5);
}

void TestCalcArithmetic::surcharge()
{
    QFETCH(qint64, initial);
    QFETCH(qint64, changed);
    QFETCH(bool, refund);
    QFETCH(qint64, amount);
    const CalcArithmetic::Surcharge result = CalcArithmetic::surcharge(initial, changed);
    QCOMPARE(result.refund, refund);
    QCOMPARE(result.amount, amount);
}

void TestCalcArithmetic::distribution_data()
{
    QTest::addColumn<qint64>("price");
    QTest::addColumn<qint64>("granted");
    QTest::addColumn<bool>("withDuty");
    QTest::addColumn<qint64>("duty");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<qint64>("refused");
    QTest::addColumn<bool>("shares");
    QTest::addColumn<qint64>("claimant");
    QTest::addColumn<qint64>("defendant");

    QTest::newRow("a quarter granted") << rub(1000000) << rub(250000) << true << rub(40000) << true << rub(750000)
                                       << true << rub(10000) << rub(30000);
    QTest::newRow("granted 0: all to the defendant") << rub(1000000) << Q_INT64_C(0) << true << rub(40000) << true
                                                     << rub(1000000) << true << Q_INT64_C(0) << rub(40000);
    QTest::newRow("granted equal: nothing")
        << rub(1000) << rub(1000) << true << rub(40) << false << Q_INT64_C(0) << false << Q_INT64_C(0) << Q_INT64_C(0);
    QTest::newRow("granted above: nothing")
        << rub(1000) << rub(5000) << true << rub(40) << false << Q_INT64_C(0) << false << Q_INT64_C(0) << Q_INT64_C(0);
    QTest::newRow("both 0: nothing") << Q_INT64_C(0) << Q_INT64_C(0) << true << Q_INT64_C(0) << false << Q_INT64_C(0)
                                     << false << Q_INT64_C(0) << Q_INT64_C(0);
    QTest::newRow("price 0, negative granted: no shares") << Q_INT64_C(0) << rub(-100) << true << Q_INT64_C(0) << true
                                                          << rub(100) << false << Q_INT64_C(0) << Q_INT64_C(0);
    QTest::newRow("no plug-in: refused only")
        << rub(1000) << rub(100) << false << Q_INT64_C(0) << true << rub(900) << false << Q_INT64_C(0) << Q_INT64_C(0);
    // A third of 100 rubles: each share rounded once, halves to even; together the duty to
    // within a ten-thousandth.
    QTest::newRow("thirds") << rub(3) << rub(1) << true << rub(100) << true << rub(2) << true << Q_INT64_C(333333)
                            << Q_INT64_C(666667);
}

void TestCalcArithmetic::distribution()
{
    QFETCH(qint64, price);
    QFETCH(qint64, granted);
    QFETCH(bool, withDuty);
    QFETCH(qint64, duty);
    QFETCH(bool, changes);
    QFETCH(qint64, refused);
    QFETCH(bool, shares);
    QFETCH(qint64, claimant);
    QFETCH(qint64, defendant);

    const auto result =
        CalcArithmetic::distribution(price, granted, withDuty ? std::optional<Currency>(duty) : std::nullopt);
    QCOMPARE(result.has_value(), changes);
    if (!result)
        return;
    QCOMPARE(result->refused, refused);
    QCOMPARE(result->claimantShare.has_value(), shares);
    QCOMPARE(result->defendantShare.has_value(), shares);
    if (shares) {
        QCOMPARE(*result->claimantShare, claimant);
        QCOMPARE(*result->defendantShare, defendant);
    }
}

QTEST_GUILESS_MAIN(TestCalcArithmetic)
#include "tst_calcarithmetic.moc"
