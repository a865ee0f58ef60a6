#include "platform/Money.h"

#include <QTest>

#include <optional>

// The money unit: every amount the user types or a file holds becomes Currency here, and every
// figure the program shows is made here.
class TestMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void boxTextReadsBack();
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error"); // Money::ParseError
    QTest::addColumn<qint64>("expected");

    const int ok = int(Money::ParseError::None);
    const int empty = int(Money::ParseError::Empty);
    const int bad = int(Money::ParseError::NotAmount);
    const int range = int(Money::ParseError::OutOfRange);
    const QString ru = QStringLiteral("ru_RU");
    const QString c = QStringLiteral("C");
    // Separators between the groups and before the kopecks.
    QTest::newRow("ordinary blank") << ru << QStringLiteral("1 234,5") << ok << Q_INT64_C(12345000);
    QTest::newRow("no-break blank") << ru << QStringLiteral("1\u00A0234,5") << ok << Q_INT64_C(12345000);
    QTest::newRow("narrow no-break") << ru << QStringLiteral("1\u202F234.50") << ok << Q_INT64_C(12345000);
    QTest::newRow("point in C locale") << c << QStringLiteral("1234.56") << ok << Q_INT64_C(12345600);
    QTest::newRow("comma in C locale") << c << QStringLiteral("1 234,125") << ok << Q_INT64_C(12341250);
    QTest::newRow("commas group") << c << QStringLiteral("1,234,567.89") << ok << Q_INT64_C(12345678900);
    QTest::newRow("points group") << ru << QStringLiteral("1.234.567,89") << ok << Q_INT64_C(12345678900);
    QTest::newRow("whole rubles") << ru << QStringLiteral("1000") << ok << Q_INT64_C(10000000);
    QTest::newRow("kopecks only") << ru << QStringLiteral(",5") << ok << Q_INT64_C(5000);
    // Signs and currency signs.
    QTest::newRow("minus") << ru << QStringLiteral("-1 234,5") << ok << Q_INT64_C(-12345000);
    QTest::newRow("minus sign U+2212") << ru << QStringLiteral("\u22125") << ok << Q_INT64_C(-50000);
    QTest::newRow("box text") << ru << QStringLiteral("1\u00A0234,50\u00A0₽") << ok << Q_INT64_C(12345000);
    QTest::newRow("typed box text") << ru << QStringLiteral("1 234,50р.") << ok << Q_INT64_C(12345000);
    // Beyond four decimals: halves to even, on the digits as written.
    QTest::newRow("half, down to even") << ru << QStringLiteral("0,00025") << ok << Q_INT64_C(2);
    QTest::newRow("half, up to even") << ru << QStringLiteral("0,00015") << ok << Q_INT64_C(2);
    QTest::newRow("above half") << ru << QStringLiteral("0,000251") << ok << Q_INT64_C(3);
    QTest::newRow("negative half") << ru << QStringLiteral("-0,00035") << ok << Q_INT64_C(-4);
    // The edges of Currency.
    QTest::newRow("largest") << ru << QStringLiteral("922337203685477,5807") << ok
                             << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << ru << QStringLiteral("-922337203685477,5808") << ok
                              << std::numeric_limits<qint64>::min();
    QTest::newRow("just beyond") << ru << QStringLiteral("922337203685477,5808") << range << Q_INT64_C(0);
    QTest::newRow("far beyond") << ru << QStringLiteral("99999999999999999999999") << range << Q_INT64_C(0);
    // No amount.
    QTest::newRow("empty") << ru << QString() << empty << Q_INT64_C(0);
    QTest::newRow("blanks") << ru << QStringLiteral(" \u00A0 ") << empty << Q_INT64_C(0);
    QTest::newRow("letters") << ru << QStringLiteral("12abc") << bad << Q_INT64_C(0);
    QTest::newRow("exponent") << ru << QStringLiteral("1e300") << bad << Q_INT64_C(0);
    QTest::newRow("two signs") << ru << QStringLiteral("--5") << bad << Q_INT64_C(0);
    QTest::newRow("lone sign") << ru << QStringLiteral("-") << bad << Q_INT64_C(0);
    QTest::newRow("two decimal marks") << ru << QStringLiteral("1,2,3") << bad << Q_INT64_C(0);
    QTest::newRow("mark after decimals") << ru << QStringLiteral("1,234.5.6") << bad << Q_INT64_C(0);
}

