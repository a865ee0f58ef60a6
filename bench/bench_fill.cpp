// One whole fill of the shipped receipt: loading kvit3.rtf and the 22 replace-all passes, as
// every change of the details or the amount runs it; and the same up to the first page laid
// out, which is what a person waits for (the receipt's QR symbol is encoded meanwhile).
#include "document/DocumentFill.h"
#include "document/PaymentAmount.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

#include <QGuiApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

namespace {

FillInput sampleInput(int kind)
{
    FillInput input;
    input.documentKind = kind;
    input.recipient = {QStringLiteral("Арбитражный суд Тульской области"), QStringLiteral("Первая "),
        QStringLiteral("Казначейство России (ФНС России)"),
        QStringLiteral("ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула"),
        QStringLiteral("03100643000000018500"), QStringLiteral("40102810445370000059"), QStringLiteral("017003983"),
        QStringLiteral("7727406020"), QStringLiteral("770801001"), QStringLiteral("18210801000011000110"),
        QStringLiteral("70701000"), QStringLiteral("Государственная пошлина за подачу искового заявления"),
        QStringLiteral("16.01.2023"), QStringLiteral("Юрист")};
    input.payer.FIOplt = QStringLiteral("Иванов Иван Иванович");
    input.payer.Adres = QStringLiteral("г. Тула, ул. Ленина, д. 1");
    input.payer.INN = QStringLiteral("771234567890");
    input.payer.numer = QStringLiteral("40817810000000000001");
    input.payer.bik = QStringLiteral("044525225");
    input.payer.KPP = QStringLiteral("0");
    input.payer.bank_name = QStringLiteral("ПАО СБЕРБАНК");
    return input;
}

void fillShippedTemplate(benchmark::State &state)
{
    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input = sampleInput(static_cast<int>(state.range(0)));
    input.amount = startupPaymentAmount();
    for (auto _ : state)
        fill.ReplaceAll(input);
}

// One fill with its pages laid out. Not inlined, so that a profiler can count the timed fills
// alone: valgrind --tool=callgrind --toggle-collect='*fillAndLayOut*' bench_fill
// --benchmark_filter=fillToFirstPage/0 --benchmark_min_time=0.01
[[gnu::noinline]] int fillAndLayOut(DocumentFill &fill, const RichDocument &document, const FillInput &input)
{
    fill.ReplaceAll(input);
    return document.pageCount();
}

// The fill and the layout of its pages: what it takes until the changed document can be shown.
// The first fill (template read, fonts loaded) happens before the timing, as in the program,
// where the start-up fills once before anything is changed.
void fillToFirstPage(benchmark::State &state)
{
    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input = sampleInput(static_cast<int>(state.range(0)));
    input.amount = startupPaymentAmount();
    fill.ReplaceAll(input);
    document.pageCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(fillAndLayOut(fill, document, input));
}

// The load alone, to tell the reader's share of a fill from the replacing.
void loadShippedTemplate(benchmark::State &state)
{
    RichDocument document;
    const QString path =
        DocumentFill(document, QStringLiteral(VELDORA_PROGRAM_DIR)).templatePath(static_cast<int>(state.range(0)));
    for (auto _ : state)
        document.load(RtfReader::readFile(path));
}

} // namespace

BENCHMARK(fillShippedTemplate)->Arg(ReceiptKind)->Arg(PaymentOrderKind)->Unit(benchmark::kMillisecond);
BENCHMARK(fillToFirstPage)->Arg(ReceiptKind)->Arg(PaymentOrderKind)->Unit(benchmark::kMillisecond);
BENCHMARK(loadShippedTemplate)->Arg(ReceiptKind)->Arg(PaymentOrderKind)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR)); // as the program does
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
