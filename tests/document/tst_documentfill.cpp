#include "document/BuiltinReceipt.h"
#include "document/DocumentFill.h"
#include "document/DocumentNames.h"
#include "document/PaymentAmount.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

const QString fixtures = QStringLiteral(VELDORA_FIXTURES "/document");

RecipientFillText sampleRecipient()
{
    RecipientFillText r;
    r.name_court = QStringLiteral("Арбитражный суд");
    r.instant = QStringLiteral("Первая ");
    r.dest = QStringLiteral("Казначейство России (ФНС России)");
    r.bank_name = QStringLiteral("ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула");
    r.numer = QStringLiteral("03100643000000018500");
    r.ks = QStringLiteral("40102810445370000059");
    r.bik = QStringLiteral("017003983");
    r.destINN = QStringLiteral("7727406020");
    r.destKPP = QStringLiteral("770801001");
    r.kbk = QStringLiteral("18210801000011000110");
    r.OKATO = QStringLiteral("45000000");
    r.purpose = QStringLiteral("Госпошлина за иск");
    r.date_actual = QStringLiteral("16.01.2023");
    r.autor = QStringLiteral("Юрист");
    return r;
}

PayerFillText samplePayer()
{
    PayerFillText p;
    p.FIOplt = QStringLiteral("Иванов Иван Иванович");
    p.Adres = QStringLiteral("г. Тула, ул. Ленина, д. 1");
    p.INN = QStringLiteral("771234567890");
    p.numer = QStringLiteral("40817810000000000001");
    p.bik = QStringLiteral("044525225");
    p.KPP = QStringLiteral("0");
    p.bank_name = QStringLiteral("ПАО Сбербанк");
    return p;
}

QString recipientLine(const RecipientFillText &r)
{
    return QStringList{r.name_court, r.instant, r.dest, r.bank_name, r.numer, r.ks, r.bik, r.destINN, r.destKPP, r.kbk,
        r.OKATO, r.purpose, r.date_actual, r.autor}
        .join(QLatin1Char('|'));
}

QString payerLine(const PayerFillText &p)
{
    return QStringList{p.FIOplt, p.Adres, p.INN, p.numer, p.bik, p.KPP}.join(QLatin1Char('|'));
}

// The plain text of the small receipt fixture after a fill.
QString fixtureText(const QString &recipient, const QString &payer, const QString &sum, const QString &words)
{
    return QStringLiteral("К: ") + recipient + QLatin1Char('\n') + QStringLiteral("П: ") + payer + QLatin1Char('\n')
        + sum + QLatin1Char('\t') + sum + QLatin1Char('\t') + sum + QLatin1Char('\n') + words + QLatin1Char('\t')
        + words + QLatin1Char('\n') + QStringLiteral("Конец");
}

// Placeholders of any case that a fill left behind.
int leftoverPlaceholders(const QString &text)
{
    static const QRegularExpression placeholder(
        QStringLiteral("#(?:1[0-4]|[1-9]|10[1-7]|SUM|SOMPR|STATUS|SUMBANK|SOMPRBANK|QR)#"),
        QRegularExpression::CaseInsensitiveOption);
    return static_cast<int>(text.count(placeholder));
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The first of `lines` that starts with `start`, empty when none does.
QString firstLineStarting(const QStringList &lines, const QString &start)
{
    for (const QString &l : lines)
        if (l.startsWith(start))
            return l;
    return QString();
}

} // namespace

class TestDocumentFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fill_data();
    void fill();
    void namesShownWhateverTheOmitFlags();
    void switchingKindsReloadsTheTemplate();
    void templateReadOnceUntilItsFileChanges();
    void noKindFillsThePresentDocument();
    void unreadableTemplateKeepsTheDocument_data();
    void unreadableTemplateKeepsTheDocument();
    void startupAmount();
    void builtinReceipt();
    void shippedTemplates_data();
    void shippedTemplates();
    void watchersSeeTheFinalLayout();
    void paymentOrderBudgetFields_data();
    void paymentOrderBudgetFields();
    void calculationSheet_data();
    void pdfNamesFromTheData_data();
    void pdfNamesFromTheData();
    void calculationSheet();
    void paymentOrderPayerWithoutInn();
};

void TestDocumentFill::initTestCase()
{
    TestEnvironment::enterTestMode();
    DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR)); // as the program does
}

