#include "details/DetailsFiles.h"
#include "details/DetailsSession.h"
#include "platform/IniProfile.h"
#include "platform/TextEncoding.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString fixture(const char *name)
{
    return QStringLiteral(VELDORA_FIXTURES "/details/") + QLatin1String(name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray cp1251(const QString &text)
{
    return encodeWindows1251(text); // checked against the system converter by tst_platform
}

DetailsValue t(const char *utf8)
{
    return DetailsValue::text(QString::fromUtf8(utf8));
}

DetailsValue d(int year, int month, int day)
{
    return DetailsValue::date(QDate(year, month, day));
}

// What a recipient file without any of our keys reads as.
RecipientDetails recipientDefaults()
{
    RecipientDetails r;
    for (const auto &field : RecipientDetails::fields())
        field.of(r) = field.missingKey;
    return r;
}

PayerDetails payerDefaults()
{
    PayerDetails p;
    for (const auto &field : PayerDetails::fields())
        field.of(p) = field.missingKey;
    return p;
}
} // namespace

// Reading and writing the recipient (".gsp") and payer (".req") details files.
class TestDetailsFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void readRecipient_data();
    void readRecipient();
    void readPayerSetsCaption();
    void missingFileChangesNothing();
    void recipientFileReadAsPayer();
    void newFilesHoldEveryKeyInOrder();
    void roundTrip();
    void updateKeepsForeignKeysAndPlaces();
    void lineBreaksCannotInjectKeys();
    void datesReadBackUnderAnyLocale_data();
    void datesReadBackUnderAnyLocale();
    void datesWrittenElsewhere_data();
    void datesWrittenElsewhere();
    void readOnlyFileFailsAndKeepsIt();
    void unreadableFileNamedAndChangesNothing_data();
    void unreadableFileNamedAndChangesNothing();

private:
    QString tempPath(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<DetailsSession> m_session;
    std::unique_ptr<DetailsFiles> m_files;
    QStringList m_captions;
};

void TestDetailsFiles::initTestCase()
{
    TestEnvironment::enterTestMode();
}

void TestDetailsFiles::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_session = std::make_unique<DetailsSession>();
    m_captions.clear();
    m_files =
        std::make_unique<DetailsFiles>(*m_session, [this](const QString &caption) { m_captions.append(caption); });
}

void TestDetailsFiles::cleanup()
{
    m_files.reset();
    m_session.reset();
    m_dir.reset();
    m_env.reset();
}

void TestDetailsFiles::readRecipient_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<RecipientDetails>("expected");

    RecipientDetails full;
    full.name_court = t("Арбитражный суд города Москвы");
    full.instant = t("Первая");                          // the trailing blank is trimmed
    full.purpose = t("Госпошлина по делу № А40-1/2026"); // quotes dropped
    full.numer = t("40102810545370000003");
    full.ks = t("03100643000000017300"); // blanks trimmed
    full.bik = t("004525988");
    full.bank_name = t("ГУ Банка России по ЦФО"); // single quotes dropped
    full.dest = t("УФК по г. Москве (ИФНС России № 7)");
    full.destINN = t("7707329152");
    full.type = t("Арбитраж");
    full.kbk = t("18210801000011000110");
    full.destKPP = t("770701001");
    full.OKATO = t("45382000");
    full.date_actual = d(2026, 12, 14);
    full.autor = t("Иванова А. П.");
    QTest::newRow("windows-1251, every key") << fixture("recipient-1251.gsp") << full;

    RecipientDetails partial = recipientDefaults();
    partial.name_court = t("Мировой судья участка № 5");
    partial.bik = t("044525000");
    QTest::newRow("some keys, other letter case") << fixture("recipient-partial.gsp") << partial;

    QTest::newRow("keys in another section") << fixture("other-section.gsp") << recipientDefaults();
    QTest::newRow("a payer file") << fixture("payer-utf16.req") << [] {
        RecipientDetails r = recipientDefaults();
        r.name_court = t("ООО «Ромашка» 😀");
        r.numer = t("40817810000000000001");
        r.bik = t("044525225");
        r.bank_name = t("ПАО Сбербанк");
        r.date_actual = d(2025, 2, 1);
        r.autor = t("");
        return r;
    }();
}

void TestDetailsFiles::readRecipient()
{
    QFETCH(QString, path);
    QFETCH(RecipientDetails, expected);
    QVERIFY(m_files->RDATEiniGSP(path));
    for (const auto &field : RecipientDetails::fields())
        QVERIFY2(field.of(m_session->recipient) == field.of(expected), qPrintable(field.name));
    // Only the payer reader names the file in the caption.
    QCOMPARE(m_captions, QStringList());
}

