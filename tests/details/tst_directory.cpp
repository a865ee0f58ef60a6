// The details directory: records written into rows and loaded back, the list following
// DetailsMode, and the commands that add, change and delete rows.

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"
#include "details/DetailsSession.h"
#include "details/Directory.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

namespace {

const QDate today(2026, 3, 14);

// A store, a data module, a session and the directory over them, as start-up wires them.
struct Rig {
    QTemporaryDir dir;
    QString path;
    TDM dm;
    DetailsSession session;
    int refills = 0;
    int browsingRefills = 0; // refills while the list was not in the middle of a change
    int saves = 0;
    Directory directory;

    explicit Rig(bool withSeed = true)
        : directory(session, dm,
            {[this] {
                 ++refills;
                 if (dm.ADODataSet4->state() == DataSet::State::Browse)
                     ++browsingRefills;
             },
                [this] { ++saves; }})
    {
        path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
        StoreConnection::createStoreFile(path, withSeed);
        dm.openStore(path);
    }

    DataSet &list() { return *dm.ADODataSet4; }

    QVariantList row(const QString &guid, const QStringList &columns)
    {
        QSqlQuery query(dm.ADOConnection1->database());
        query.prepare(QStringLiteral("select %1 from Rekvizits where guid is ?").arg(columns.join(QLatin1Char(','))));
        query.addBindValue(guid.isNull() ? QVariant() : QVariant(guid));
        QVariantList values;
        if (query.exec() && query.next()) {
            for (int i = 0; i < columns.size(); ++i)
                values << (query.isNull(i) ? QVariant() : query.value(i));
        }
        return values;
    }

    int rowCount(const QString &where)
    {
        QSqlQuery query(dm.ADOConnection1->database());
        if (!query.exec(QStringLiteral("select count(*) from Rekvizits where ") + where) || !query.next())
            return -1;
        return query.value(0).toInt();
    }
};

RecipientDetails sampleRecipient()
{
    RecipientDetails r;
    for (const auto &f : RecipientDetails::fields())
        f.of(r) = DetailsValue::text(QStringLiteral("знач ") + QString(f.name));
    r.name_court = DetailsValue::text(QStringLiteral("Мировой судья участка № 5"));
    r.OKATO = DetailsValue::noValue();
    r.purpose = DetailsValue::text(QString());
    r.date_actual = DetailsValue::date(QDate(2025, 12, 5));
    return r;
}

PayerDetails samplePayer()
{
    PayerDetails p;
    for (const auto &f : PayerDetails::fields())
        f.of(p) = DetailsValue::text(QStringLiteral("знач ") + QString(f.name));
    p.name_court = DetailsValue::text(QStringLiteral("ООО «Ромашка»"));
    p.FIOplt = DetailsValue::text(QStringLiteral("Иванов Иван Иванович"));
    p.Adres = DetailsValue::noValue();
    p.date_actual = DetailsValue::noValue();
    return p;
}

bool allNoValue(const RecipientDetails &r)
{
    return r == RecipientDetails();
}
bool allNoValue(const PayerDetails &p)
{
    return p == PayerDetails();
}

} // namespace

class TestDirectory : public QObject
{
    Q_OBJECT

    ScriptedPrompts *m_prompts = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        Clock::install(std::make_unique<FixedClock>(QDateTime(today, QTime(10, 30))));
    }
    void init()
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        Prompts::install(std::move(prompts));
    }
    void cleanupTestCase()
    {
        Clock::install(nullptr);
        Prompts::install(nullptr);
    }

    void startUpLoadsFirstRecipient();
    void startUpWithoutRecipientsGivesNoValue();
    void recipientRoundTrip();
    void payerRoundTrip();
    void listFollowsDetailsMode();
    void newRecipientRow();
    void newPayerRow_data();
    void newPayerRow();
    void intoCurrentRowOfEmptyListAddsRowWithGuid();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteFromEmptyListFails();
    void oneFillPerCommand();
    void failedPostStopsTheCommand();
    void shutDownInEitherOrder();
};