void TestDocumentFill::fill_data()
{
    QTest::addColumn<bool>("omitRecipient");
    QTest::addColumn<bool>("omitPayer");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<qint64>("amountValue");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("payerName");
    QTest::addColumn<QString>("expected");

    const RecipientFillText r = sampleRecipient();
    const PayerFillText p = samplePayer();
    const QString rLine = recipientLine(r);
    const QString pLine = payerLine(p);
    const QString emptyR(13, QLatin1Char('|'));
    const QString emptyP(5, QLatin1Char('|'));
    const QString sum = QStringLiteral("1 000,00 ₽");
    const QString words = QStringLiteral("1000 ( одна тысяча ) рублей");
    const qint64 thousand = 1000 * CurrencyScale;

    auto withPurpose = [&](const QString &purpose) {
        RecipientFillText changed = r;
        changed.purpose = purpose;
        return recipientLine(changed);
    };
    auto withPayer = [&](const QString &name) {
        PayerFillText changed = p;
        changed.FIOplt = name;
        return payerLine(changed);
    };

    QTest::newRow("everything") << false << false << sum << thousand << r.purpose << p.FIOplt
                                << fixtureText(rLine, pLine, sum, words);
    QTest::newRow("omit recipient") << true << false << sum << thousand << r.purpose << p.FIOplt
                                    << fixtureText(emptyR, pLine, sum, words);
    QTest::newRow("omit payer") << false << true << sum << thousand << r.purpose << p.FIOplt
                                << fixtureText(rLine, emptyP, sum, words);
    QTest::newRow("omit both") << true << true << sum << thousand << r.purpose << p.FIOplt
                               << fixtureText(emptyR, emptyP, sum, words);
    QTest::newRow("manual zero") << false << false << QStringLiteral("0,00р.") << Q_INT64_C(0) << r.purpose << p.FIOplt
                                 << fixtureText(rLine, pLine, QStringLiteral("0,00р."), QString());
    QTest::newRow("no amount") << false << false << QString() << Q_INT64_C(0) << r.purpose << p.FIOplt
                               << fixtureText(rLine, pLine, QString(), QString());
    QTest::newRow("negative") << false << false << QStringLiteral("-5,00р.") << Q_INT64_C(-50000) << r.purpose
                              << p.FIOplt << fixtureText(rLine, pLine, QStringLiteral("-5,00р."), QString());
    QTest::newRow("kopecks") << false << false << QStringLiteral("1 234,56 ₽") << Q_INT64_C(12345600) << r.purpose
                             << p.FIOplt
                             << fixtureText(rLine, pLine, QStringLiteral("1 234,56 ₽"),
                                    QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 56 коп."));
    QTest::newRow("too large to spell") << false << false << QStringLiteral("1 000 000 000,00 ₽")
                                        << Q_INT64_C(10000000000000) << r.purpose << p.FIOplt
                                        << fixtureText(rLine, pLine, QStringLiteral("1 000 000 000,00 ₽"), QString());
    // Figures and words from one value: half a kopeck rounds to even in both.
    const QString halfKopeck = Money::currencyText(Q_INT64_C(12341250));
    QTest::newRow("figures and words agree")
        << false << false << halfKopeck << Q_INT64_C(12341250) << r.purpose << p.FIOplt
        << fixtureText(
               rLine, pLine, halfKopeck, QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 12 коп."));
    // A value that holds a later placeholder gets it replaced in turn; an earlier one stays.
    QTest::newRow("purpose holds #SUM#")
        << false << false << sum << thousand << QStringLiteral("Пошлина #SUM# по иску") << p.FIOplt
        << fixtureText(withPurpose(QStringLiteral("Пошлина ") + sum + QStringLiteral(" по иску")), pLine, sum, words);
    QTest::newRow("purpose holds #sompr#")
        << false << false << sum << thousand << QStringLiteral("(#sompr#)") << p.FIOplt
        << fixtureText(withPurpose(QLatin1Char('(') + words + QLatin1Char(')')), pLine, sum, words);
    QTest::newRow("payer holds an earlier placeholder")
        << false << false << sum << thousand << r.purpose << QStringLiteral("#1#")
        << fixtureText(rLine, withPayer(QStringLiteral("#1#")), sum, words);
    // Replacing goes on behind the inserted text: a value holding its own placeholder is
    // written once and not searched again.
    QTest::newRow("payer holds its own placeholder")
        << false << false << sum << thousand << r.purpose << QStringLiteral("#101##101#")
        << fixtureText(rLine, withPayer(QStringLiteral("#101##101#")), sum, words);
}

void TestDocumentFill::fill()
{
    QFETCH(bool, omitRecipient);
    QFETCH(bool, omitPayer);
    QFETCH(QString, amountText);
    QFETCH(qint64, amountValue);
    QFETCH(QString, purpose);
    QFETCH(QString, payerName);
    QFETCH(QString, expected);

    RichDocument document;
    DocumentFill fill(document, fixtures + QStringLiteral("/program"));
    FillInput input;
    input.recipient = sampleRecipient();
    input.recipient.purpose = purpose;
    input.payer = samplePayer();
    input.payer.FIOplt = payerName;
    input.omitRecipient = omitRecipient;
    input.omitPayer = omitPayer;
    input.amount = {amountText, amountValue};

    fill.ReplaceAll(input);
    QCOMPARE(document.plainText().trimmed(), expected);
    QCOMPARE(fill.PaymentAmountText(), amountText);
    QCOMPARE(fill.PaymentAmountValue(), amountValue);

    // The fill starts from the template every time: a second one gives the same document.
    fill.ReplaceAll(input);
    QCOMPARE(document.plainText().trimmed(), expected);
}

void TestDocumentFill::namesShownWhateverTheOmitFlags()
{
    RichDocument document;
    DocumentFill fill(document, fixtures + QStringLiteral("/program"));
    FillInput input;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    input.omitRecipient = true;
    input.omitPayer = true;
    const FillResult shown = fill.ReplaceAll(input);
    QCOMPARE(shown.payerName, input.payer.FIOplt);
    QCOMPARE(shown.recipientName, input.recipient.name_court);
    // Without an amount both amount placeholders vanish.
    QCOMPARE(document.plainText().trimmed(),
        fixtureText(QString(13, QLatin1Char('|')), QString(5, QLatin1Char('|')), QString(), QString()));
}

void TestDocumentFill::switchingKindsReloadsTheTemplate()
{
    RichDocument document;
    DocumentFill fill(document, fixtures + QStringLiteral("/program"));
    FillInput input;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    input.amount = startupPaymentAmount();
    const QString sum = QLocale().toCurrencyString(1000.0);

    fill.ReplaceAll(input);
    const QString receipt = document.plainText();
    QVERIFY(receipt.startsWith(QStringLiteral("К: Арбитражный суд|")));

    input.documentKind = PaymentOrderKind;
    fill.ReplaceAll(input);
    QCOMPARE(document.plainText().trimmed(),
        QStringLiteral("ПЛАТЕЖКА ") + input.recipient.dest + QLatin1Char(' ') + input.payer.FIOplt + QLatin1Char(' ')
            + sum);

    input.documentKind = ReceiptKind;
    fill.ReplaceAll(input);
    QCOMPARE(document.plainText(), receipt);
}

void TestDocumentFill::templateReadOnceUntilItsFileChanges()
{
    QTemporaryDir program;
    QVERIFY(program.isValid());
    const QString path = program.filePath(QStringLiteral("kvit3.rtf"));
    auto writeTemplate = [&path](const QByteArray &rtf) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rtf);
    };
    writeTemplate("{\\rtf1 A: #1# #101#\\par}");

    RichDocument document;
    DocumentFill fill(document, program.path());
    FillInput input;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    fill.ReplaceAll(input);
    QCOMPARE(document.plainText(), QStringLiteral("A: Арбитражный суд Иванов Иван Иванович\n"));

    // Each fill starts from the template, not from the last fill.
    input.payer.FIOplt = QStringLiteral("Петров");
    fill.ReplaceAll(input);
    QCOMPARE(document.plainText(), QStringLiteral("A: Арбитражный суд Петров\n"));
    QCOMPARE(fill.templateReads(), 1);

    // A changed file is read again, even one of the same size.
    writeTemplate("{\\rtf1 B: #1# #101#\\par}");
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    fill.ReplaceAll(input);
    QCOMPARE(document.plainText(), QStringLiteral("B: Арбитражный суд Петров\n"));
    QCOMPARE(fill.templateReads(), 2);

    // A file gone is reported, and a later fill with it back works again.
    QVERIFY(QFile::remove(path));
    QVERIFY_THROWS_EXCEPTION(VeldoraError, fill.ReplaceAll(input));
    writeTemplate("{\\rtf1 C: #1#\\par}");
    fill.ReplaceAll(input);
    QCOMPARE(document.plainText(), QStringLiteral("C: Арбитражный суд\n"));
}

