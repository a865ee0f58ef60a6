#include "document/DocumentFill.h"
#include "document/PaymentAmount.h"
#include "document/PaymentQr.h"
#include "platform/TextEncoding.h"
#include "tests/support/TestTools.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

Q_DECLARE_METATYPE(FillInput)

namespace {

// The tax service's details for court duty, with the ОКТМО of a Moscow district court.
RecipientFillText taxService()
{
    RecipientFillText r;
    r.name_court = QStringLiteral("Мещанский районный суд г. Москвы");
    r.dest = QStringLiteral("Казначейство России (ФНС России)");
    r.destINN = QStringLiteral("7727406020");
    r.destKPP = QStringLiteral("770701001");
    r.bank_name = QStringLiteral("ОКЦ № 7 ГУ Банка России по ЦФО//УФК по Тульской области, г Тула");
    r.bik = QStringLiteral("017003983");
    r.numer = QStringLiteral("03100643000000018500");
    r.ks = QStringLiteral("40102810445370000059");
    r.kbk = QStringLiteral("18210803010011050110");
    r.OKATO = QStringLiteral("45378000");
    r.purpose = QStringLiteral("Государственная пошлина за подачу искового заявления");
    return r;
}

PayerFillText person()
{
    PayerFillText p;
    p.FIOplt = QStringLiteral("Иванов Иван Иванович");
    p.Adres = QStringLiteral("г. Тула, ул. Ленина, д. 1");
    p.INN = QStringLiteral("500100732259");
    p.KPP = QStringLiteral("0");
    return p;
}

FillInput fullInput()
{
    FillInput input;
    input.recipient = taxService();
    input.payer = person();
    return input;
}

const Currency thousand = 1000 * CurrencyScale;

const QString fullPayload =
    QStringLiteral("ST00011|Name=Казначейство России (ФНС России)|PersonalAcc=03100643000000018500"
                   "|BankName=ОКЦ № 7 ГУ Банка России по ЦФО|BIC=017003983|CorrespAcc=40102810445370000059"
                   "|PayeeINN=7727406020|KPP=770701001|CBC=18210803010011050110|OKTMO=45378000"
                   "|Purpose=Государственная пошлина за подачу искового заявления|Sum=100000|DrawerStatus=13"
                   "|PaytReason=0|TaxPeriod=0|DocNo=0|DocDate=0|PayerINN=500100732259|LastName=Иванов"
                   "|FirstName=Иван|MiddleName=Иванович|PayerAddress=г. Тула, ул. Ленина, д. 1|UIN=0");

QString tool(const char *name)
{
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        qWarning("%s is missing: scripts/deps installs it", name);
    return path;
}

// What zbar reads in a picture: the bytes of every QR symbol, one after another (in binary
// mode zbar puts nothing between them).
QByteArray decode(const QString &png)
{
    const QString zbarimg = tool("zbarimg");
    if (zbarimg.isEmpty())
        return {};
    QProcess zbar;
    zbar.start(zbarimg,
        {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), QStringLiteral("--nodbus"), png});
    zbar.waitForFinished(60000);
    return zbar.readAllStandardOutput();
}

