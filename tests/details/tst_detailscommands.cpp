#include "details/DetailsCommands.h"
#include "details/DetailsFiles.h"
#include "details/DetailsSession.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString fixture(const char *name)
{
    return QStringLiteral(VELDORA_FIXTURES "/details/") + QLatin1String(name);
}

DetailsValue t(const QString &text)
{
    return DetailsValue::text(text);
}
} // namespace

// The open, save and clear commands of the payment details, driven through scripted
// dialogs.
class TestDetailsCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void freshSession();
    void clearCommands();
    void openPicksReaderByFilter_data();
    void openPicksReaderByFilter();
    void openCancelledStillRefills();
    void saveProposal_data();
    void saveProposal();
    void saveExtensionRule_data();
    void saveExtensionRule();
    void saveCancelledDoesNothing();
    void failedSaveKeepsCurFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DetailsSession> m_session;
    std::unique_ptr<DetailsFiles> m_files;
    std::unique_ptr<DetailsCommands> m_commands;
    ScriptedPrompts *m_prompts = nullptr;
    QStringList m_recent;
    QStringList m_captions;
    int m_refills = 0;
};

void TestDetailsCommands::initTestCase()
{
    TestEnvironment::enterTestMode();
}

void TestDetailsCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(15, 30))));
    m_session = std::make_unique<DetailsSession>();
    m_files = std::make_unique<DetailsFiles>(*m_session, [this](const QString &c) { m_captions.append(c); });
    m_recent.clear();
    m_captions.clear();
    m_refills = 0;
    m_commands = std::make_unique<DetailsCommands>(*m_session, *m_files,
        DetailsCommands::Callbacks{[this](const QString &path) { m_recent.append(path); }, [this] { ++m_refills; }});
}

void TestDetailsCommands::cleanup()
{
    m_commands.reset();
    m_files.reset();
    m_session.reset();
    Prompts::install(nullptr);
    Clock::install(nullptr);
    m_dir.reset();
}

void TestDetailsCommands::freshSession()
{
    const QString blanks = QStringLiteral("    ");
    for (const auto &field : RecipientDetails::fields())
        QCOMPARE(field.of(m_session->recipient), field.isDate ? DetailsValue::date(0.0) : t(blanks));
    for (const auto &field : PayerDetails::fields()) {
        const DetailsValue expected = field.isDate      ? DetailsValue::date(0.0)
            : field.name == QLatin1String("name_court") ? DetailsValue::noValue()
                                                        : t(blanks);
        QCOMPARE(field.of(m_session->payer), expected);
    }
    QCOMPARE(m_session->CurFileGSP, QString());
    QCOMPARE(m_session->CurFilePLT, QString());
    QCOMPARE(m_session->DetailsMode, DetailsSession::RecipientMode);
    QCOMPARE(RecipientDetails::fields().size(), 15);
    QCOMPARE(PayerDetails::fields().size(), 13);
}

void TestDetailsCommands::clearCommands()
{
    m_session->recipient = RecipientDetails(); // no value throughout
    m_commands->dxBarButton24Click();
    QCOMPARE(m_refills, 1);
    for (const auto &field : RecipientDetails::fields())
        QCOMPARE(field.of(m_session->recipient), field.isDate ? DetailsValue::date(QDate(2026, 12, 14)) : t(QString()));
    QCOMPARE(m_session->payer, PayerDetails::initial());

    // The payer's name turns from no value into the empty text.
    m_commands->dxBarButton25Click();
    QCOMPARE(m_refills, 2);
    QCOMPARE(m_session->payer.name_court, t(QString()));
    QCOMPARE(m_session->payer.FIOplt, t(QString()));
    QCOMPARE(m_session->payer.date_actual.toDate(), QDate(2026, 12, 14));
}

void TestDetailsCommands::openPicksReaderByFilter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("chosenFilter");
    QTest::addColumn<bool>("readsRecipient");

    const int open = int(DetailsCommands::OpenFrom::Open);
    const int recipient = int(DetailsCommands::OpenFrom::Recipient);
    const int payer = int(DetailsCommands::OpenFrom::Payer);
    const QString gsp = fixture("recipient-1251.gsp");
    const QString req = fixture("payer-utf16.req");
    QTest::newRow("all details, .gsp") << open << 2 << gsp << 2 << true;
    QTest::newRow("all details, .req") << open << 2 << req << 2 << false;
    QTest::newRow("all details, .GSP") << open << 2 << fixture("RECIPIENT-CAPS.GSP") << 2 << true;
    QTest::newRow("recipient filter") << recipient << 0 << gsp << 0 << true;
    QTest::newRow("payer filter") << payer << 1 << req << 1 << false;
    QTest::newRow("switched to payer for a .gsp") << open << 2 << gsp << 1 << false;
    QTest::newRow("switched to recipient") << payer << 1 << req << 0 << true;
}