void TestDirectory::startUpLoadsFirstRecipient()
{
    Rig rig;
    QCOMPARE(rig.session.recipient.name_court.toText(), QStringLiteral("Тульский областной суд"));
    QCOMPARE(rig.session.recipient.kbk.toText(), QStringLiteral("18210803010011050110"));
    QCOMPARE(rig.session.recipient.date_actual.toDate(), QDate(2025, 12, 5));
    QVERIFY(rig.refills > 0);
    // The payer keeps its initial values.
    QCOMPARE(rig.session.payer, PayerDetails::initial());
}

void TestDirectory::startUpWithoutRecipientsGivesNoValue()
{
    Rig rig(false);
    QVERIFY(allNoValue(rig.session.recipient));
}

void TestDirectory::recipientRoundTrip()
{
    Rig rig;
    const RecipientDetails written = sampleRecipient();
    rig.session.recipient = written;
    rig.directory.dxBarButton32Click();
    QCOMPARE(rig.list().recordCount(), 4);
    QCOMPARE(rig.session.recipient, written);

    // In the file: the kind, a guid, the payer-only columns untouched (null).
    const QString guid = rig.list().asString(QStringLiteral("guid"));
    QCOMPARE(guid.size(), 38);
    const QVariantList stored = rig.row(guid,
        {QStringLiteral("RCV_types"), QStringLiteral("RCV_PLAddress"), QStringLiteral("RCV_PLNumBank"),
            QStringLiteral("RCV_PO_OKATO"), QStringLiteral("RCV_POPrimer"), QStringLiteral("RCV_type")});
    QCOMPARE(stored.value(0).toInt(), 0);
    QVERIFY(!stored.value(1).isValid() && !stored.value(2).isValid());
    QVERIFY(!stored.value(3).isValid());             // NoValue went in as null
    QCOMPARE(stored.value(4).toString(), QString()); // the empty text stays a text
    QVERIFY(stored.value(4).isValid());
    QCOMPARE(stored.value(5).toString(), QStringLiteral("знач type"));

    // Back from the list after moving away and returning: the same record, NoValue included.
    rig.list().first();
    QVERIFY(rig.session.recipient != written);
    QVERIFY(rig.list().locate(QStringLiteral("guid"), guid));
    QCOMPARE(rig.session.recipient, written);
    QVERIFY(rig.session.recipient.OKATO.isNoValue());
}

void TestDirectory::payerRoundTrip()
{
    Rig rig;
    rig.session.DetailsMode = DetailsSession::PayerMode;
    rig.directory.reopenForDetailsMode();
    QVERIFY(allNoValue(rig.session.payer)); // no payer stored yet
    const PayerDetails written = samplePayer();
    rig.session.payer = written;
    rig.directory.dxBarButton31Click();
    QCOMPARE(rig.list().recordCount(), 1);
    QCOMPARE(rig.session.payer, written);
    // The payer list shows payers by their full name; the name goes to RCV_type.
    QCOMPARE(rig.list().asString(QStringLiteral("RCV_name")), QStringLiteral("Иванов Иван Иванович"));
    QCOMPARE(rig.list().asString(QStringLiteral("RCV_type")), QStringLiteral("ООО «Ромашка»"));
    const QVariantList stored = rig.row(rig.list().asString(QStringLiteral("guid")),
        {QStringLiteral("RCV_types"), QStringLiteral("RCV_POname"), QStringLiteral("RCV_DATE_Actuals")});
    QCOMPARE(stored.value(0).toInt(), 1);
    QVERIFY(!stored.value(1).isValid());
    QVERIFY(!stored.value(2).isValid());
    // The recipient was not touched by payer work.
    QCOMPARE(rig.session.recipient.name_court.toText(), QStringLiteral("Тульский областной суд"));

    // Changing the current payer row.
    rig.session.payer.INN = DetailsValue::text(QStringLiteral("7700000000"));
    rig.directory.dxBarButton18Click();
    rig.directory.reopenForDetailsMode();
    QCOMPARE(rig.session.payer.INN.toText(), QStringLiteral("7700000000"));
    QCOMPARE(rig.list().recordCount(), 1);
}

