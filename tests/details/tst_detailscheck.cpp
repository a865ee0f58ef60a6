#include "details/DetailsCheck.h"

#include <QTest>

#include <array>
#include <utility>

// The checks of payment details, over real published details: the tax service's treasury
// details, Sberbank's and a few banks' accounts as printed in public samples.
class TestDetailsCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inn_data();
    void inn();
    void codes_data();
    void codes();
    void account_data();
    void account();
    void recipient_data();
    void recipient();
    void payer_data();
    void payer();
    void documentProblemsFollowTheOmitFlags();
    void payerWithoutInn_data();
    void payerWithoutInn();
};

namespace {

const QString wrongCheck = QStringLiteral("неверное контрольное число");
const QString innShape = QStringLiteral("нужно 10 или 12 цифр");

RecipientFillText taxService()
{
    RecipientFillText r;
    r.dest = QStringLiteral("Казначейство России (ФНС России)");
    r.destINN = QStringLiteral("7727406020");
    r.destKPP = QStringLiteral("770701001");
    r.bank_name = QStringLiteral("ОКЦ № 7 ГУ Банка России по ЦФО//УФК по Тульской области, г Тула");
    r.bik = QStringLiteral("017003983");
    r.numer = QStringLiteral("03100643000000018500");
    r.ks = QStringLiteral("40102810445370000059");
    r.kbk = QStringLiteral("18210803010011050110");
    r.OKATO = QStringLiteral("45382000");
    return r;
}

} // namespace

void TestDetailsCheck::inn_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("problem");
    QTest::newRow("tax service") << QStringLiteral("7727406020") << QString();
    QTest::newRow("Sberbank") << QStringLiteral("7707083893") << QString();
    QTest::newRow("VTB") << QStringLiteral("7702070139") << QString();
    QTest::newRow("twelve digits") << QStringLiteral("500100732259") << QString();
    QTest::newRow("tenth digit wrong") << QStringLiteral("7727406021") << wrongCheck;
    QTest::newRow("eleventh digit wrong") << QStringLiteral("500100732269") << wrongCheck;
    QTest::newRow("twelfth digit wrong") << QStringLiteral("500100732258") << wrongCheck;
    QTest::newRow("digits swapped") << QStringLiteral("7727460020") << wrongCheck;
    QTest::newRow("nine digits") << QStringLiteral("772740602") << innShape;
    QTest::newRow("eleven digits") << QStringLiteral("77274060200") << innShape;
    QTest::newRow("letter O for zero") << QStringLiteral("77274O6020") << innShape;
    QTest::newRow("blank inside") << QStringLiteral("7727 406020") << innShape;
    QTest::newRow("all zeros") << QStringLiteral("0000000000") << QStringLiteral("не может состоять из одних нулей");
}

void TestDetailsCheck::inn()
{
    QFETCH(QString, inn);
    QFETCH(QString, problem);
    QCOMPARE(DetailsCheck::innProblem(inn), problem);
}

void TestDetailsCheck::codes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("sound");
    QTest::newRow("КПП of the tax service") << QStringLiteral("kpp") << QStringLiteral("770701001") << true;
    QTest::newRow("КПП with letters") << QStringLiteral("kpp") << QStringLiteral("7707AB001") << true;
    QTest::newRow("КПП with lower-case letters") << QStringLiteral("kpp") << QStringLiteral("7707ab001") << false;
    QTest::newRow("КПП of 8") << QStringLiteral("kpp") << QStringLiteral("77070100") << false;
    QTest::newRow("КПП with a letter at the end") << QStringLiteral("kpp") << QStringLiteral("77070100A") << false;
    QTest::newRow("БИК") << QStringLiteral("bik") << QStringLiteral("044525225") << true;
    QTest::newRow("БИК of 8") << QStringLiteral("bik") << QStringLiteral("04452522") << false;
    QTest::newRow("БИК with a letter") << QStringLiteral("bik") << QStringLiteral("04452522O") << false;
    QTest::newRow("КБК of the general courts")
        << QStringLiteral("kbk") << QStringLiteral("18210803010011050110") << true;
    QTest::newRow("КБК of the arbitration courts")
        << QStringLiteral("kbk") << QStringLiteral("18210801000011050110") << true;
    QTest::newRow("КБК with blanks") << QStringLiteral("kbk") << QStringLiteral("182 1 08 03010 01 1050 110") << false;
    QTest::newRow("КБК of 19") << QStringLiteral("kbk") << QStringLiteral("1821080301001105011") << false;
    QTest::newRow("КБК all zeros") << QStringLiteral("kbk") << QStringLiteral("00000000000000000000") << false;
    QTest::newRow("ОКТМО of 8") << QStringLiteral("oktmo") << QStringLiteral("45382000") << true;
    QTest::newRow("ОКТМО of 11") << QStringLiteral("oktmo") << QStringLiteral("45382000001") << true;
    QTest::newRow("ОКТМО of 7") << QStringLiteral("oktmo") << QStringLiteral("4538200") << false;
    QTest::newRow("ОКТМО of 10") << QStringLiteral("oktmo") << QStringLiteral("4538200000") << false;
}

