// The batch draws the bodies of its documents through BodyDrawCache: the decoration recorded
// once from Qt's drawing and played back, the text through the blocks' layouts. The pages must
// look exactly as Qt's own drawing makes them, for every shipped template, empty and filled,
// whether the drawing was recorded for this document or for another of the same shape.
#include "document/BuiltinReceipt.h"
#include "document/DocumentFill.h"
#include "richtext/BodyDrawCache.h"
#include "richtext/LayoutUnits.h"
#include "richtext/PagePainter.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(FillInput)

namespace {

// Page `page` of `document` at 150 dpi, drawn by Qt or through `bodies`.
QImage rendered(const RichDocument &document, int page, BodyDrawCache *bodies)
{
    const PageSetup &setup = document.pageSetup();
    constexpr qreal dpi = 150;
    const qreal scale = dpi / LayoutUnits::DotsPerInch;
    QImage image(int(setup.paperWidth * scale) + 1, int(setup.paperHeight * scale) + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PagePainter(document, bodies).paintPage(painter, page, QRectF(), 0, 0);
    return image;
}

// The number of pixels in which the two images differ by more than the rounding of blending
// two dark things onto one pixel in another order: a border's smoothed edge and the smoothed
// edge of a letter touching it are blended the other way round when the text comes after all
// the decoration (one level of 255 at a few pixels of a page).
qsizetype differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    constexpr int Rounding = 2;
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            count += std::abs(qRed(la[x]) - qRed(lb[x])) > Rounding
                || std::abs(qGreen(la[x]) - qGreen(lb[x])) > Rounding
                || std::abs(qBlue(la[x]) - qBlue(lb[x])) > Rounding;
        }
    }
    return count;
}

// Every page of `document` drawn through `bodies` is Qt's page, pixel for pixel.
void compareWithQt(const RichDocument &document, BodyDrawCache &bodies, const char *what)
{
    document.ensureLayout();
    for (int page = 0; page < document.pageCount(); ++page) {
        const QImage qt = rendered(document, page, nullptr);
        const QImage cached = rendered(document, page, &bodies);
        const qsizetype differing = differingPixels(qt, cached);
        if (differing != 0) {
            qt.save(QDir::temp().filePath(QStringLiteral("bodydrawing-qt.png")));
            cached.save(QDir::temp().filePath(QStringLiteral("bodydrawing-cached.png")));
        }
        QVERIFY2(differing == 0,
            qPrintable(
                QStringLiteral("%1, page %2: %3 pixels differ").arg(QLatin1String(what)).arg(page + 1).arg(differing)));
    }
}

RecipientFillText court()
{
    RecipientFillText r;
    r.name_court = QStringLiteral("Арбитражный суд Тульской области");
    r.dest = QStringLiteral("Казначейство России (ФНС России)");
    r.destINN = QStringLiteral("7727406020");
    r.destKPP = QStringLiteral("770801001");
    r.bank_name = QStringLiteral("ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула");
    r.bik = QStringLiteral("017003983");
    r.numer = QStringLiteral("03100643000000018500");
    r.ks = QStringLiteral("40102810445370000059");
    r.kbk = QStringLiteral("18210801000011050110");
    r.OKATO = QStringLiteral("70701000");
    r.purpose = QStringLiteral("Государственная пошлина");
    return r;
}

FillInput claim(int kind, const QString &payer, const QString &amount, Currency value,
    const QString &inn = QStringLiteral("500100732259"))
{
    FillInput input;
    input.documentKind = kind;
    input.recipient = court();
    input.payer.FIOplt = payer;
    input.payer.Adres = QStringLiteral("г. Тула, ул. Ленина, д. 1");
    input.payer.INN = inn;
    input.amount = {amount, value};
    return input;
}

} // namespace

class TestBodyDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedTemplatesAsQtDrawsThem_data();
    void shippedTemplatesAsQtDrawsThem();
    void filledDocumentsAsQtDrawsThem();
    void underlinedTextIsLeftToQt();
};