void TestMoney::parse()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(qint64, expected);

    Money::ParseError why = Money::ParseError::None;
    const std::optional<Currency> value = Money::parse(text, QLocale(locale), &why);
    QCOMPARE(int(why), error);
    QCOMPARE(value.has_value(), error == int(Money::ParseError::None));
    if (value)
        QCOMPARE(*value, expected);
}

void TestMoney::format_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("number");   // numberText, Russian
    QTest::addColumn<QString>("currency"); // currencyText, Russian
    QTest::addColumn<QString>("plain");    // plainText
    QTest::addColumn<QString>("exact");    // exactText, Russian

    QTest::newRow("thousand") << Q_INT64_C(10000000) << QStringLiteral("1 000,00") << QStringLiteral("1 000,00 ₽")
                              << QStringLiteral("1000.00") << QStringLiteral("1000");
    QTest::newRow("half kopeck, even") << Q_INT64_C(12341250) << QStringLiteral("1 234,12")
                                       << QStringLiteral("1 234,12 ₽") << QStringLiteral("1234.12")
                                       << QStringLiteral("1234,125");
    QTest::newRow("half kopeck, odd") << Q_INT64_C(12341350) << QStringLiteral("1 234,14")
                                      << QStringLiteral("1 234,14 ₽") << QStringLiteral("1234.14")
                                      << QStringLiteral("1234,135");
    QTest::newRow("negative") << Q_INT64_C(-2502500) << QStringLiteral("-250,25") << QStringLiteral("-250,25 ₽")
                              << QStringLiteral("-250.25") << QStringLiteral("-250,25");
    QTest::newRow("no minus zero") << Q_INT64_C(-50) << QStringLiteral("0,00") << QStringLiteral("0,00 ₽")
                                   << QStringLiteral("0.00") << QStringLiteral("-0,005");
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QStringLiteral("922 337 203 685 477,58")
                             << QStringLiteral("922 337 203 685 477,58 ₽") << QStringLiteral("922337203685477.58")
                             << QStringLiteral("922337203685477,5807");
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QStringLiteral("-922 337 203 685 477,58")
                              << QStringLiteral("-922 337 203 685 477,58 ₽") << QStringLiteral("-922337203685477.58")
                              << QStringLiteral("-922337203685477,5808");
}

void TestMoney::format()
{
    QFETCH(qint64, amount);
    QFETCH(QString, number);
    QFETCH(QString, currency);
    QFETCH(QString, plain);
    QFETCH(QString, exact);

    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const auto blanks = [](QString text) { return text.replace(QChar(0x00A0), QLatin1Char(' ')); };
    QCOMPARE(blanks(Money::numberText(amount, ru)), number);
    QCOMPARE(blanks(Money::currencyText(amount, ru)), currency);
    QCOMPARE(Money::plainText(amount), plain);
    QCOMPARE(Money::exactText(amount, ru), exact);
}

// What a box shows reads back as the amount it shows, in any locale.
void TestMoney::boxTextReadsBack()
{
    const qint64 amounts[] = {0, 1, 12341250, -12345678, Q_INT64_C(99999999999999990)};
    for (const char *name : {"ru_RU", "en_US", "de_DE", "C"}) {
        const QLocale locale{QLatin1String(name)};
        for (const qint64 amount : amounts) {
            const Currency shown = Money::roundToKopecks(amount);
            QCOMPARE(Money::parse(Money::currencyText(amount, locale), locale), std::optional<Currency>(shown));
            QCOMPARE(Money::parse(Money::numberText(amount, locale), locale), std::optional<Currency>(shown));
            QCOMPARE(Money::parse(Money::plainText(amount, 4), locale), std::optional<Currency>(amount));
        }
    }
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
