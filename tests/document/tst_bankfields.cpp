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
    void payerFieldsOfTheOrder();
    void payerFields_data();
    void payerFields();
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

// The payer's fields of the order come from the details as the bank wants them, into the
// printed order and the export alike; a payer written by hand leaves them empty, field 22 "0".
void TestBankFields::payerFieldsOfTheOrder()
{
    FillInput input;
    input.payer.FIOplt = QStringLiteral("Иванов Иван Иванович");
    input.payer.kind = QStringLiteral("ИП");
    input.payer.INN = QStringLiteral("    ");
    input.payer.KPP = QStringLiteral("    ");
    input.payer.ks = QStringLiteral(" 30101810400000000225 ");
    input.payer.UIN = QStringLiteral("18810177230001234567");
    auto value = [&](const char *placeholder) {
        for (const auto &p : BankFields::placeholders(input, 0))
            if (p.text == QLatin1String(placeholder))
                return p.value;
        return QStringLiteral("<none>");
    };
    const BankFields::PaymentOrderFields f = BankFields::paymentOrderFields(input, 0);
    QCOMPARE(f.payerName, QStringLiteral("Иванов Иван Иванович (ИП)"));
    QCOMPARE(f.payerInn, QStringLiteral("0"));
    QCOMPARE(f.payerKpp, QStringLiteral("0"));
    QCOMPARE(f.payerCorrAccount, QStringLiteral("30101810400000000225"));
    QCOMPARE(f.code, QStringLiteral("18810177230001234567"));
    QCOMPARE(value("#PAYERNAME#"), f.payerName);
    QCOMPARE(value("#PAYERINN#"), QStringLiteral("0"));
    QCOMPARE(value("#PAYERKPP#"), QStringLiteral("0"));
    QCOMPARE(value("#PAYERKS#"), f.payerCorrAccount);
    QCOMPARE(value("#UIN#"), f.code);
    QCOMPARE(value("#DOCIDX#"), QStringLiteral("18810177230001234567"));
    input.omitPayer = true;
    QCOMPARE(value("#PAYERNAME#"), QString());
    QCOMPARE(value("#PAYERINN#"), QString());
    QCOMPARE(value("#UIN#"), QStringLiteral("0"));
    QCOMPARE(value("#DOCIDX#"), QString());
}

// Fields 8, 60, 102 and 22 of a person, an entrepreneur and a payer without ИНН.
void TestBankFields::payerFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QString>("uin");
    QTest::addColumn<QString>("field8");
    QTest::addColumn<QString>("field60");
    QTest::addColumn<QString>("field102");
    QTest::addColumn<QString>("field22");
    const QString fio = QStringLiteral("Иванов Иван Иванович");
    QTest::newRow("person") << fio << QString() << QStringLiteral("500100732259") << QString() << QString() << fio
                            << QStringLiteral("500100732259") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("entrepreneur") << fio << QStringLiteral("ИП") << QStringLiteral("500100732259")
                                  << QStringLiteral("0") << QString() << fio + QStringLiteral(" (ИП)")
                                  << QStringLiteral("500100732259") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("entrepreneur named so already")
        << fio + QStringLiteral(" (ИП)") << QStringLiteral(" ип ") << QStringLiteral("500100732259") << QString()
        << QString() << fio + QStringLiteral(" (ИП)") << QStringLiteral("500100732259") << QStringLiteral("0")
        << QStringLiteral("0");
    QTest::newRow("entrepreneur in words")
        << fio << QStringLiteral("Индивидуальный предприниматель") << QStringLiteral("500100732259") << QString()
        << QString() << fio + QStringLiteral(" (ИП)") << QStringLiteral("500100732259") << QStringLiteral("0")
        << QStringLiteral("0");
    QTest::newRow("no ИНН, a УИН") << fio << QString() << QStringLiteral("    ") << QStringLiteral("    ")
                                   << QStringLiteral(" 18810177230001234567 ") << fio << QStringLiteral("0")
                                   << QStringLiteral("0") << QStringLiteral("18810177230001234567");
    QTest::newRow("ИНН of zeros") << fio << QString() << QStringLiteral("000000000000") << QString() << QString() << fio
                                  << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("organisation without КПП")
        << QStringLiteral("ООО «Ромашка»") << QString() << QStringLiteral("7707083893") << QString() << QString()
        << QStringLiteral("ООО «Ромашка»") << QStringLiteral("7707083893") << QStringLiteral("0")
        << QStringLiteral("0");
}

void TestBankFields::payerFields()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(QString, uin);
    PayerFillText payer;
    payer.FIOplt = name;
    payer.kind = kind;
    payer.INN = inn;
    payer.KPP = kpp;
    payer.UIN = uin;
    QTEST(BankFields::payerName(payer), "field8");
    QTEST(BankFields::payerInn(payer), "field60");
    QTEST(BankFields::payerKpp(payer), "field102");
    QTEST(BankFields::uinCode(payer), "field22");
}

QTEST_GUILESS_MAIN(TestBankFields)
#include "tst_bankfields.moc"