// A template read ahead serves the first fill as the fill's own read would: once, not again
// while its file stays as it was when the read began, read anew when it changed since, and a
// read that failed fails that fill as its own read would, without keeping anything.
void TestDocumentFill::noKindFillsThePresentDocument()
{
    RichDocument document;
    document.load(RtfReader::readFile(fixtures + QStringLiteral("/program/plat.rtf")));
    DocumentFill fill(document, fixtures + QStringLiteral("/program"));
    FillInput input;
    input.documentKind = -1;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();

    fill.ReplaceAll(input);
    // No amount: "#SUM#" at the end of the line is gone.
    QCOMPARE(document.plainText().trimmed(),
        QStringLiteral("ПЛАТЕЖКА ") + input.recipient.dest + QLatin1Char(' ') + input.payer.FIOplt);
}

void TestDocumentFill::unreadableTemplateKeepsTheDocument_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("otherTemplate");
    QTest::newRow("missing") << QStringLiteral("order-only") << QStringLiteral("ПЛАТЕЖКА Казначейство");
    QTest::newRow("not RTF") << QStringLiteral("broken") << QString();
}

void TestDocumentFill::unreadableTemplateKeepsTheDocument()
{
    QFETCH(QString, folder);
    QFETCH(QString, otherTemplate);

    RichDocument document;
    loadBuiltinReceipt(document);
    const QString before = document.plainText();
    DocumentFill fill(document, fixtures + QLatin1Char('/') + folder);
    FillInput input;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();

    try {
        fill.ReplaceAll(input);
        QFAIL("an unreadable template must be reported");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("kvit3.rtf")), qPrintable(error.message()));
    }
    QCOMPARE(document.plainText(), before);

    if (otherTemplate.isEmpty())
        return;
    input.documentKind = PaymentOrderKind;
    fill.ReplaceAll(input);
    QVERIFY(document.plainText().startsWith(otherTemplate));
}

