#include "document/BankFields.h"

#include <QTest>

// The payment order's fields for the bank: status, sum in figures and in words.
class TestBankFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payerStatus_data();
    void payerStatus();
    void sum_data();
    void sum();
    void placeholdersFollowTheOmitFlags();
};

void TestBankFields::payerStatus_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("status");
    QTest::newRow("organisation") << QStringLiteral("7707083893") << QStringLiteral("01");
    QTest::newRow("organisation, blanks around") << QStringLiteral(" 7707083893 ") << QStringLiteral("01");
    QTest::newRow("natural person") << QStringLiteral("500100732259") << QStringLiteral("13");
    QTest::newRow("no ИНН") << QString() << QStringLiteral("13");
    QTest::newRow("the initial blanks") << QStringLiteral("    ") << QStringLiteral("13");
    QTest::newRow("ten characters, not digits") << QStringLiteral("77070838-3") << QStringLiteral("13");
}

void TestBankFields::payerStatus()
{
    QFETCH(QString, inn);
    QFETCH(QString, status);
    QCOMPARE(BankFields::payerStatus(inn), status);
}

void TestBankFields::sum_data()
{
    QTest::addColumn<qint64>("amount"); // ten-thousandths
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    QTest::newRow("1000") << qint64(10000000) << QStringLiteral("1000-00")
                          << QStringLiteral("Одна тысяча рублей 00 копеек");
    QTest::newRow("1 ruble 1 kopeck") << qint64(10100) << QStringLiteral("1-01")
                                      << QStringLiteral("Один рубль 01 копейка");
    QTest::newRow("2 rubles 22 kopecks") << qint64(22200) << QStringLiteral("2-22")
                                         << QStringLiteral("Два рубля 22 копейки");
    QTest::newRow("11 rubles 11 kopecks")
        << qint64(111100) << QStringLiteral("11-11") << QStringLiteral("Одиннадцать рублей 11 копеек");
    QTest::newRow("kopecks only") << qint64(5000) << QStringLiteral("0-50") << QStringLiteral("Ноль рублей 50 копеек");
    QTest::newRow("1234.56") << qint64(12345600) << QStringLiteral("1234-56")
                             << QStringLiteral("Одна тысяча двести тридцать четыре рубля 56 копеек");
    QTest::newRow("2 002 001") << qint64(20020010000) << QStringLiteral("2002001-00")
                               << QStringLiteral("Два миллиона две тысячи один рубль 00 копеек");
    QTest::newRow("half a kopeck to even, down")
        << qint64(10050) << QStringLiteral("1-00") << QStringLiteral("Один рубль 00 копеек");
    QTest::newRow("half a kopeck to even, up")
        << qint64(10150) << QStringLiteral("1-02") << QStringLiteral("Один рубль 02 копейки");
    QTest::newRow("rounding carries into the rubles")
        << qint64(19999) << QStringLiteral("2-00") << QStringLiteral("Два рубля 00 копеек");
    QTest::newRow("largest spelled") << qint64(9999999999900) << QStringLiteral("999999999-99")
                                     << QStringLiteral(
                                            "Девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч "
                                            "девятьсот девяносто девять рублей 99 копеек");
    QTest::newRow("a milliard: figures only") << qint64(10000000000000) << QStringLiteral("1000000000-00") << QString();
    QTest::newRow("zero") << qint64(0) << QString() << QString();
    QTest::newRow("negative") << qint64(-10000) << QString() << QString();
}

void TestBankFields::sum()
{
    QFETCH(qint64, amount);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    QCOMPARE(BankFields::sumFigures(amount), figures);
    QCOMPARE(BankFields::sumInWords(amount), words);
}

void TestBankFields::placeholdersFollowTheOmitFlags()
{
    FillInput input;
    input.payer.INN = QStringLiteral("7707083893");
    input.payer.bank_name = QStringLiteral("ПАО Сбербанк");
    auto values = [&](Currency amount) {
        QStringList out;
        for (const auto &p : BankFields::placeholders(input, amount))
            out << p.text + QLatin1Char('=') + p.value;
        return out.mid(0, 4); // the payer's and the sum's; the order's own fields are tested with the export
    };
    QCOMPARE(values(10000000),
        (QStringList{QStringLiteral("#STATUS#=01"), QStringLiteral("#SUMBANK#=1000-00"),
            QStringLiteral("#SOMPRBANK#=Одна тысяча рублей 00 копеек"), QStringLiteral("#107#=ПАО Сбербанк")}));
    input.omitPayer = true;
    QCOMPARE(values(0),
        (QStringList{QStringLiteral("#STATUS#="), QStringLiteral("#SUMBANK#="), QStringLiteral("#SOMPRBANK#="),
            QStringLiteral("#107#=")}));
    QCOMPARE(BankFields::amountOf(-10000), Currency(0));
    QCOMPARE(BankFields::amountOf(0), Currency(0));
    QCOMPARE(BankFields::amountOf(12345600), Currency(12345600));
}

QTEST_GUILESS_MAIN(TestBankFields)
#include "tst_bankfields.moc"
