#include "document/SUmmPROP.h"
#include "platform/Currency.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <QTest>

#include <limits>

class TestAmountInWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rubles_data();
    void rubles();
    void tenThousandths_data();
    void tenThousandths();
    void triad_data();
    void triad();
};

void TestAmountInWords::initTestCase()
{
    TestEnvironment::enterTestMode();
}

// Amounts in rubles, converted the way every caller converts them.
void TestAmountInWords::rubles_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    auto row = [](const char *name, double amount, const char *text) {
        QTest::newRow(name) << amount << QString::fromUtf8(text);
    };
    row("1", 1, "1 ( один ) рубль");
    row("2", 2, "2 ( два ) рубля");
    row("5", 5, "5 ( пять ) рублей");
    row("11", 11, "11 ( одиннадцать ) рублей");
    row("12", 12, "12 ( двенадцать ) рублей");
    row("20", 20, "20 ( двадцать ) рублей");
    row("21", 21, "21 ( двадцать один ) рубль");
    row("100", 100, "100 ( сто ) рублей");
    row("101", 101, "101 ( сто один ) рубль");
    row("1000", 1000, "1000 ( одна тысяча ) рублей");
    row("1000.10", 1000.10, "1000 ( одна тысяча ) рублей 10 коп.");
    row("11000", 11000, "11000 ( одиннадцать тысяч ) рублей");
    row("21000", 21000, "21000 ( двадцать одна тысяча ) рублей");
    row("22000", 22000, "22000 ( двадцать две тысячи ) рублей");
    row("100000", 100000, "100000 ( сто тысяч ) рублей");
    row("1001000", 1001000, "1001000 ( один миллион одна тысяча ) рублей");
    row("2000000", 2000000, "2000000 ( два миллиона ) рублей");
    row("3004005", 3004005, "3004005 ( три миллиона четыре тысячи пять ) рублей");
    row("5000000", 5000000, "5000000 ( пять миллионов ) рублей");
    row("1234.56", 1234.56, "1234 ( одна тысяча двести тридцать четыре ) рубля 56 коп.");
    row("1234.5678", 1234.5678, "1234 ( одна тысяча двести тридцать четыре ) рубля 57 коп.");
    row("1.05", 1.05, "1 ( один ) рубль 5 коп.");
    row("1.9999", 1.9999, "1 ( один ) рубль 99 коп.");
    row("999999999.99", 999999999.99,
        "999999999 ( девятьсот девяносто девять миллионов девятьсот "
        "девяносто девять тысяч девятьсот девяносто девять ) рублей 99 коп.");
    row("1000000000", 1000000000, "");
    row("0.0049", 0.0049, "");
    row("0", 0, "");
    row("-1", -1, "");
    row("-1234.56", -1234.56, "");
    // Beyond the table: the feminine thousands must not touch teens, and the thousand noun
    // takes every class.
    row("12000", 12000, "12000 ( двенадцать тысяч ) рублей");
    row("2000", 2000, "2000 ( две тысячи ) рублей");
    row("3000", 3000, "3000 ( три тысячи ) рублей");
    row("112000", 112000, "112000 ( сто двенадцать тысяч ) рублей");
    row("1000001", 1000001, "1000001 ( один миллион один ) рубль");
    row("34", 34, "34 ( тридцать четыре ) рубля");
    // Under one ruble.
    row("0.50", 0.50, "0 ( ноль ) рублей 50 коп.");
    row("0.01", 0.01, "0 ( ноль ) рублей 1 коп.");
    row("1000.0049", 1000.0049, "1000 ( одна тысяча ) рублей 0 коп.");
}

void TestAmountInWords::rubles()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(AmountInWords(currencyFromDouble(amount)), text);
}

// Counts given exactly, where the rounding of kopecks and the bounds matter.
void TestAmountInWords::tenThousandths_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    auto row = [](const char *name, qint64 amount, const char *text) {
        QTest::newRow(name) << amount << QString::fromUtf8(text);
    };
    row("49 below half a kopeck", 49, "");
    row("50 half a kopeck", 50, "0 ( ноль ) рублей 0 коп.");
    row("150 rounds to 2", 10150, "1 ( один ) рубль 2 коп.");
    row("250 rounds to 2", 10250, "1 ( один ) рубль 2 коп.");
    row("4950 rounds to 50", 14950, "1 ( один ) рубль 50 коп.");
    row("4951 rounds up", 14951, "1 ( один ) рубль 50 коп.");
    row("9950 stays at 99", 19950, "1 ( один ) рубль 99 коп.");
    row("9949", 19949, "1 ( один ) рубль 99 коп.");
    row("largest spelled", Q_INT64_C(9999999999999),
        "999999999 ( девятьсот девяносто девять миллионов девятьсот "
        "девяносто девять тысяч девятьсот девяносто девять ) рублей 99 коп.");
    row("one milliard", Q_INT64_C(10000000000000), "");
    row("int64 max", std::numeric_limits<qint64>::max(), "");
    row("int64 min", std::numeric_limits<qint64>::min(), "");
}

void TestAmountInWords::tenThousandths()
{
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    QCOMPARE(AmountInWords(amount), text);
}

void TestAmountInWords::triad_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("wordClass");
    auto row = [](int n, const char *words, int wordClass) {
        QTest::addRow("%d", n) << n << QString::fromUtf8(words) << wordClass;
    };
    row(1, "один", 1);
    row(2, "два", 2);
    row(3, "три", 3);
    row(4, "четыре", 3);
    row(5, "пять", 4);
    row(10, "десять", 4);
    row(11, "одиннадцать", 4);
    row(19, "девятнадцать", 4);
    row(20, "двадцать", 4);
    row(22, "двадцать два", 2);
    row(100, "сто", 4);
    row(110, "сто десять", 4);
    row(115, "сто пятнадцать", 4);
    row(351, "триста пятьдесят один", 1);
    row(502, "пятьсот два", 2);
    row(104, "сто четыре", 3);
    row(999, "девятьсот девяносто девять", 4);
}

void TestAmountInWords::triad()
{
    QFETCH(int, n);
    QFETCH(QString, words);
    QFETCH(int, wordClass);
    const TriadWords result = TriadInWords(n);
    QCOMPARE(result.words.join(QLatin1Char(' ')), words);
    QCOMPARE(result.wordClass, wordClass);
}

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