void TestDetailsCommands::openPicksReaderByFilter()
{
    QFETCH(int, from);
    QFETCH(int, preselected);
    QFETCH(QString, file);
    QFETCH(int, chosenFilter);
    QFETCH(bool, readsRecipient);

    m_prompts->queueFile({true, file, chosenFilter});
    m_commands->dxBarButton1Click(static_cast<DetailsCommands::OpenFrom>(from));

    QCOMPARE(m_prompts->asked().size(), 1);
    const Prompts::FileRequest request = m_prompts->asked().constFirst().file;
    QCOMPARE(request.title, QString());
    QCOMPARE(request.filters,
        (QStringList{QStringLiteral("Реквизит для оплаты (*.gsp)"), QStringLiteral("Реквизит платильщика (*.req)"),
            QStringLiteral("Все реквизиты (*.req;*.gsp)")}));
    QCOMPARE(request.filterIndex, preselected);
    QCOMPARE(request.proposedName, QString());

    QCOMPARE(m_recent, QStringList{file});
    QCOMPARE(m_refills, 1);
    QCOMPARE(m_session->recipient != RecipientDetails::initial(), readsRecipient);
    QCOMPARE(m_session->payer != PayerDetails::initial(), !readsRecipient);
    QCOMPARE(m_captions.size(), readsRecipient ? 0 : 1);
    // Opening proposes nothing for the next save.
    QCOMPARE(m_session->CurFileGSP, QString());
    QCOMPARE(m_session->CurFilePLT, QString());
}

void TestDetailsCommands::openCancelledStillRefills()
{
    m_commands->dxBarButton1Click();
    QCOMPARE(m_refills, 1);
    QCOMPARE(m_recent, QStringList());

    // A name with no file behind it still joins the list; nothing is read.
    const QString absent = m_dir->filePath(QStringLiteral("absent.GSP"));
    m_prompts->queueFile({true, absent, 2});
    m_commands->dxBarButton1Click();
    QCOMPARE(m_refills, 2);
    QCOMPARE(m_recent, QStringList{absent});
    QCOMPARE(m_session->payer, PayerDetails::initial());
    QCOMPARE(m_captions, QStringList());
}

void TestDetailsCommands::saveProposal_data()
{
    QTest::addColumn<bool>("payer");
    QTest::addColumn<QString>("curFile");
    QTest::addColumn<DetailsValue>("name");
    QTest::addColumn<QString>("proposal");

    const QString last = QStringLiteral("/home/u/last.gsp");
    QTest::newRow("recipient: last file") << false << last << t(QStringLiteral("Суд")) << last;
    QTest::newRow("recipient: its name") << false << QString() << t(QStringLiteral("Суд")) << QStringLiteral("Суд.gsp");
    QTest::newRow("recipient: empty name") << false << QString() << t(QString()) << QStringLiteral(".gsp");
    QTest::newRow("recipient: no value") << false << QString() << DetailsValue() << QString();
    QTest::newRow("payer: last file") << true << QStringLiteral("p.req") << DetailsValue() << QStringLiteral("p.req");
    QTest::newRow("payer: its name") << true << QString() << t(QStringLiteral("ООО")) << QStringLiteral("ООО.req");
    QTest::newRow("payer: no value at start") << true << QString() << DetailsValue() << QString();
}

void TestDetailsCommands::saveProposal()
{
    QFETCH(bool, payer);
    QFETCH(QString, curFile);
    QFETCH(DetailsValue, name);
    QFETCH(QString, proposal);
    (payer ? m_session->CurFilePLT : m_session->CurFileGSP) = curFile;
    (payer ? m_session->payer.name_court : m_session->recipient.name_court) = name;
    payer ? m_commands->dxBarButton29Click() : m_commands->dxBarButton28Click();

    QCOMPARE(m_prompts->asked().size(), 1);
    const Prompts::FileRequest request = m_prompts->asked().constFirst().file;
    QCOMPARE(request.title, QStringLiteral("Сохранение файла реквизитов"));
    QCOMPARE(request.filters,
        QStringList{payer ? QStringLiteral("Файл с данными реквизитов (*.req)")
                          : QStringLiteral("Файл с данными реквизитов (*.gsp)")});
    QCOMPARE(request.proposedName, proposal);
}