void TestDirectory::listFollowsDetailsMode()
{
    Rig rig;
    rig.session.recipient = RecipientDetails::initial();
    rig.session.DetailsMode = DetailsSession::PayerMode;
    rig.directory.reopenForDetailsMode();
    QCOMPARE(rig.list().commandText(), TDM::payersCommand());
    // Moving in the payer list never touches the recipient.
    QCOMPARE(rig.session.recipient, RecipientDetails::initial());
    rig.session.DetailsMode = DetailsSession::RecipientMode;
    rig.directory.reopenForDetailsMode();
    QCOMPARE(rig.list().commandText(), TDM::recipientsCommand());
    rig.list().moveTo(2);
    QCOMPARE(rig.session.recipient.name_court.toText(), QStringLiteral("Арбитражный суд города Москвы"));
}

void TestDirectory::newRecipientRow()
{
    Rig rig;
    rig.refills = 0;
    rig.directory.dxBarButton3Click();
    QVERIFY(allNoValue(rig.session.recipient));
    QVERIFY(rig.refills > 0);
    // The row holds its guid and its kind, nothing else, and so shows in the recipient list.
    QCOMPARE(rig.rowCount(QStringLiteral("RCV_name is null")), 1);
    rig.list().close();
    rig.list().open();
    QCOMPARE(rig.list().recordCount(), 4);
    QVERIFY(rig.list().locate(QStringLiteral("RCV_name"), QVariant()));
    QCOMPARE(rig.list().asString(QStringLiteral("guid")).size(), 38);
    QCOMPARE(rig.list().asInteger(QStringLiteral("RCV_types")), 0);
    // It can be deleted like any other row.
    m_prompts->queueButton(Prompts::Ok);
    rig.directory.dxBarButton34Click();
    QCOMPARE(rig.rowCount(QStringLiteral("1")), 3);
}

void TestDirectory::newPayerRow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("saves");
    QTest::newRow("yes saves") << int(Prompts::Yes) << 1;
    QTest::newRow("no") << int(Prompts::No) << 0;
    QTest::newRow("cancel") << int(Prompts::Cancel) << 0;
}

void TestDirectory::newPayerRow()
{
    QFETCH(int, answer);
    QFETCH(int, saves);
    Rig rig;
    rig.session.payer = samplePayer();
    // With the list on recipients, the payer keeps its name and clears the rest.
    m_prompts->queueButton(Prompts::Button(answer));
    rig.directory.dxBarButton6Click();
    QCOMPARE(rig.session.payer.name_court.toText(), QStringLiteral("ООО «Ромашка»"));
    QCOMPARE(rig.session.payer.FIOplt.toText(), QString());
    QVERIFY(rig.session.payer.Adres.isText());
    QCOMPARE(rig.session.payer.date_actual.toDate(), today);
    QCOMPARE(rig.saves, saves);
    QCOMPARE(rig.rowCount(QStringLiteral("RCV_types = 1")), 1);

    QCOMPARE(m_prompts->asked().size(), 1);
    const Prompts::Message &asked = m_prompts->asked().first().message;
    QCOMPARE(asked.caption, QStringLiteral("Реквизиты"));
    QCOMPARE(asked.text, QStringLiteral("Данные реквизитов не сохранены.\nСохранить текущие данные?"));
    QCOMPARE(asked.buttons, Prompts::Buttons(Prompts::Yes | Prompts::No | Prompts::Cancel));
    QCOMPARE(asked.icon, Prompts::Icon::None);
}

void TestDirectory::intoCurrentRowOfEmptyListAddsRowWithGuid()
{
    Rig rig(false);
    rig.session.recipient = sampleRecipient();
    rig.directory.dxBarButton33Click();
    QCOMPARE(rig.rowCount(QStringLiteral("guid is null")), 0);
    QCOMPARE(rig.list().recordCount(), 1);
    QCOMPARE(rig.session.recipient, sampleRecipient());
    const QString guid = rig.list().asString(QStringLiteral("guid"));
    QCOMPARE(guid.size(), 38);
    QCOMPARE(
        rig.row(guid, {QStringLiteral("RCV_name")}).value(0).toString(), QStringLiteral("Мировой судья участка № 5"));
}