void TestDetailsFiles::readPayerSetsCaption()
{
    QVERIFY(m_files->RDATEiniPLT(fixture("payer-utf16.req")));
    PayerDetails expected;
    expected.name_court = t("ООО «Ромашка» 😀");
    expected.FIOplt = t("Петров Пётр Петрович");
    expected.numer = t("40817810000000000001");
    expected.bik = t("044525225");
    expected.bank_name = t("ПАО Сбербанк");
    expected.INN = t("772800000000");
    expected.Adres = t("г. Москва, ул. Тверская, д. 1");
    expected.KPP = t(""); // an empty value is not a missing key
    expected.date_actual = d(2025, 2, 1);
    expected.autor = t(""); // four blanks read back empty
    // A file written before the correspondent account, the УИН and the kind: all empty.
    expected.ks = t("");
    expected.UIN = t("");
    expected.kind = t("");
    QCOMPARE(m_session->payer, expected);
    QCOMPARE(m_captions, QStringList{QStringLiteral("Велдора - payer-utf16.req")});

    // A recipient read afterwards leaves the caption alone; an empty file is a file.
    const QString empty = tempPath(QStringLiteral("empty.gsp"));
    QFile file(empty);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(m_files->RDATEiniGSP(empty));
    QCOMPARE(m_session->recipient, recipientDefaults());
    QCOMPARE(m_captions.size(), 1);
}

void TestDetailsFiles::missingFileChangesNothing()
{
    m_session->recipient.name_court = t("был");
    QVERIFY(!m_files->RDATEiniGSP(tempPath(QStringLiteral("absent.gsp"))));
    QVERIFY(!m_files->RDATEiniPLT(tempPath(QStringLiteral("absent.req"))));
    QVERIFY(!m_files->RDATEiniPLT(QString()));
    QCOMPARE(m_session->recipient.name_court, t("был"));
    QCOMPARE(m_session->payer, PayerDetails::initial());
    QCOMPARE(m_captions, QStringList());
}

void TestDetailsFiles::recipientFileReadAsPayer()
{
    QVERIFY(m_files->RDATEiniPLT(fixture("recipient-1251.gsp")));
    PayerDetails expected = payerDefaults();
    expected.name_court = t("Арбитражный суд города Москвы");
    expected.numer = t("40102810545370000003");
    expected.bik = t("004525988");
    expected.bank_name = t("ГУ Банка России по ЦФО");
    expected.date_actual = d(2026, 12, 14);
    expected.autor = t("Иванова А. П.");
    // The recipient's correspondent account shares the key with the payer's.
    expected.ks = t("03100643000000017300");
    QCOMPARE(m_session->payer, expected);
}

void TestDetailsFiles::newFilesHoldEveryKeyInOrder()
{
    const QString gsp = tempPath(QStringLiteral("new.gsp"));
    QVERIFY(m_files->WDATEiniGSP(gsp));
    QCOMPARE(readAll(gsp),
        QByteArray("[data]\r\nver=1\r\nname_court=    \r\ninstant=    \r\npurpose=    \r\n"
                   "numer=    \r\nks=    \r\nbik=    \r\nbank_name=    \r\ndest=    \r\n"
                   "destINN=    \r\ntype=    \r\nkbk=    \r\ndestKPP=    \r\nOKATO=    \r\n"
                   "date_actual=30.12.1899\r\nautor=    \r\n"));

    // The payer's name holds no value at start: an empty value. So does a cleared date.
    m_session->payer.date_actual = DetailsValue::noValue();
    m_session->payer.FIOplt = t("Сидоров С. С.");
    const QString req = tempPath(QStringLiteral("new.req"));
    QVERIFY(m_files->WDATEiniPLT(req));
    QCOMPARE(readAll(req),
        cp1251(QStringLiteral("[data]\r\nver=1\r\nname_court=\r\nFIOplt=Сидоров С. С.\r\n"
                              "numer=    \r\nbik=    \r\nbank_name=    \r\nINN=    \r\n"
                              "Adres=    \r\nKPP=    \r\ndate_actual=\r\nautor=    \r\n"
                              "ks=    \r\nUIN=    \r\nkind=    \r\n")));
    QVERIFY(m_files->RDATEiniPLT(req));
    QCOMPARE(m_session->payer.date_actual, DetailsValue::date(0.0));
    QCOMPARE(m_session->payer.name_court, t(""));
}