// The boxes of the large dark squares within `area` of a page: bands of rows with dark pixels
// (gaps under `gap` pixels bridged) at least `minSide` tall, each with the columns it darkens.
QList<QRect> darkBlocks(const QImage &page, const QRect &area, int gap, int minSide)
{
    auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    QList<QRect> blocks;
    int top = -1;
    int last = -1;
    auto close = [&] {
        if (top < 0 || last - top + 1 < minSide)
            return;
        int left = area.right();
        int right = area.left();
        for (int y = top; y <= last; ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (dark(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        blocks << QRect(QPoint(left, top), QPoint(right, last));
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool any = false;
        for (int x = area.left(); x <= area.right() && !any; ++x)
            any = dark(x, y);
        if (!any)
            continue;
        if (top >= 0 && y - last > gap) {
            close();
            top = -1;
        }
        if (top < 0)
            top = y;
        last = y;
    }
    close();
    return blocks;
}

// Pictures in the document's body.
int images(const RichDocument &document)
{
    int count = 0;
    for (QTextBlock block = document.body()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    return count;
}

} // namespace

class TestPaymentQr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullRecord();
    void payloads_data();
    void payloads();
    void noCode_data();
    void noCode();
    void outsideWindows1251IsUtf8();
    void symbolReadsBack();
    void filledReceiptCarriesTheCode();
    void templateWithoutTheCode();
};

// `input` with the amount a fill would take from the box.
FillInput withAmount(FillInput input, const QString &text, Currency value)
{
    input.amount = {text, value};
    return input;
}

void TestPaymentQr::fullRecord()
{
    const PaymentQrPayload payload =
        PaymentQr::payload(withAmount(fullInput(), QStringLiteral("1 000,00 ₽"), thousand));
    QCOMPARE(payload.text, fullPayload);
    QVERIFY(payload.reason.isEmpty());
    // Windows-1251: one byte a character, the header in ASCII.
    QCOMPARE(payload.bytes.size(), fullPayload.size());
    QCOMPARE(decodeWindows1251(payload.bytes), fullPayload);
}

void TestPaymentQr::payloads_data()
{
    QTest::addColumn<FillInput>("input");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("expected");

    const QString mandatory =
        QStringLiteral("Name=Казначейство России (ФНС России)|PersonalAcc=03100643000000018500"
                       "|BankName=ОКЦ № 7 ГУ Банка России по ЦФО|BIC=017003983|CorrespAcc=40102810445370000059");
    const QString zeros = QStringLiteral("PaytReason=0|TaxPeriod=0|DocNo=0|DocDate=0");

    FillInput sparse;
    sparse.recipient = taxService();
    sparse.recipient.kbk = QStringLiteral("    ");
    sparse.recipient.OKATO = QStringLiteral("по месту нахождения суда");
    sparse.recipient.purpose.clear();
    sparse.omitPayer = true;
    QTest::newRow("sparse: no payer, no amount, no КБК, a note for the ОКТМО") << sparse << qint64(0)
                                                                               << QStringLiteral("ST00011|") + mandatory
            + QStringLiteral("|PayeeINN=7727406020|KPP=770701001|") + zeros + QStringLiteral("|UIN=0");

    FillInput clash = fullInput();
    clash.recipient.purpose = QStringLiteral("Пошлина | иск");
    clash.payer = {};
    QTest::newRow("a value holds the separator")
        << clash << qint64(0)
        << QStringLiteral("ST00011#") + QString(mandatory).replace(QLatin1Char('|'), QLatin1Char('#'))
            + QStringLiteral("#PayeeINN=7727406020#KPP=770701001#CBC=18210803010011050110#OKTMO=45378000"
                             "#Purpose=Пошлина | иск#DrawerStatus=13#PaytReason=0#TaxPeriod=0#DocNo=0#DocDate=0#UIN=0");

    FillInput clash2 = clash;
    clash2.recipient.purpose = QStringLiteral("Пошлина | иск #1");
    clash2.recipient.purpose += QStringLiteral(";");
    QTest::newRow("the first two separators taken")
        << clash2 << qint64(0)
        << QStringLiteral("ST00011:") + QString(mandatory).replace(QLatin1Char('|'), QLatin1Char(':'))
            + QStringLiteral(
                ":PayeeINN=7727406020:KPP=770701001:CBC=18210803010011050110:OKTMO=45378000"
                ":Purpose=Пошлина | иск #1;:DrawerStatus=13:PaytReason=0:TaxPeriod=0:DocNo=0:DocDate=0:UIN=0");

    FillInput longBank = sparse;
    longBank.recipient.bank_name = QStringLiteral("ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула");
    QTest::newRow("long bank name: the Bank of Russia division") << longBank << qint64(0)
                                                                 << QStringLiteral("ST00011|")
            + QString(mandatory).replace(
                QStringLiteral("ОКЦ № 7 ГУ Банка России по ЦФО"), QStringLiteral("ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ"))
            + QStringLiteral("|PayeeINN=7727406020|KPP=770701001|") + zeros + QStringLiteral("|UIN=0");

    FillInput longBank2 = sparse;
    longBank2.recipient.bank_name = QStringLiteral("Публичное акционерное общество «Сбербанк России», г. Москва");
    QTest::newRow("long bank name cut at 45") << longBank2 << qint64(0)
                                              << QStringLiteral("ST00011|")
            + QString(mandatory).replace(QStringLiteral("ОКЦ № 7 ГУ Банка России по ЦФО"),
                QStringLiteral("Публичное акционерное общество «Сбербанк Росс"))
            + QStringLiteral("|PayeeINN=7727406020|KPP=770701001|") + zeros + QStringLiteral("|UIN=0");

    FillInput organisation = fullInput();
    organisation.payer.FIOplt = QStringLiteral("ПАО Сбербанк");
    organisation.payer.INN = QStringLiteral("7707083893");
    organisation.payer.Adres.clear();
    organisation.recipient.purpose = QStringLiteral("Пошлина за иск к #101#, сумма #SUM#");
    QTest::newRow("organisation; placeholders inside a value") << organisation
                                                               << qint64(12345600)
                                                               // The rouble sign has no byte in Windows-1251: UTF-8.
                                                               << QStringLiteral("ST00012|") + mandatory
            + QStringLiteral("|PayeeINN=7727406020|KPP=770701001|CBC=18210803010011050110|OKTMO=45378000"
                             "|Purpose=Пошлина за иск к ПАО Сбербанк, сумма 1 234,56 "
                             "₽|Sum=123456|DrawerStatus=01|")
            + zeros + QStringLiteral("|PayerINN=7707083893|LastName=ПАО Сбербанк|UIN=0");

    // A payer without ИНН: the УИН goes into the code and no PayerINN; of an 11-digit ОКТМО the
    // first 8 digits, as the Bank of Russia takes 8 only.
    FillInput noInn = fullInput();
    noInn.payer.INN = QStringLiteral("    ");
    noInn.payer.UIN = QStringLiteral(" 18810177230001234567 ");
    noInn.recipient.OKATO = QStringLiteral("45378000001");
    QTest::newRow("no ИНН, a УИН; ОКТМО of 11") << noInn << qint64(0)
                                                << QStringLiteral("ST00011|") + mandatory
            + QStringLiteral("|PayeeINN=7727406020|KPP=770701001|CBC=18210803010011050110|OKTMO=45378000"
                             "|Purpose=Государственная пошлина за подачу искового заявления|DrawerStatus=13|")
            + zeros
            + QStringLiteral("|LastName=Иванов|FirstName=Иван|MiddleName=Иванович"
                             "|PayerAddress=г. Тула, ул. Ленина, д. 1|UIN=18810177230001234567");
}

void TestPaymentQr::payloads()
{
    QFETCH(FillInput, input);
    QFETCH(qint64, amount);
    QFETCH(QString, expected);
    const QString amountText = amount > 0 ? QStringLiteral("1 234,56 ₽") : QString();
    const PaymentQrPayload payload = PaymentQr::payload(withAmount(input, amountText, amount));
    QCOMPARE(payload.text, expected);
    // The standard's own rules: no separator at the end, the five mandatory pairs first.
    QVERIFY(!payload.text.endsWith(payload.text.at(7)));
}

void TestPaymentQr::noCode_data()
{
    QTest::addColumn<FillInput>("input");
    QTest::addColumn<QString>("reason");
    FillInput omitted = fullInput();
    omitted.omitRecipient = true;
    QTest::newRow("recipient omitted") << omitted << QStringLiteral("получатель не указывается в документе");
    FillInput blanks = fullInput();
    blanks.recipient = {};
    blanks.recipient.dest = QStringLiteral("    ");
    QTest::newRow("initial blanks") << blanks << QStringLiteral("не указан реквизит: наименование получателя");
    FillInput noEks = fullInput();
    noEks.recipient.ks.clear();
    QTest::newRow("no ЕКС") << noEks << QStringLiteral("не указан реквизит: кор. счет банка получателя (ЕКС)");
    FillInput badAccount = fullInput();
    badAccount.recipient.numer = QStringLiteral("0310064300000001850");
    QTest::newRow("short account") << badAccount << QStringLiteral("неверен реквизит: счет получателя (20 цифр)");
    FillInput everySeparator = fullInput();
    everySeparator.recipient.purpose = QStringLiteral("|#;:^_~{}!$%&()*+,/@");
    QTest::newRow("every separator in a value")
        << everySeparator << QStringLiteral("реквизиты содержат все допустимые разделители");
}

void TestPaymentQr::noCode()
{
    QFETCH(FillInput, input);
    QFETCH(QString, reason);
    const PaymentQrPayload payload = PaymentQr::payload(withAmount(input, QString(), thousand));
    QVERIFY(payload.isEmpty());
    QVERIFY(payload.text.isEmpty());
    QCOMPARE(payload.reason, reason);
    QVERIFY(PaymentQr::symbol(payload.bytes).isNull());
}

void TestPaymentQr::outsideWindows1251IsUtf8()
{
    FillInput input = fullInput();
    input.payer.FIOplt = QStringLiteral("Müller Hans");
    const PaymentQrPayload payload = PaymentQr::payload(withAmount(input, QString(), thousand));
    QVERIFY(payload.text.startsWith(QStringLiteral("ST00012|")));
    QVERIFY(payload.text.contains(QStringLiteral("|LastName=Müller Hans|")));
    QCOMPARE(payload.bytes, payload.text.toUtf8());
}

void TestPaymentQr::symbolReadsBack()
{
    VELDORA_REQUIRE_TOOL("zbarimg");
    const PaymentQrPayload payload = PaymentQr::payload(withAmount(fullInput(), QString(), thousand));
    const QImage image = PaymentQr::symbol(payload.bytes);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), image.height());
    QCOMPARE(image.width() % PaymentQr::PixelsPerModule, 0);
    // The quiet zone is white.
    QCOMPARE(image.pixelColor(3 * PaymentQr::PixelsPerModule, image.height() / 2), QColor(Qt::white));
    const double side = PaymentQr::printedSide(image);
    QCOMPARE(side, PaymentQr::SideMillimetres);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("symbol.png"));
    QVERIFY(image.save(png));
    QCOMPARE(decode(png), payload.bytes);
}