void TestDocumentFill::startupAmount()
{
    const PaymentAmount amount = startupPaymentAmount();
    QCOMPARE(amount.value, 1000 * CurrencyScale);
    QCOMPARE(amount.text, QLocale().toCurrencyString(1000.0));
    QCOMPARE(DocumentFill::amountInWordsText(amount.value), QStringLiteral("1000 ( одна тысяча ) рублей"));
}

void TestDocumentFill::builtinReceipt()
{
    RichDocument document;
    loadBuiltinReceipt(document);
    const QString sample = document.plainText();
    QVERIFY(sample.contains(QStringLiteral("ИЗВЕЩЕНИЕ")));
    QVERIFY(sample.contains(QStringLiteral("КВИТАНЦИЯ")));
    QCOMPARE(sample.count(QStringLiteral("КАССИР")), 2);
    QCOMPARE(sample.count(QStringLiteral("#SUM#")), 4);
    QCOMPARE(sample.count(QStringLiteral("#3#")), 3);
    // The same form as the shipped receipt: the tax form with the payer's status, the ЕКС, the
    // recipient's КПП, the ОКТМО, the sum in words and the payment QR code.
    QCOMPARE(sample.count(QStringLiteral("Форма № ПД-4сб (налог)")), 2);
    QCOMPARE(sample.count(QStringLiteral("#STATUS#")), 2);
    QCOMPARE(sample.count(QStringLiteral("#SOMPR#")), 2);
    QCOMPARE(sample.count(QStringLiteral("#6#")), 3);
    QCOMPARE(sample.count(QStringLiteral("#9#")), 3);
    QCOMPARE(sample.count(QStringLiteral("#QR#")), 2);
    QVERIFY(sample.contains(QStringLiteral("ОКТМО")));
    QVERIFY(!sample.contains(QStringLiteral("ОКАТО")));

    // A fill with no kind chosen works on the sample itself.
    DocumentFill fill(document, fixtures + QStringLiteral("/program"));
    FillInput input;
    input.documentKind = -1;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    input.amount = {QStringLiteral("1 000,00 ₽"), 1000 * CurrencyScale};
    fill.ReplaceAll(input);
    const QString filled = document.plainText();
    QCOMPARE(leftoverPlaceholders(filled), 0);
    QCOMPARE(filled.count(QStringLiteral("1 000,00 ₽")), 4);
    QCOMPARE(filled.count(input.recipient.dest), 3);
}