void TestDetailsCheck::codes()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(bool, sound);
    QString problem;
    if (kind == QLatin1String("kpp"))
        problem = DetailsCheck::kppProblem(value);
    else if (kind == QLatin1String("bik"))
        problem = DetailsCheck::bikProblem(value);
    else if (kind == QLatin1String("kbk"))
        problem = DetailsCheck::kbkProblem(value);
    else
        problem = DetailsCheck::oktmoProblem(value);
    QCOMPARE(problem.isEmpty(), sound);
}

void TestDetailsCheck::account_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("bik");
    QTest::addColumn<bool>("correspondent");
    QTest::addColumn<bool>("sound");
    // Accounts at credit institutions, keyed with the last three digits of the БИК.
    QTest::newRow("settlement account at Sberbank")
        << QStringLiteral("40702810138250123017") << QStringLiteral("044525225") << false << true;
    QTest::newRow("entrepreneur's account at Avangard")
        << QStringLiteral("40802810700020000317") << QStringLiteral("044525201") << false << true;
    QTest::newRow("one digit changed") << QStringLiteral("40702810138250123018") << QStringLiteral("044525225") << false
                                       << false;
    QTest::newRow("another bank's БИК") << QStringLiteral("40702810138250123017") << QStringLiteral("044525201")
                                        << false << false;
    // Correspondent accounts and the single treasury account sit in a Bank of Russia
    // division: "0" and digits 5-6 of the БИК.
    QTest::newRow("Sberbank's correspondent account")
        << QStringLiteral("30101810400000000225") << QStringLiteral("044525225") << true << true;
    QTest::newRow("Avangard's correspondent account")
        << QStringLiteral("30101810000000000201") << QStringLiteral("044525201") << true << true;
    QTest::newRow("correspondent account one digit off")
        << QStringLiteral("30101810400000000226") << QStringLiteral("044525225") << true << false;
    QTest::newRow("ЕКС of the Tula treasury office")
        << QStringLiteral("40102810445370000059") << QStringLiteral("017003983") << true << true;
    QTest::newRow("ЕКС of the Moscow treasury office")
        << QStringLiteral("40102810545370000003") << QStringLiteral("004525988") << true << true;
    QTest::newRow("ЕКС with another office's БИК")
        << QStringLiteral("40102810445370000059") << QStringLiteral("004525988") << true << false;
    QTest::newRow("ЕКС given as the account")
        << QStringLiteral("40102810445370000059") << QStringLiteral("017003983") << false << true;
    // The Bank of Russia's own worked examples of the key (procedure of 08.09.1997 No. 515).
    QTest::newRow("example: correspondent account in an RKC")
        << QStringLiteral("30101810800000000746") << QStringLiteral("049805000") << true << true;
    QTest::newRow("example: account at a credit institution")
        << QStringLiteral("40602810700000000025") << QStringLiteral("049805746") << false << true;
    QTest::newRow("example: account of a БИК ending in 000")
        << QStringLiteral("30101810800000000746") << QStringLiteral("049805000") << false << true;
    // Treasury accounts carry no key against the БИК.
    QTest::newRow("treasury account") << QStringLiteral("03100643000000018500") << QStringLiteral("017003983") << false
                                      << true;
    QTest::newRow("nineteen digits") << QStringLiteral("0310064300000001850") << QStringLiteral("017003983") << false
                                     << false;
    QTest::newRow("blank inside") << QStringLiteral("40702 810138250123017") << QStringLiteral("044525225") << false
                                  << false;
}

void TestDetailsCheck::account()
{
    QFETCH(QString, account);
    QFETCH(QString, bik);
    QFETCH(bool, correspondent);
    QFETCH(bool, sound);
    const QString problem = correspondent ? DetailsCheck::correspondentAccountProblem(account, bik)
                                          : DetailsCheck::accountProblem(account, bik);
    QVERIFY2(problem.isEmpty() == sound, qPrintable(problem));
}

