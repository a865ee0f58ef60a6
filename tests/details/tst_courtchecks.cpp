#include "details/DetailsCheck.h"
#include "platform/Clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The checks of a recipient against the courts and the treasury values the program knows.
class TestCourtChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void problems_data();
    void problems();
    void todayTellsAFieldOnce();
};

namespace {

// The Tula arbitration court's details for a payment in 2026.
RecipientFillText tulaArbitration()
{
    RecipientFillText r;
    r.name_court = u"Арбитражный суд Тульской области"_s;
    r.dest = u"Казначейство России (ФНС России)"_s;
    r.destINN = u"7727406020"_s;
    r.destKPP = u"770701001"_s;
    r.bank_name = u"ОКЦ № 7 ГУ Банка России по ЦФО//УФК по Тульской области, г Тула"_s;
    r.bik = u"017003983"_s;
    r.numer = u"03100643000000018500"_s;
    r.ks = u"40102810445370000059"_s;
    r.kbk = u"18210801000011050110"_s;
    r.OKATO = u"70701000"_s;
    return r;
}

} // namespace

void TestCourtChecks::problems_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("problemField");
    QTest::addColumn<QString>("problem");

    const QDate in2026(2026, 3, 10);
    const QDate late2026(2026, 10, 1);
    QTest::newRow("sound") << QString() << QString() << in2026 << QString() << QString();
    QTest::newRow("arbitration court, general КБК") << u"kbk"_s << u"18210803010011050110"_s << in2026 << u"kbk"_s
                                                    << u"для судов общей юрисдикции, а «Арбитражный суд Тульской "
                                                       "области» — арбитражный суд: нужен КБК 18210801000011050110"_s;
    QTest::newRow("general court, arbitration КБК")
        << u"name_court"_s << u"Тульский областной суд"_s << in2026 << u"kbk"_s
        << u"КБК 18210801000011050110 — для арбитражных судов, а «Тульский областной суд» — суд общей юрисдикции: "
           "нужен КБК 18210803010011050110"_s;
    QTest::newRow("district court, arbitration КБК")
        << u"name_court"_s << u"Центральный районный суд г. Тулы"_s << in2026 << u"kbk"_s << u"для арбитражных судов"_s;
    // Its КБК is left alone (it hears both kinds of case); Tula's ОКТМО is not Moscow's.
    QTest::newRow("Supreme Court") << u"name_court"_s << u"Верховный Суд Российской Федерации"_s << in2026 << u"OKATO"_s
                                   << u"«Город Москва» ОКТМО начинается с 45"_s;
    QTest::newRow("ОКТМО of another subject") << u"OKATO"_s << u"45382000"_s << in2026 << u"OKATO"_s
                                              << u"ОКТМО 45382000 не из субъекта суда: у места в субъекте «Тульская "
                                                 "область» ОКТМО начинается с 70"_s;
    QTest::newRow("a court the table lacks: no subject check")
        << u"name_court"_s << u"Арбитражный суд где-то"_s << in2026 << QString() << QString();
    QTest::newRow("old КПП after the change") << u"destKPP"_s << u"770801001"_s << QDate(2025, 12, 5) << u"destKPP"_s
                                              << u"КПП получателя: «770801001» сменилось 05.12.2025, с этого дня — "
                                                 "«770701001»"_s;
    QTest::newRow("old КПП on its last day")
        << u"destKPP"_s << u"770801001"_s << QDate(2025, 12, 4) << QString() << QString();
    QTest::newRow("old bank name after the change")
        << u"bank_name"_s << u"ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула"_s << QDate(2025, 10, 27)
        << u"bank_name"_s << u"сменилось 27.10.2025, с этого дня — «ОКЦ № 7 ГУ Банка России по ЦФО"_s;
    QTest::newRow("new bank name before it") << u"bank_name"_s
                                             << u"ОКЦ № 7 ГУ Банка России по ЦФО//УФК по Тульской "
                                                "области, г Тула"_s
                                             << QDate(2025, 10, 20) << QString() << QString();
    QTest::newRow("11 digits from 21.09.2026") << u"OKATO"_s << u"70701000001"_s << late2026 << u"OKATO"_s
                                               << u"ОКТМО 70701000001 из 11 цифр: с 21.09.2026 банк принимает только 8 "
                                                  "цифр (70701000)"_s;
    QTest::newRow("11 digits before") << u"OKATO"_s << u"70701000001"_s << QDate(2026, 9, 20) << QString() << QString();
}

void TestCourtChecks::problems()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QDate, day);
    QFETCH(QString, problemField);
    QFETCH(QString, problem);
    RecipientFillText recipient = tulaArbitration();
    if (field == u"kbk"_s)
        recipient.kbk = value;
    else if (field == u"name_court"_s)
        recipient.name_court = value;
    else if (field == u"OKATO"_s)
        recipient.OKATO = value;
    else if (field == u"destKPP"_s)
        recipient.destKPP = value;
    else if (field == u"bank_name"_s)
        recipient.bank_name = value;

    const QList<DetailsCheck::Problem> found = DetailsCheck::checkAgainstCourts(recipient, day);
    if (problem.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.isEmpty() ? QString() : found.first().message));
        return;
    }
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().field, problemField);
    QVERIFY2(found.first().message.contains(problem), qPrintable(found.first().message));
}

void TestCourtChecks::todayTellsAFieldOnce()
{
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 10, 1), QTime(9, 0))));
    RecipientFillText recipient = tulaArbitration();
    recipient.destKPP = u"770801001"_s;
    recipient.kbk = u"18210803010011050110"_s;
    QList<DetailsCheck::Problem> found = DetailsCheck::checkRecipientToday(recipient);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).field, u"kbk"_s);
    QCOMPARE(found.at(1).field, u"destKPP"_s);

    // An ОКТМО the ordinary checks already refuse (9 digits) is not told of again for its
    // subject.
    recipient = tulaArbitration();
    recipient.OKATO = u"453820000"_s;
    QCOMPARE(DetailsCheck::checkAgainstCourts(recipient, QDate(2026, 10, 1)).size(), 1);
    found = DetailsCheck::checkRecipientToday(recipient);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().field, u"OKATO"_s);
    Clock::install(nullptr);
}

QTEST_GUILESS_MAIN(TestCourtChecks)
#include "tst_courtchecks.moc"