void TestDocumentFill::shippedTemplates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("written"); // the amount as the document writes it
    QTest::newRow("receipt") << int(ReceiptKind) << QStringLiteral("kvit3.filled.txt")
                             << QStringList{QStringLiteral("1 234,56 ₽"),
                                    QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 56 коп.")};
    // The order in the bank's forms.
    QTest::newRow("payment order") << int(PaymentOrderKind) << QStringLiteral("plat.filled.txt")
                                   << QStringList{QStringLiteral("1234-56"),
                                          QStringLiteral("Одна тысяча двести тридцать четыре рубля 56 копеек")};
}

// The templates that ship beside the program, filled with real-looking details, against a
// checked-in reference of their text.
void TestDocumentFill::shippedTemplates()
{
    QFETCH(int, kind);
    QFETCH(QString, reference);
    QFETCH(QStringList, written);

    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input;
    input.documentKind = kind;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    input.amount = {QStringLiteral("1 234,56 ₽"), Q_INT64_C(12345600)};
    fill.ReplaceAll(input);

    const QString text = document.plainText();
    QCOMPARE(leftoverPlaceholders(text), 0);
    for (const QString &a : written)
        QVERIFY2(text.contains(a), qPrintable(a));
    QVERIFY(text.contains(input.recipient.ks));
    QVERIFY(text.contains(input.recipient.destKPP));
    QCOMPARE(document.pageCount(), 1);

    const QString referencePath = fixtures + QLatin1Char('/') + reference;
    const QString expected = readFile(referencePath);
    if (expected.isEmpty()) {
        // Write what the fill made beside the test program, to be looked at and copied into
        // place; the test fails until a reference is committed.
        const QString made = QCoreApplication::applicationDirPath() + QLatin1Char('/') + reference;
        QFile out(made);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text))
            out.write(text.toUtf8());
        QFAIL(qPrintable(QStringLiteral("reference %1 is missing; this fill is in %2").arg(referencePath, made)));
    }
    QCOMPARE(text, expected);
}

// A fill lays the document out once, at its end; whoever watches the document must hear of the
// change after that, or a view keeps the page count of the template.
void TestDocumentFill::watchersSeeTheFinalLayout()
{
    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input;
    input.recipient = sampleRecipient();
    input.recipient.purpose = QStringLiteral("Государственная пошлина за подачу искового заявления. ").repeated(80);
    input.payer = samplePayer();
    QList<int> seen;
    connect(&document, &RichDocument::contentChanged, this, [&] { seen << document.pageCount(); });

    fill.ReplaceAll(input);
    QVERIFY(document.pageCount() > 1);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), document.pageCount());
}

void TestDocumentFill::paymentOrderBudgetFields_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<bool>("omitPayer");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("bank");
    QTest::newRow("natural person") << QStringLiteral("500100732259") << QStringLiteral("0") << false
                                    << QStringLiteral("13") << QStringLiteral("ПАО Сбербанк");
    QTest::newRow("organisation") << QStringLiteral("7707083893") << QStringLiteral("773601001") << false
                                  << QStringLiteral("01") << QStringLiteral("ПАО Сбербанк");
    QTest::newRow("payer omitted") << QStringLiteral("7707083893") << QStringLiteral("773601001") << true << QString()
                                   << QString();
}