void TestDirectory::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("ok deletes") << int(Prompts::Ok) << 2;
    QTest::newRow("cancel keeps") << int(Prompts::Cancel) << 3;
}

void TestDirectory::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, left);
    Rig rig;
    rig.list().moveTo(2);
    rig.refills = 0;
    m_prompts->queueButton(Prompts::Button(answer));
    rig.directory.dxBarButton30Click();
    QCOMPARE(rig.rowCount(QStringLiteral("RCV_types = 0")), left);
    QVERIFY(rig.refills > 0); // refilled whether or not a row went
    const Prompts::Message &asked = m_prompts->asked().first().message;
    QCOMPARE(asked.caption, QStringLiteral("Внимание"));
    QCOMPARE(asked.text, QStringLiteral("Удалить текущую запись?"));
    QCOMPARE(asked.buttons, Prompts::Buttons(Prompts::Ok | Prompts::Cancel));
    QCOMPARE(asked.icon, Prompts::Icon::Question);
    // After deleting the last row the new last row is loaded.
    QCOMPARE(rig.session.recipient.name_court.toText(),
        left == 2 ? QStringLiteral("Арбитражный суд Тульской области")
                  : QStringLiteral("Арбитражный суд города Москвы"));
}

void TestDirectory::deleteFromEmptyListFails()
{
    Rig rig(false);
    rig.refills = 0;
    m_prompts->queueButton(Prompts::Ok);
    try {
        rig.directory.dxBarButton34Click();
        QFAIL("deleting from an empty list went through");
    } catch (const VeldoraError &error) {
        QCOMPARE(error.message(), QStringLiteral("Список пуст: удалять нечего"));
    }
    QCOMPARE(rig.refills, 0);
}

// A command that writes a whole record fills the document once, not once per column.
void TestDirectory::oneFillPerCommand()
{
    Rig rig;
    rig.session.recipient = sampleRecipient();
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"into the current row", [&] { rig.directory.dxBarButton33Click(); }},
        {"as a new row", [&] { rig.directory.dxBarButton32Click(); }},
        {"new empty row", [&] { rig.directory.dxBarButton3Click(); }},
        {"delete", [&] { rig.directory.dxBarButton34Click(); }},
    };
    for (const auto &[name, command] : commands) {
        rig.refills = 0;
        command();
        QVERIFY2(
            rig.refills == 1, qPrintable(QStringLiteral("%1: %2 fills").arg(QLatin1String(name)).arg(rig.refills)));
    }
}

void TestDirectory::failedPostStopsTheCommand()
{
    Rig rig;
    rig.session.recipient = sampleRecipient();
    rig.session.recipient.name_court = DetailsValue::text(QString(300, QLatin1Char('x')));
    rig.browsingRefills = 0;
    try {
        rig.directory.dxBarButton33Click();
        QFAIL("a too-long name was stored");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("RCV_name")), qPrintable(error.message()));
    }
    // Neither the columns written nor the command's own refill at the end refilled anything.
    QCOMPARE(rig.browsingRefills, 0);
    QCOMPARE(rig.list().state(), DataSet::State::Edit);
    rig.list().cancel();
    QCOMPARE(rig.rowCount(QStringLiteral("length(RCV_name) > 255")), 0);
}

void TestDirectory::shutDownInEitherOrder()
{
    // The directory goes first: the module's notifications call nothing of it afterwards.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
        StoreConnection::createStoreFile(path);
        TDM dm;
        DetailsSession session;
        int refills = 0;
        auto directory = std::make_unique<Directory>(session, dm, Directory::Callbacks{[&] { ++refills; }, {}});
        dm.openStore(path);
        directory.reset();
        const int before = refills;
        dm.ADODataSet4->next();
        QCOMPARE(refills, before);
    }
    // The module goes first.
    {
        auto dm = std::make_unique<TDM>();
        DetailsSession session;
        Directory directory(session, *dm, {});
        dm.reset();
    }
}

QTEST_MAIN(TestDirectory)
#include "tst_directory.moc"