// The size a fill lays the pages out with before the symbol is encoded is the size of the
// symbol made: at each version's last byte and the first byte of the next, up to the largest,
// where the sizes grow and level off; nothing past what a symbol holds.
// The shipped receipt, filled and written as PDF, carries the code in both halves, about 30 mm
// square in the left column; zbar reads it back as the payload.
void TestPaymentQr::filledReceiptCarriesTheCode()
{
    VELDORA_REQUIRE_TOOL("zbarimg");
    VELDORA_REQUIRE_TOOL("pdftoppm");
    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input = fullInput();
    input.amount = {QStringLiteral("1 000,00 руб."), 1000 * CurrencyScale};
    // A fill before it with another sum: the codes read back must be the last fill's, not a
    // picture kept from the copy of the template or the fill before.
    FillInput before = input;
    before.amount = {QStringLiteral("5,00 руб."), 5 * CurrencyScale};
    fill.ReplaceAll(before);
    fill.ReplaceAll(input);
    QVERIFY(!document.plainText().contains(QStringLiteral("#QR#")));
    QCOMPARE(document.pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kvit.pdf"));
    document.exportPdf(pdf);
    const QString pdftoppm = tool("pdftoppm");
    QVERIFY(!pdftoppm.isEmpty());
    constexpr int dpi = 300;
    QProcess render;
    render.start(pdftoppm,
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
            dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(60000));
    const QString png = dir.filePath(QStringLiteral("page.png"));
    const QImage page(png);
    QVERIFY(!page.isNull());

    // zbar reads both codes, and they say what the fill encoded.
    const PaymentQrPayload payload = PaymentQr::payload(input);
    QVERIFY(!payload.isEmpty());
    QCOMPARE(decode(png), payload.bytes + payload.bytes);

    // Both in the 50 mm left column (the page's left margin is 19 mm), one in each half, about
    // 30 mm square with the quiet zone, centred in the column.
    const double mm = dpi / 25.4;
    const QRect column(QPoint(qRound(21 * mm), 0), QPoint(qRound(67 * mm), page.height() - 1));
    QList<QRect> blocks = darkBlocks(page, column, qRound(1.5 * mm), qRound(15 * mm));
    // The labels of the details table below the form make blocks of their own: text is sparse,
    // a QR symbol about half dark.
    blocks.removeIf([&page](const QRect &b) {
        qint64 darkPixels = 0;
        for (int y = b.top(); y <= b.bottom(); ++y)
            for (int x = b.left(); x <= b.right(); ++x)
                darkPixels += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        const double share = double(darkPixels) / (double(b.width()) * b.height());
        return qAbs(b.width() - b.height()) > b.height() / 10 || share < 0.3;
    });
    QCOMPARE(blocks.size(), 2);
    for (const QRect &block : blocks) {
        // Without the quiet zone of four modules a side.
        const double side = block.width() / mm;
        QVERIFY2(side > 24.0 && side < 30.0, qPrintable(QString::number(side)));
        QVERIFY(qAbs(block.width() - block.height()) <= 3);
        const double centre = block.center().x() / mm;
        QVERIFY2(qAbs(centre - (19.0 + 25.0)) < 1.5, qPrintable(QString::number(centre)));
    }
    // The notice's code in the upper half of the form, the receipt's some 90 mm below it.
    const double distance = (blocks.at(1).top() - blocks.at(0).top()) / mm;
    QVERIFY2(distance > 80.0 && distance < 110.0, qPrintable(QString::number(distance)));
    QVERIFY2(blocks.at(0).top() / mm < 60.0, qPrintable(QString::number(blocks.at(0).top() / mm)));

    // After a fill with codes, one without: the placeholders go, no picture comes.
    FillInput withoutRecipient = input;
    withoutRecipient.omitRecipient = true;
    fill.ReplaceAll(withoutRecipient);
    QVERIFY(!document.plainText().contains(QStringLiteral("#QR#"), Qt::CaseInsensitive));
    QCOMPARE(images(document), 0);
}

void TestPaymentQr::templateWithoutTheCode()
{
    RichDocument document;
    document.load(RtfReader::read("{\\rtf1\\ansi Sum: #SUM# QR: [#qr#]\\par}"));
    const PaymentQrPayload payload = PaymentQr::payload(withAmount(fullInput(), QString(), thousand));
    QCOMPARE(PaymentQr::replacePlaceholder(document, payload), 1);
    QCOMPARE(images(document), 1);
    QVERIFY(document.plainText().contains(QStringLiteral("Sum: #SUM# QR: [")));
    document.load(RtfReader::read("{\\rtf1\\ansi QR: [#QR#]\\par}"));
    QCOMPARE(PaymentQr::replacePlaceholder(document, PaymentQrPayload()), 1);
    QCOMPARE(images(document), 0);
    QCOMPARE(document.plainText().trimmed(), QStringLiteral("QR: []"));
    document.load(RtfReader::read("{\\rtf1\\ansi No code here\\par}"));
    QCOMPARE(PaymentQr::replacePlaceholder(document, payload), 0);
}

QTEST_MAIN(TestPaymentQr)
#include "tst_paymentqr.moc"