// Field 101 (status) beside the title, 10 (payer's bank), 22 (Код) and 106 (basis) "0".
void TestDocumentFill::paymentOrderBudgetFields()
{
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(bool, omitPayer);
    QFETCH(QString, status);
    QFETCH(QString, bank);

    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input;
    input.documentKind = PaymentOrderKind;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    input.payer.INN = inn;
    input.payer.KPP = kpp;
    input.omitPayer = omitPayer;
    input.amount = {QStringLiteral("1 000,00 ₽"), 1000 * CurrencyScale};
    fill.ReplaceAll(input);

    const QStringList lines = document.plainText().split(QLatin1Char('\n'));
    auto line = [&lines](const QString &start) { return firstLineStarting(lines, start); };
    QCOMPARE(line(QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ")).split(QLatin1Char('\t')).last(), status);
    QCOMPARE(line(QStringLiteral("Сумма прописью")), QStringLiteral("Сумма прописью\tОдна тысяча рублей 00 копеек"));
    QVERIFY(line(QStringLiteral("ИНН")).endsWith(QStringLiteral("Сумма\t1000-00")));
    QCOMPARE(line(QStringLiteral("Получатель")), QStringLiteral("Получатель\tКод\t0\tРез. поле\t"));
    QCOMPARE(
        line(QStringLiteral("18210801000011000110")), QStringLiteral("18210801000011000110\t45000000\t0\t0\t0\t0\t"));
    QCOMPARE(
        lines.at(lines.indexOf(line(QStringLiteral("Банк плательщика"))) - 1).split(QLatin1Char('\t')).first(), bank);
}

void TestDocumentFill::calculationSheet_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("calculated"); // a calculation handed over
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("cited");
    QTest::newRow("calculated") << int(AmountSource::Calculated) << true
                                << QStringLiteral("Сумма рассчитана программой по приведенному расчету.") << true;
    QTest::newRow("initial amount, nothing calculated")
        << int(AmountSource::Calculated) << false
        << QStringLiteral("Сумма задана по умолчанию; расчет программой не выполнялся.") << false;
    QTest::newRow("typed") << int(AmountSource::Typed) << true
                           << QStringLiteral("Сумма введена вручную; расчет программой не выполнялся.") << false;
    QTest::newRow("catalogue") << int(AmountSource::Catalogue) << true
                               << QStringLiteral("Сумма взята из списка госпошлин; расчет программой не выполнялся.")
                               << false;
    QTest::newRow("none") << int(AmountSource::None) << true << QStringLiteral("Сумма госпошлины не указана.") << false;
}

// The shipped calculation sheet: the calculation's lines and articles only behind a calculated
// amount; any other amount says where it came from.
void TestDocumentFill::calculationSheet()
{
    QFETCH(int, source);
    QFETCH(bool, calculated);
    QFETCH(QString, sentence);
    QFETCH(bool, cited);

    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input;
    input.documentKind = CalculationSheetKind;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    input.amount = {QStringLiteral("70 000,00 ₽"), 70000 * CurrencyScale};
    input.amountSource = static_cast<AmountSource>(source);
    input.caseNumber = QStringLiteral("А40-1/2027");
    input.sheetDate = QStringLiteral("04.01.2027");
    if (calculated)
        input.calculation = {QStringLiteral("1 500 000,00 ₽"), QStringLiteral("Россия, 2024"),
            QStringLiteral("Первая строка: пп. 1 п. 1 ст. 333.21 НК РФ.\nВторая строка: 70 000 руб.")};
    fill.ReplaceAll(input);
    const QString text = document.plainText();
    QCOMPARE(leftoverPlaceholders(text), 0);
    QVERIFY2(text.contains(sentence), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("пп. 1 п. 1 ст. 333.21 НК РФ.\nВторая строка")), cited);
    QCOMPARE(text.contains(QStringLiteral("Россия, 2024")), cited);
    QVERIFY(text.contains(QStringLiteral("Дело (обращение):\tА40-1/2027")));
    QVERIFY(text.contains(QStringLiteral("Суд:\tАрбитражный суд")));
    QVERIFY(text.contains(QStringLiteral("(Семьдесят тысяч рублей 00 копеек)")));
    QVERIFY(text.contains(QStringLiteral("Дата расчета:\t04.01.2027")));
    QCOMPARE(document.pageCount(), 1);
}