void TestDetailsCheck::recipient_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("sound") << QString() << QString() << QStringList();
    QTest::newRow("blanks around values are no problem")
        << QStringLiteral("kbk") << QStringLiteral(" 18210803010011050110    ") << QStringList();
    QTest::newRow("no ОКТМО") << QStringLiteral("OKATO") << QString()
                              << QStringList{QStringLiteral(
                                     "ОКТМО не указан: это код места, где находится суд (он есть на сайте суда)")};
    QTest::newRow("a note in place of the ОКТМО")
        << QStringLiteral("OKATO") << QStringLiteral("по месту нахождения суда")
        << QStringList{QStringLiteral("ОКТМО не указан: это код места, где находится суд (он есть на сайте суда)")};
    QTest::newRow("short ОКТМО") << QStringLiteral("OKATO") << QStringLiteral("4538200")
                                 << QStringList{QStringLiteral("ОКТМО: нужно 8 или 11 цифр")};
    QTest::newRow("wrong ИНН") << QStringLiteral("destINN") << QStringLiteral("7727406021")
                               << QStringList{QStringLiteral("ИНН получателя: неверное контрольное число")};
    QTest::newRow("no name") << QStringLiteral("dest") << QStringLiteral("    ")
                             << QStringList{QStringLiteral("Наименование получателя не указано")};
    QTest::newRow("no КПП") << QStringLiteral("destKPP") << QString()
                            << QStringList{QStringLiteral("КПП получателя не указан")};
    QTest::newRow("no ЕКС") << QStringLiteral("ks") << QString()
                            << QStringList{QStringLiteral("Кор. счет банка получателя (ЕКС) не указан")};
    QTest::newRow("a bank's correspondent account for a treasury account")
        << QStringLiteral("ks") << QStringLiteral("30101810400000000225")
        << QStringList{
               QStringLiteral("Кор. счет банка получателя (ЕКС): не сходится контрольный ключ с БИК 017003983")};
    QTest::newRow("no КБК") << QStringLiteral("kbk") << QString() << QStringList{QStringLiteral("КБК не указан")};
    QTest::newRow("wrong БИК") << QStringLiteral("bik") << QStringLiteral("01700398")
                               << QStringList{QStringLiteral("БИК банка получателя: нужно 9 цифр")};
}

void TestDetailsCheck::recipient()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, messages);
    RecipientFillText r = taxService();
    if (field == QLatin1String("OKATO"))
        r.OKATO = value;
    else if (field == QLatin1String("destINN"))
        r.destINN = value;
    else if (field == QLatin1String("dest"))
        r.dest = value;
    else if (field == QLatin1String("destKPP"))
        r.destKPP = value;
    else if (field == QLatin1String("ks"))
        r.ks = value;
    else if (field == QLatin1String("kbk"))
        r.kbk = value;
    else if (field == QLatin1String("bik"))
        r.bik = value;
    const QList<DetailsCheck::Problem> problems = DetailsCheck::checkRecipient(r);
    QStringList got;
    for (const auto &p : problems) {
        got << p.message;
        QCOMPARE(p.field, field); // the row the window marks
    }
    QCOMPARE(got, messages);
}

void TestDetailsCheck::payer_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("bik");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("person without ИНН or КПП") << QString() << QString() << QString() << QString() << QStringList();
    QTest::newRow("person with КПП 0") << QStringLiteral("500100732259") << QStringLiteral("0") << QString()
                                       << QString() << QStringList();
    QTest::newRow("the initial blanks") << QStringLiteral("    ") << QStringLiteral("    ") << QStringLiteral("    ")
                                        << QStringLiteral("    ") << QStringList();
    QTest::newRow("organisation with its account")
        << QStringLiteral("7707083893") << QStringLiteral("773601001") << QStringLiteral("40702810138250123017")
        << QStringLiteral("044525225") << QStringList();
    QTest::newRow("organisation without КПП")
        << QStringLiteral("7707083893") << QStringLiteral("0") << QString() << QString()
        << QStringList{QStringLiteral("КПП плательщика не указан: у организации он обязателен")};
    QTest::newRow("wrong ИНН and account key")
        << QStringLiteral("771234567890") << QString() << QStringLiteral("40702810138250123018")
        << QStringLiteral("044525225")
        << QStringList{QStringLiteral("ИНН плательщика: неверное контрольное число"),
               QStringLiteral("Счет плательщика: не сходится контрольный ключ с БИК 044525225")};
}