void TestBodyDrawing::shippedTemplatesAsQtDrawsThem_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"kvit3.rtf", "plat.rtf", "rasch.rtf", "vozvrat.rtf", "zachet.rtf"})
        QTest::newRow(name) << QDir(QStringLiteral(VELDORA_PROGRAM_DIR)).filePath(QLatin1String(name));
    QTest::newRow("built-in receipt") << QString();
}

// Each template as it is shipped, placeholders and all: drawn once to record, once more from
// the recording.
void TestBodyDrawing::shippedTemplatesAsQtDrawsThem()
{
    QFETCH(QString, file);
    RichDocument document;
    if (file.isEmpty())
        loadBuiltinReceipt(document);
    else
        document.load(RtfReader::readFile(file));
    BodyDrawCache bodies;
    compareWithQt(document, bodies, "recorded");
    compareWithQt(document, bodies, "played back");
    QCOMPARE(bodies.recordings(), document.pageCount());
    QCOMPARE(bodies.playbacks(), 2 * document.pageCount());
}

// A batch's sequence: receipts, payment orders and calculation sheets one after another through
// one cache, with payers whose names fit their line and one whose name takes more lines and
// changes the shape of the page. Each page is Qt's, and the receipts of the same shape share
// one recording (which receipts of different names have one shape depends on the fonts).
void TestBodyDrawing::filledDocumentsAsQtDrawsThem()
{
    const QString longName = QStringLiteral("Общество с ограниченной ответственностью «Управляющая компания "
                                            "жилищно-коммунального хозяйства Центрального района города Тулы»");
    const QList<FillInput> inputs = {
        claim(
            ReceiptKind, QStringLiteral("Иванов Иван Иванович"), QStringLiteral("1 000,00 руб."), 1000 * CurrencyScale),
        claim(PaymentOrderKind, QStringLiteral("ООО «Ромашка»"), QStringLiteral("2 137,00"), 2137 * CurrencyScale),
        // The first receipt again with another ИНН: its shape is the first one's whatever the
        // fonts, as digits are all of one width, so its pages are played back from the first's.
        claim(ReceiptKind, QStringLiteral("Иванов Иван Иванович"), QStringLiteral("1 000,00 руб."),
            1000 * CurrencyScale, QStringLiteral("710400123456")),
        claim(
            ReceiptKind, QStringLiteral("Петров Пётр Петрович"), QStringLiteral("5 412,00 руб."), 5412 * CurrencyScale),
        claim(ReceiptKind, longName, QStringLiteral("70 000,00 руб."), 70000 * CurrencyScale),
        claim(
            CalculationSheetKind, QStringLiteral("Сидоров С. С."), QStringLiteral("400,00 руб."), 400 * CurrencyScale),
        claim(ReceiptKind, QStringLiteral("Иванова Мария Ивановна"), QStringLiteral("3 000,00 руб."),
            3000 * CurrencyScale),
    };
    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    BodyDrawCache bodies;
    int pages = 0;
    for (const FillInput &input : inputs) {
        fill.ReplaceAll(input);
        compareWithQt(document, bodies, qPrintable(input.payer.FIOplt));
        if (QTest::currentTestFailed())
            return;
        pages += document.pageCount();
    }
    QCOMPARE(bodies.playbacks(), pages);
    QVERIFY2(bodies.recordings() < pages, "receipts of one shape share a recording");
}

// Underlines are drawn by Qt's line drawing at the length of the text: such a body is not
// recorded but drawn by Qt.
void TestBodyDrawing::underlinedTextIsLeftToQt()
{
    RichDocument document;
    document.load(RtfReader::read("{\\rtf1 Plain \\ul underlined\\ul0 text}"));
    document.ensureLayout();
    BodyDrawCache bodies;
    compareWithQt(document, bodies, "underlined");
    QCOMPARE(bodies.playbacks(), 0);
}

QTEST_MAIN(TestBodyDrawing)
#include "tst_bodydrawing.moc"