// An entrepreneur's order with its number and date, the bank's correspondent account, and a
// payer without ИНН whose УИН goes to field 22 and to the receipt's document index.
void TestDocumentFill::paymentOrderPayerWithoutInn()
{
    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input;
    input.documentKind = PaymentOrderKind;
    input.recipient = sampleRecipient();
    input.payer = samplePayer();
    input.payer.INN = QStringLiteral("    ");
    input.payer.KPP = QStringLiteral("    ");
    input.payer.kind = QStringLiteral("ИП");
    input.payer.ks = QStringLiteral("30101810400000000225");
    input.payer.UIN = QStringLiteral("18810177230001234567");
    input.orderNumber = QStringLiteral("42");
    input.orderDate = QStringLiteral("04.01.2027");
    input.amount = {QStringLiteral("1 000,00 ₽"), 1000 * CurrencyScale};
    fill.ReplaceAll(input);

    const QStringList lines = document.plainText().split(QLatin1Char('\n'));
    auto line = [&lines](const QString &start) { return firstLineStarting(lines, start); };
    const QStringList title = line(QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ")).split(QLatin1Char('\t'));
    QVERIFY2(title.contains(QStringLiteral("42")) && title.contains(QStringLiteral("04.01.2027")),
        qPrintable(title.join(QLatin1Char('|'))));
    QVERIFY(line(QStringLiteral("ИНН")).startsWith(QStringLiteral("ИНН 0\tКПП 0\t")));
    QVERIFY(line(samplePayer().FIOplt).startsWith(samplePayer().FIOplt + QStringLiteral(" (ИП)")));
    QCOMPARE(line(QStringLiteral("Банк плательщика")).split(QLatin1Char('\t')).last(),
        QStringLiteral("30101810400000000225"));
    QCOMPARE(line(QStringLiteral("Получатель")), QStringLiteral("Получатель\tКод\t18810177230001234567\tРез. поле\t"));

    input.documentKind = ReceiptKind;
    fill.ReplaceAll(input);
    QVERIFY2(document.plainText().contains(QStringLiteral("Индекс документа: 18810177230001234567")),
        qPrintable(document.plainText().left(400)));
}

void TestDocumentFill::pdfNamesFromTheData_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("caseNumber");
    QTest::addColumn<QString>("court");
    QTest::addColumn<bool>("omitRecipient");
    QTest::addColumn<QString>("name");
    const QString tula = QStringLiteral("Арбитражный суд Тульской области");
    QTest::newRow("order") << int(PaymentOrderKind) << QStringLiteral("12") << QString() << tula << false
                           << QStringLiteral(
                                  "Платежное поручение № 12 от 04.01.2027 — Арбитражный суд Тульской области.pdf");
    QTest::newRow("order, no number") << int(PaymentOrderKind) << QString() << QString() << tula << false
                                      << QStringLiteral("Платежное поручение от 04.01.2027 — Арбитражный суд Тульской "
                                                        "области.pdf");
    QTest::newRow("receipt, recipient omitted")
        << int(ReceiptKind) << QString() << QString() << tula << true << QStringLiteral("Квитанция.pdf");
    QTest::newRow("sheet of a case") << int(CalculationSheetKind) << QString() << QStringLiteral("А68-1/2027") << tula
                                     << false
                                     << QStringLiteral(
                                            "Расчет госпошлины по делу А68-1_2027 — Арбитражный суд Тульской "
                                            "области.pdf");
    QTest::newRow("characters a file system refuses")
        << int(ReceiptKind) << QString() << QString() << QStringLiteral("Суд \"Север\": участок *1*?\n") << false
        << QStringLiteral("Квитанция — Суд Север участок 1.pdf");
}

void TestDocumentFill::pdfNamesFromTheData()
{
    QFETCH(int, kind);
    QFETCH(QString, number);
    QFETCH(QString, caseNumber);
    QFETCH(QString, court);
    QFETCH(bool, omitRecipient);
    QFETCH(QString, name);
    FillInput input;
    input.documentKind = kind;
    input.orderNumber = number;
    input.orderDate = QStringLiteral("04.01.2027");
    input.caseNumber = caseNumber;
    input.recipient.name_court = court;
    input.payer.FIOplt = QStringLiteral("Иванов Иван Иванович");
    input.omitRecipient = omitRecipient;
    QCOMPARE(DocumentNames::pdfFileName(input), name);
    const PdfDocumentInfo info = DocumentNames::pdfInfo(input);
    QVERIFY(name.startsWith(DocumentNames::safeFileName(info.title)));
    QCOMPARE(info.author, QStringLiteral("Иванов Иван Иванович"));
    QCOMPARE(info.subject.isEmpty(), omitRecipient);
    input.omitPayer = true;
    QCOMPARE(DocumentNames::pdfInfo(input).author, QString());
}

QTEST_MAIN(TestDocumentFill)
#include "tst_documentfill.moc"