void TestDetailsCommands::saveExtensionRule_data()
{
    QTest::addColumn<bool>("payer");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    QTest::newRow("no extension") << false << QStringLiteral("court") << QStringLiteral("court.gsp");
    QTest::newRow("right extension") << false << QStringLiteral("court.gsp") << QStringLiteral("court.gsp");
    QTest::newRow("other letter case") << false << QStringLiteral("court.GSP") << QStringLiteral("court.GSP.gsp");
    QTest::newRow("other extension") << false << QStringLiteral("court.req") << QStringLiteral("court.req.gsp");
    QTest::newRow("dot in the folder only")
        << false << QStringLiteral("v1.2/court") << QStringLiteral("v1.2/court.gsp");
    QTest::newRow("payer, no extension") << true << QStringLiteral("payer") << QStringLiteral("payer.req");
    QTest::newRow("payer, right extension") << true << QStringLiteral("payer.req") << QStringLiteral("payer.req");
    QTest::newRow("payer, .gsp") << true << QStringLiteral("payer.gsp") << QStringLiteral("payer.gsp.req");
}

void TestDetailsCommands::saveExtensionRule()
{
    QFETCH(bool, payer);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("v1.2")));
    const QString chosenPath = m_dir->filePath(chosen);
    const QString writtenPath = m_dir->filePath(written);
    m_session->recipient.name_court = t(QStringLiteral("Суд"));
    m_session->payer.name_court = t(QStringLiteral("ООО"));
    m_prompts->queueFile({true, chosenPath, 0});
    payer ? m_commands->dxBarButton29Click() : m_commands->dxBarButton28Click();

    QVERIFY(QFile::exists(writtenPath));
    QCOMPARE(payer ? m_session->CurFilePLT : m_session->CurFileGSP, writtenPath);
    QCOMPARE(payer ? m_session->CurFileGSP : m_session->CurFilePLT, QString());
    QCOMPARE(m_refills, 1);
    // What was written reads back as the record saved.
    DetailsSession check;
    DetailsFiles reader(check);
    if (payer) {
        QVERIFY(reader.RDATEiniPLT(writtenPath));
        QCOMPARE(check.payer.name_court, t(QStringLiteral("ООО")));
    } else {
        QVERIFY(reader.RDATEiniGSP(writtenPath));
        QCOMPARE(check.recipient.name_court, t(QStringLiteral("Суд")));
    }
    // The next save proposes the file just written.
    payer ? m_commands->dxBarButton29Click() : m_commands->dxBarButton28Click();
    QCOMPARE(m_prompts->asked().constLast().file.proposedName, writtenPath);
}

void TestDetailsCommands::saveCancelledDoesNothing()
{
    m_commands->dxBarButton28Click();
    m_commands->dxBarButton29Click();
    QCOMPARE(m_prompts->asked().size(), 2);
    QCOMPARE(m_refills, 0);
    QCOMPARE(m_session->CurFileGSP, QString());
    QCOMPARE(m_session->CurFilePLT, QString());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestDetailsCommands::failedSaveKeepsCurFile()
{
    const QString readOnly = m_dir->filePath(QStringLiteral("ro.gsp"));
    QVERIFY(QFile::copy(fixture("recipient-1251.gsp"), readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    m_session->CurFileGSP = QStringLiteral("before.gsp");
    m_prompts->queueFile({true, readOnly, 0});
    try {
        m_commands->dxBarButton28Click();
        QFAIL("the save should have failed");
    } catch (const VeldoraError &error) {
        QCOMPARE(error.message(),
            QStringLiteral("Не удалось сохранить файл «%1»: файл только для чтения")
                .arg(QDir::toNativeSeparators(readOnly)));
    }
    QCOMPARE(m_session->CurFileGSP, QStringLiteral("before.gsp"));
    QCOMPARE(m_refills, 0);
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    // A folder that does not exist fails the same way.
    const QString nowhere = m_dir->filePath(QStringLiteral("none/p.req"));
    m_prompts->queueFile({true, nowhere, 0});
    QVERIFY_THROWS_EXCEPTION(VeldoraError, m_commands->dxBarButton29Click());
    QCOMPARE(m_session->CurFilePLT, QString());
}

QTEST_GUILESS_MAIN(TestDetailsCommands)
#include "tst_detailscommands.moc"