void TestDetailsFiles::roundTrip()
{
    QVERIFY(m_files->RDATEiniGSP(fixture("recipient-1251.gsp")));
    const RecipientDetails recipient = m_session->recipient;
    const QString gsp = tempPath(QStringLiteral("copy.gsp"));
    QVERIFY(m_files->WDATEiniGSP(gsp));
    m_session->recipient = RecipientDetails();
    QVERIFY(m_files->RDATEiniGSP(gsp));
    QCOMPARE(m_session->recipient, recipient);

    // The fraction of a day is not written; the date is.
    m_session->payer = PayerDetails::cleared(QDate(2026, 3, 1));
    m_session->payer.date_actual = DetailsValue::date(46082.75);
    m_session->payer.Adres = t("  с блоками по краям  ");
    const QString req = tempPath(QStringLiteral("copy.req"));
    QVERIFY(m_files->WDATEiniPLT(req));
    QVERIFY(m_files->RDATEiniPLT(req));
    QCOMPARE(m_session->payer.date_actual, DetailsValue::date(46082.0));
    QCOMPARE(m_session->payer.Adres, t("с блоками по краям"));
}

void TestDetailsFiles::updateKeepsForeignKeysAndPlaces()
{
    const QString path = tempPath(QStringLiteral("foreign.gsp"));
    QVERIFY(QFile::copy(fixture("foreign.gsp"), path));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    m_session->recipient = RecipientDetails::cleared(QDate(2026, 12, 14));
    m_session->recipient.name_court = t("новое имя");
    QVERIFY(m_files->WDATEiniGSP(path));
    QCOMPARE(readAll(path),
        cp1251(QStringLiteral("; written by hand\r\n[data]\r\nver=1\r\nnote=keep me\r\n"
                              "NAME_COURT=новое имя\r\nautor=\r\n"
                              "instant=\r\npurpose=\r\nnumer=\r\nks=\r\nbik=\r\nbank_name=\r\n"
                              "dest=\r\ndestINN=\r\ntype=\r\nkbk=\r\ndestKPP=\r\nOKATO=\r\n"
                              "date_actual=14.12.2026\r\n\r\n[extra]\r\nnumer=999\r\n")));
}

void TestDetailsFiles::lineBreaksCannotInjectKeys()
{
    m_session->recipient = RecipientDetails::cleared(QDate(2026, 1, 1));
    m_session->recipient.name_court = t("Суд\r\nbik=666\n[data]\rkbk=1");
    m_session->recipient.bik = t("044525000");
    const QString path = tempPath(QStringLiteral("breaks.gsp"));
    QVERIFY(m_files->WDATEiniGSP(path));
    m_session->recipient = RecipientDetails();
    QVERIFY(m_files->RDATEiniGSP(path));
    QCOMPARE(m_session->recipient.name_court, t("Суд bik=666 [data] kbk=1"));
    QCOMPARE(m_session->recipient.bik, t("044525000"));
    QCOMPARE(m_session->recipient.kbk, t(""));
}

// A file carried over from a machine with other regional settings: what the user's own form
// does not read is tried as the Russian form and as ISO; anything else still gives DayZero.
void TestDetailsFiles::datesWrittenElsewhere_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QDate>("expected");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    QTest::newRow("Russian file, US reader") << us << QByteArray("14.12.2026") << QDate(2026, 12, 14);
    QTest::newRow("Russian form wins over a swapped month") << us << QByteArray("03.04.2026") << QDate(2026, 4, 3);
    QTest::newRow("US reader keeps its own form first") << us << QByteArray("4/3/2026") << QDate(2026, 4, 3);
    QTest::newRow("one-digit day and month") << gb << QByteArray("1.2.2026") << QDate(2026, 2, 1);
    QTest::newRow("ISO, Russian reader") << ru << QByteArray("2026-12-14") << QDate(2026, 12, 14);
    QTest::newRow("ISO, British reader") << gb << QByteArray("2026-02-01") << QDate(2026, 2, 1);
    QTest::newRow("US file, Russian reader: no guess") << ru << QByteArray("12/14/2026") << QDate();
    QTest::newRow("no such day in the Russian form") << us << QByteArray("30.02.2026") << QDate();
    QTest::newRow("no such day in ISO") << ru << QByteArray("2026-02-30") << QDate();
}