// The payer's correspondent account and УИН, checked when given.
void TestDetailsCheck::payerWithoutInn_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("uin");
    QTest::addColumn<QString>("ks");
    QTest::addColumn<QString>("account"); // the recipient's
    QTest::addColumn<QStringList>("messages");
    const QString treasury = QStringLiteral("03100643000000018500");
    const QString flagged = QStringLiteral("У плательщика нет ИНН: для платежа в бюджет нужен УИН начисления (поле 22 "
                                           "поручения, индекс документа квитанции), иначе банк платеж не примет");
    QTest::newRow("no ИНН, no УИН, to the budget")
        << QString() << QString() << QString() << treasury << QStringList{flagged};
    QTest::newRow("ИНН 0, УИН 0") << QStringLiteral("0") << QStringLiteral("0") << QString() << treasury
                                  << QStringList{flagged};
    QTest::newRow("the initial blanks") << QStringLiteral("    ") << QStringLiteral("    ") << QStringLiteral("    ")
                                        << treasury << QStringList{flagged};
    QTest::newRow("no ИНН, a УИН") << QString() << QStringLiteral("18810177230001234567") << QString() << treasury
                                   << QStringList();
    QTest::newRow("no ИНН, a УИН of 25") << QString() << QStringLiteral("0355431010123123456789012") << QString()
                                         << treasury << QStringList();
    QTest::newRow("an ИНН") << QStringLiteral("500100732259") << QString() << QString() << treasury << QStringList();
    QTest::newRow("no ИНН, not to the budget")
        << QString() << QString() << QString() << QStringLiteral("40702810138250123017") << QStringList();
    QTest::newRow("a УИН of 19") << QString() << QStringLiteral("1881017723000123456") << QString() << treasury
                                 << QStringList{QStringLiteral("УИН: нужно 20 или 25 цифр")};
    QTest::newRow("a correspondent account") << QStringLiteral("500100732259") << QString()
                                             << QStringLiteral("30101810400000000225") << treasury << QStringList();
    QTest::newRow("a correspondent account with a wrong key")
        << QStringLiteral("500100732259") << QString() << QStringLiteral("30101810400000000226") << treasury
        << QStringList{QStringLiteral("Корр. счет банка плательщика: не сходится контрольный ключ с БИК 044525225")};
}

void TestDetailsCheck::payerWithoutInn()
{
    QFETCH(QString, inn);
    QFETCH(QString, uin);
    QFETCH(QString, ks);
    QFETCH(QString, account);
    QFETCH(QStringList, messages);
    FillInput input;
    input.recipient = taxService();
    input.recipient.numer = account;
    input.payer.FIOplt = QStringLiteral("Иванов Иван Иванович");
    input.payer.INN = inn;
    input.payer.UIN = uin;
    input.payer.ks = ks;
    input.payer.bik = QStringLiteral("044525225");
    QStringList got;
    for (const auto &problem :
        DetailsCheck::checkPayer(input.payer) + DetailsCheck::checkPayerIdentified(input.payer, input.recipient))
        got << problem.message;
    QCOMPARE(got, messages);
    // The question before printing carries it as well.
    const QStringList document = DetailsCheck::documentProblems(input);
    for (const QString &message : messages)
        QVERIFY(document.contains(message));
}

void TestDetailsCheck::payer()
{
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(QString, account);
    QFETCH(QString, bik);
    QFETCH(QStringList, messages);
    PayerFillText p;
    p.FIOplt = QStringLiteral("Иванов Иван Иванович");
    p.INN = inn;
    p.KPP = kpp;
    p.numer = account;
    p.bik = bik;
    QStringList got;
    for (const auto &problem : DetailsCheck::checkPayer(p))
        got << problem.message;
    QCOMPARE(got, messages);
}

void TestDetailsCheck::documentProblemsFollowTheOmitFlags()
{
    FillInput input;
    input.recipient = taxService();
    input.recipient.OKATO.clear();
    input.payer.INN = QStringLiteral("500100732258");
    QCOMPARE(DetailsCheck::documentProblems(input).size(), 2);
    input.omitRecipient = true;
    QCOMPARE(DetailsCheck::documentProblems(input),
        QStringList{QStringLiteral("ИНН плательщика: неверное контрольное число")});
    input.omitPayer = true;
    QVERIFY(DetailsCheck::documentProblems(input).isEmpty());

    // The order's date, as typed in the main window: a whole date or none.
    const QString wrongDate = QStringLiteral("Дата поручения «%1» — не дата вида ДД.ММ.ГГГГ");
    const std::array<std::pair<const char *, bool>, 5> dates{{
        {"04.01.2027", true}, {"", true}, {"31", false}, {"31.02.2027", false}, {"4.1.27", false}}};
    for (const auto &[typed, fine] : dates) {
        input.orderDate = QString::fromUtf8(typed);
        input.documentKind = PaymentOrderKind;
        QCOMPARE(DetailsCheck::documentProblems(input),
            fine ? QStringList() : QStringList{wrongDate.arg(input.orderDate)});
        // The receipt has no date of an order.
        input.documentKind = ReceiptKind;
        QVERIFY(DetailsCheck::documentProblems(input).isEmpty());
    }

    const QString question = DetailsCheck::printQuestion({QStringLiteral("ОКТМО не указан")});
    QVERIFY(question.contains(QStringLiteral("\n– ОКТМО не указан\n")));
    QVERIFY(question.endsWith(QStringLiteral("продолжить?")));
}

QTEST_GUILESS_MAIN(TestDetailsCheck)
#include "tst_detailscheck.moc"
