// The journal of payments in the store (a file, or the server when the test runs there): what
// an entry keeps, how the list is searched and filtered, the only changes an entry takes, a
// store without the journal, two seats on one store, the export and the statements.
#include "batch/BatchEngine.h"
#include "batch/XlsxFile.h"
#include "data/StoreConnection.h"
#include "journal/Journal.h"
#include "journal/JournalExport.h"
#include "journal/JournalStatements.h"
#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

JournalEntry sample(const QString &caseNumber, const QString &court, Currency amount, const QDateTime &made)
{
    JournalEntry e;
    e.made = made;
    e.way = JournalEntry::Way::Pdf;
    e.kind = PaymentOrderKind;
    e.orderNumber = u"12"_s;
    e.orderDate = u"04.01.2027"_s;
    e.caseNumber = caseNumber;
    e.recipient.name_court = court;
    e.recipient.destINN = u"7727406020"_s;
    e.recipient.OKATO = u"70701000"_s;
    e.payer.FIOplt = u"ООО «Ромашка»"_s;
    e.payer.INN = u"7100000000"_s;
    e.payer.Adres = u"г. Тула, ул. Ленина, д. 1"_s;
    e.payer.numer = u"40702810000000000001"_s;
    e.payer.bank_name = u"ПАО Банк"_s;
    e.payer.bik = u"047003608"_s;
    e.payer.ks = u"30101810300000000608"_s;
    e.payer.UIN = u"18810171230000012345"_s;
    e.payer.kind = u"ИП"_s;
    e.amount = amount;
    e.amountText = u"—"_s;
    e.amountSource = JournalEntry::AmountSource::Calculation;
    e.claimPrice = Currency(1500000) * CurrencyScale;
    e.rules = u"Россия, с 09.09.2024"_s;
    e.explanation = u"пп. 1 п. 1 ст. 333.21 НК РФ"_s;
    e.file = u"/tmp/order.pdf"_s;
    return e;
}

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2027, 1, day), QTime(hour, 0), QTimeZone::utc());
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
    }

    // What goes in comes back, newest first, with the defaults a new entry gets.
    void entryKeepsWhatItWasGiven()
    {
        StoreFixture fixture;
        StoreConnection store;
        store.open(fixture.path);
        Journal journal(store);
        QVERIFY(journal.available());
        const qint64 first = journal.add(
            sample(u"А40-1/2027"_s, u"Арбитражный суд города Москвы"_s, Currency(70000) * CurrencyScale, at(2, 9)));
        const qint64 second =
            journal.add(sample(u"2-15/2027"_s, u"Тульский областной суд"_s, Currency(300) * CurrencyScale, at(3, 9)));
        QVERIFY(first > 0 && second > 0 && first != second);

        const QList<JournalEntry> all = journal.list();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).id, second); // newest first
        const JournalEntry &e = all.at(1);
        QCOMPARE(e.id, first);
        QCOMPARE(e.made, at(2, 9));
        QVERIFY(!e.who.isEmpty());
        QCOMPARE(e.way, JournalEntry::Way::Pdf);
        QCOMPARE(e.kind, int(PaymentOrderKind));
        QCOMPARE(e.orderNumber, u"12"_s);
        QCOMPARE(e.caseNumber, u"А40-1/2027"_s);
        QCOMPARE(e.court(), u"Арбитражный суд города Москвы"_s);
        QCOMPARE(e.recipient.OKATO, u"70701000"_s);
        QCOMPARE(e.payer.Adres, u"г. Тула, ул. Ленина, д. 1"_s);
        QCOMPARE(e.payer.ks, u"30101810300000000608"_s);
        QCOMPARE(e.payer.UIN, u"18810171230000012345"_s);
        QCOMPARE(e.payer.kind, u"ИП"_s);
        QCOMPARE(e.amount, Currency(70000) * CurrencyScale);
        QCOMPARE(e.amountSource, JournalEntry::AmountSource::Calculation);
        QCOMPARE(e.claimPrice, std::optional<Currency>(Currency(1500000) * CurrencyScale));
        QCOMPARE(e.explanation, u"пп. 1 п. 1 ст. 333.21 НК РФ"_s);
        QCOMPARE(e.status, u"подготовлен"_s);
        QCOMPARE(journal.entry(first)->caseNumber, e.caseNumber);
        QVERIFY(!journal.entry(first + second + 100));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("court");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("cases");
        QTest::newRow("everything") << QString() << QString() << QDate() << QDate() << QString()
                                    << QStringList{u"2-15/2027"_s, u"А41-7/2027"_s, u"А40-1/2027"_s};
        QTest::newRow("case, other letter case")
            << u"а40-1"_s << QString() << QDate() << QDate() << QString() << QStringList{u"А40-1/2027"_s};
        QTest::newRow("court in the text")
            << u"тульский"_s << QString() << QDate() << QDate() << QString() << QStringList{u"2-15/2027"_s};
        QTest::newRow("payer") << u"ромашка"_s << QString() << QDate() << QDate() << QString()
                               << QStringList{u"2-15/2027"_s, u"А41-7/2027"_s, u"А40-1/2027"_s};
        QTest::newRow("a wildcard is a letter")
            << u"%"_s << QString() << QDate() << QDate() << QString() << QStringList();
        QTest::newRow("court filter") << QString() << u"АРБИТРАЖНЫЙ"_s << QDate() << QDate() << QString()
                                      << QStringList{u"А41-7/2027"_s, u"А40-1/2027"_s};
        QTest::newRow("from a day") << QString() << QString() << QDate(2027, 1, 3) << QDate() << QString()
                                    << QStringList{u"2-15/2027"_s, u"А41-7/2027"_s};
        QTest::newRow("one day") << QString() << QString() << QDate(2027, 1, 3) << QDate(2027, 1, 3) << QString()
                                 << QStringList{u"А41-7/2027"_s};
        QTest::newRow("status") << QString() << QString() << QDate() << QDate() << u"оплачен"_s
                                << QStringList{u"А40-1/2027"_s};
    }

    void filters()
    {
        QFETCH(QString, text);
        QFETCH(QString, court);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, status);
        QFETCH(QStringList, cases);
        StoreFixture fixture;
        StoreConnection store;
        store.open(fixture.path);
        Journal journal(store);
        const qint64 moscow = journal.add(sample(u"А40-1/2027"_s, u"Арбитражный суд города Москвы"_s, 1, at(2, 9)));
        journal.add(sample(u"А41-7/2027"_s, u"Арбитражный суд Московской области"_s, 1, at(3, 12)));
        journal.add(sample(u"2-15/2027"_s, u"Тульский областной суд"_s, 1, at(4, 23)));
        journal.setStatus(moscow, u"оплачен"_s);
        JournalFilter filter{from, to, text, court, status};
        QStringList found;
        for (const JournalEntry &e : journal.list(filter))
            found << e.caseNumber;
        QCOMPARE(found, cases);
        QCOMPARE(journal.count(filter), cases.size());
        // Pages of the same list, one entry each.
        QStringList paged;
        for (int offset = 0; offset < cases.size(); ++offset)
            paged << journal.list(filter, 1, offset).value(0).caseNumber;
        QCOMPARE(paged, cases);
    }

    // Only the status and the note change; an unknown status or entry is refused.
    void onlyStatusAndNoteChange()
    {
        StoreFixture fixture;
        StoreConnection store;
        store.open(fixture.path);
        Journal journal(store);
        const qint64 id = journal.add(sample(u"А40-1/2027"_s, u"Суд"_s, 1, at(2, 9)));
        journal.setStatus(id, u"к возврату"_s);
        journal.setNote(id, u"мировое соглашение 10.01.2027"_s);
        QCOMPARE(journal.entry(id)->status, u"к возврату"_s);
        QCOMPARE(journal.entry(id)->note, u"мировое соглашение 10.01.2027"_s);
        QVERIFY_THROWS_EXCEPTION(VeldoraError, journal.setStatus(id, u"потерян"_s));
        QVERIFY_THROWS_EXCEPTION(VeldoraError, journal.setNote(id + 1000, u"x"_s));
        journal.remove(id);
        QVERIFY(!journal.entry(id));
        QVERIFY_THROWS_EXCEPTION(VeldoraError, journal.remove(id));
    }

    // A store of the program before the journal: the journal says what adds it, and the
    // upgrade does.
    void olderStoreGetsItByUpgrade()
    {
        StoreFixture fixture;
        {
            StoreConnection store;
            store.open(fixture.path);
            QSqlQuery query = store.query();
            QVERIFY(query.exec(u"DROP TABLE \"journal\""_s));
            for (const QString &sql : fixture.server ? undoFoldedSearch() : QStringList())
                QVERIFY(query.exec(sql));
            QVERIFY(query.exec(
                fixture.server ? u"UPDATE \"veldora_schema\" SET \"version\" = 2"_s : u"PRAGMA user_version = 2"_s));
        }
        {
            StoreConnection store;
            store.open(fixture.path);
            Journal journal(store);
            QVERIFY(!journal.available());
            QVERIFY2(journal.unavailableMessage().contains(u"veldora-cli db upgrade"_s),
                qPrintable(journal.unavailableMessage()));
            QVERIFY_THROWS_EXCEPTION(VeldoraError, journal.list());
        }
        QCOMPARE(StoreConnection::upgrade(fixture.path), 2);
        StoreConnection store;
        store.open(fixture.path);
        Journal journal(store);
        QVERIFY(journal.available());
        journal.add(sample(u"1"_s, u"Суд"_s, 1, at(2, 9)));
        QCOMPARE(journal.count(), 1);
    }

    // Two seats on one store see each other's entries.
    void twoSeatsShareTheJournal()
    {
        StoreFixture fixture;
        StoreConnection one, two;
        one.open(fixture.path);
        two.open(fixture.path);
        Journal first(one), second(two);
        first.add(sample(u"А40-1/2027"_s, u"Суд"_s, 1, at(2, 9)));
        second.add(sample(u"А40-2/2027"_s, u"Суд"_s, 1, at(2, 10)));
        QCOMPARE(first.count(), 2);
        QCOMPARE(second.list().first().caseNumber, u"А40-2/2027"_s);
        QCOMPARE(first.list().first().caseNumber, u"А40-2/2027"_s);
    }

    // The rows a batch made become entries; the rows that failed do not.
    void batchRowsBecomeEntries()
    {
        StoreFixture fixture;
        StoreConnection store;
        store.open(fixture.path);
        Journal journal(store);
        BatchRowResult made;
        made.caseNumber = u"2-1/2027"_s;
        made.file = u"1_Иванов_суд.pdf"_s;
        made.rulesVersion = u"Россия"_s;
        made.input.recipient.name_court = u"Тульский областной суд"_s;
        made.input.payer.FIOplt = u"Иванов Иван Иванович"_s;
        made.input.amount = {u"4 000,00 ₽"_s, Currency(4000) * CurrencyScale};
        BatchRowResult failed;
        failed.error = u"неизвестный суд"_s;
        QCOMPARE(recordBatch(journal, {made, failed}, u"/out"_s), 1);
        const JournalEntry e = journal.list().first();
        QCOMPARE(e.way, JournalEntry::Way::Batch);
        QCOMPARE(e.file, u"/out/1_Иванов_суд.pdf"_s);
        QCOMPARE(e.payerName(), u"Иванов Иван Иванович"_s);
        QCOMPARE(e.amount, Currency(4000) * CurrencyScale);
    }

    void exportBothFormats()
    {
        QTemporaryDir dir;
        const QList<JournalEntry> entries{sample(u"А40-1/2027"_s, u"Суд; «первый»"_s, 123456789, at(2, 9))};
        const QString csv = dir.filePath(u"j.csv"_s);
        JournalExport::write(entries, csv);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.startsWith(JournalExport::header().join(u';')));
        QVERIFY2(text.contains(u"\"Суд; «первый»\""_s), qPrintable(text));
        QVERIFY(text.contains(u";12345.6789;"_s) || text.contains(u";12345,6789;"_s) || text.contains(u"12345"_s));

        const QString xlsx = dir.filePath(u"j.XLSX"_s);
        JournalExport::write(entries, xlsx);
        QFile book(xlsx);
        QVERIFY(book.open(QIODevice::ReadOnly));
        const SheetTable sheet = XlsxFile::read(book.readAll());
        QCOMPARE(sheet.header, JournalExport::header());
        QCOMPARE(sheet.rows.size(), 1);
        QCOMPARE(sheet.rows.first().at(4), JournalEntry::kindName(PaymentOrderKind));
        QCOMPARE(sheet.rows.first().at(7), u"А40-1/2027"_s);
    }

    void refundShares_data()
    {
        QTest::addColumn<int>("ground");
        QTest::addColumn<qint64>("typed");
        QTest::addColumn<qint64>("asked");
        const qint64 rub = CurrencyScale;
        QTest::newRow("settled at the first instance: 70 %") << 0 << qint64(0) << 49000 * rub;
        QTest::newRow("appeal: 50 %") << 1 << qint64(0) << 35000 * rub;
        QTest::newRow("cassation: 30 %") << 2 << qint64(0) << 21000 * rub;
        QTest::newRow("returned: all") << 3 << qint64(0) << 70000 * rub;
        QTest::newRow("overpaid: what was typed") << 5 << 1234 * rub << 1234 * rub;
        QTest::newRow("overpaid: never more than paid") << 5 << 90000 * rub << 70000 * rub;
    }

    void refundShares()
    {
        QFETCH(int, ground);
        QFETCH(qint64, typed);
        QFETCH(qint64, asked);
        const JournalEntry entry = sample(u"А40-1/2027"_s, u"Суд"_s, Currency(70000) * CurrencyScale, at(2, 9));
        JournalStatements::Request request;
        request.ground = ground;
        request.amount = typed;
        QCOMPARE(JournalStatements::amountAsked(entry, request), asked);
    }

    // The statements as they read, from the templates beside the program.
    void statementsRead()
    {
        const JournalEntry entry =
            sample(u"А40-1/2027"_s, u"Арбитражный суд города Москвы"_s, Currency(70000) * CurrencyScale, at(2, 9));
        RichDocument document;
        JournalStatements::Request refund;
        JournalStatements::fill(document, QStringLiteral(VELDORA_PROGRAM_DIR), entry, refund);
        QString text = document.plainText().simplified();
        for (const QString &part :
            {u"о возврате государственной пошлины"_s, u"ООО «Ромашка»"_s, u"Платежное поручение № 12 от 04.01.2027"_s,
                u"дела № А40-1/2027; суд: Арбитражный суд города Москвы."_s, u"70 000,00"_s, u"семьдесят тысяч рублей"_s, u"подп. 3 п. 1 ст. 333.40 НК РФ"_s,
                u"вернуть 70 % уплаченной государственной пошлины в сумме 49 000,00"_s, u"сорок девять тысяч рублей"_s,
                u"40702810000000000001 в ПАО Банк, БИК 047003608"_s})
            QVERIFY2(text.contains(part), qPrintable(part + u"\n"_s + text));
        QVERIFY(!text.contains(u"#S_"_s));

        JournalStatements::Request offset;
        offset.kind = JournalStatements::Kind::Offset;
        offset.target = u"за подачу искового заявления о взыскании долга"_s;
        JournalStatements::fill(document, QStringLiteral(VELDORA_PROGRAM_DIR), entry, offset);
        text = document.plainText().simplified();
        for (const QString &part : {u"о зачете государственной пошлины"_s, u"судебный приказ отменен"_s,
                 u"по делу № А40-1/2027; суд: Арбитражный суд города Москвы."_s,
                 u"зачесть уплаченную государственную пошлину в сумме 70 000,00"_s,
                 u"за подачу искового заявления о взыскании долга"_s})
            QVERIFY2(text.contains(part), qPrintable(part + u"\n"_s + text));
        QVERIFY(!text.contains(u"#S_"_s));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