void TestDetailsFiles::datesWrittenElsewhere()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, written);
    QFETCH(QDate, expected);
    QLocale::setDefault(locale);

    const QString path = tempPath(QStringLiteral("elsewhere.gsp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[data]\r\ndate_actual=" + written + "\r\n");
    file.close();
    QVERIFY(m_files->RDATEiniGSP(path));
    QCOMPARE(
        m_session->recipient.date_actual, expected.isValid() ? DetailsValue::date(expected) : DetailsValue::date(0.0));
}

void TestDetailsFiles::datesReadBackUnderAnyLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("twoDigitYear");
    QTest::addColumn<QDate>("twoDigitDate");

    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << QByteArray("14.12.2026")
                           << QByteArray("03.04.29") << QDate(2029, 4, 3);
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QByteArray("12/14/2026")
                           << QByteArray("4/3/30") << QDate(1930, 4, 3);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QByteArray("14.12.2026")
                           << QByteArray("03.04.00") << QDate(2000, 4, 3);
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << QByteArray("14/12/2026")
                           << QByteArray("03/04/99") << QDate(1999, 4, 3);
}

void TestDetailsFiles::datesReadBackUnderAnyLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, twoDigitYear);
    QFETCH(QDate, twoDigitDate);
    QLocale::setDefault(locale);

    m_session->recipient.date_actual = d(2026, 12, 14);
    const QString path = tempPath(QStringLiteral("date.gsp"));
    QVERIFY(m_files->WDATEiniGSP(path));
    QVERIFY(readAll(path).contains("\r\ndate_actual=" + written + "\r\n"));
    m_session->recipient = RecipientDetails();
    QVERIFY(m_files->RDATEiniGSP(path));
    QCOMPARE(m_session->recipient.date_actual, d(2026, 12, 14));

    const QString shortYear = tempPath(QStringLiteral("short.gsp"));
    QFile file(shortYear);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[data]\r\ndate_actual=" + twoDigitYear + "\r\n");
    file.close();
    QVERIFY(m_files->RDATEiniGSP(shortYear));
    QCOMPARE(m_session->recipient.date_actual.toDate(), twoDigitDate);

    // Unreadable dates give DayZero.
    for (const char *bad : {"32.13.2026", "завтра", "2026-12-14x", ""}) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[data]\r\ndate_actual=") + bad + "\r\n");
        file.close();
        QVERIFY(m_files->RDATEiniGSP(shortYear));
        QVERIFY2(m_session->recipient.date_actual == DetailsValue::date(0.0), bad);
    }
}

void TestDetailsFiles::readOnlyFileFailsAndKeepsIt()
{
    const QString path = tempPath(QStringLiteral("ro.req"));
    QVERIFY(QFile::copy(fixture("payer-utf16.req"), path));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = readAll(path);
    QVERIFY_THROWS_EXCEPTION(VeldoraError, m_files->WDATEiniPLT(path));
    try {
        m_files->WDATEiniPLT(path);
    } catch (const VeldoraError &error) {
        QCOMPARE(error.message(),
            QStringLiteral("Не удалось сохранить файл «%1»: файл только для чтения")
                .arg(QDir::toNativeSeparators(path)));
    }
    QCOMPARE(readAll(path), before);
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void TestDetailsFiles::unreadableFileNamedAndChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder") << "folder"
                              << "это папка, а не файл";
    QTest::newRow("over the limit") << "oversize"
                                    << "файл больше 16 МБ, это не файл реквизитов";
    QTest::newRow("no permission") << "noread"
                                   << "Permission denied";
}

void TestDetailsFiles::unreadableFileNamedAndChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path = tempPath(QStringLiteral("court.gsp"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(QFile::copy(fixture("foreign.gsp"), path));
        QFile file(path);
        if (kind == QLatin1String("oversize")) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(IniProfile::MaxFileSize + 1));
        } else {
            QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission");
        }
    }
    m_session->recipient.name_court = t("был");
    m_session->payer.name_court = t("плательщик");
    for (const bool payer : {false, true}) {
        try {
            payer ? m_files->RDATEiniPLT(path) : m_files->RDATEiniGSP(path);
            QFAIL("an unreadable file was read");
        } catch (const VeldoraError &error) {
            QCOMPARE(error.message(),
                QStringLiteral("Не удалось прочитать файл «%1»: ").arg(QDir::toNativeSeparators(path)) + reason);
        }
    }
    QCOMPARE(m_session->recipient.name_court, t("был"));
    QCOMPARE(m_session->payer.name_court, t("плательщик"));
    QCOMPARE(m_captions, QStringList());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QTEST_GUILESS_MAIN(TestDetailsFiles)
#include "tst_detailsfiles.moc"
