// A batch of receipts, each with its payment QR code: a sheet of claims against a court, the
// duty of each by the plug-in in force, and one PDF per row written to a folder, as
// veldora-cli batch does. The goal is 1 000 receipts in at most 9 s on one core, with memory
// flat in the number of rows: the counters give the resident set after a tenth of the rows,
// half of them and all of them.
#include "batch/BatchEngine.h"
#include "batch/CsvReader.h"
#include "calc/uGSPEnginee.h"
#include "richtext/DocumentFonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// `rows` claims of organisations and persons, prices growing from row to row, so that every
// receipt and every code differs.
SheetTable claims(int rows)
{
    QString csv = QStringLiteral("№;Плательщик;ИНН;Адрес;Суд;Получатель;ИНН получателя;КПП получателя;"
                                 "Счет получателя;Банк получателя;БИК получателя;Корсчет;КБК;ОКТМО;Цена иска;Дело\n");
    for (int i = 1; i <= rows; ++i) {
        const bool person = i % 2 == 0;
        csv += QStringLiteral("%1;%2;%3;г. Тула, ул. Ленина, д. %1;Арбитражный суд Тульской области;"
                              "Казначейство России (ФНС России);7727406020;770801001;03100643000000018500;"
                              "ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула;017003983;"
                              "40102810445370000059;18210801000011050110;70701000;%4;А68-%1/2027\n")
                   .arg(i)
                   .arg(person ? QStringLiteral("Иванов Иван Иванович %1").arg(i)
                               : QStringLiteral("ООО «Ромашка-%1»").arg(i))
                   .arg(person ? QStringLiteral("500100732259") : QStringLiteral("7707083893"))
                   .arg(10000 + i * 137);
    }
    return CsvReader::parse(csv.toUtf8());
}

void batchOfReceipts(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const SheetTable sheet = claims(rows);
    const ClaimMapping mapping = ClaimMapping::recognise(sheet.header);
    TGSPManager manager;
    manager.setModulesFindPath(QStringLiteral(VELDORA_PROGRAM_DIR "/Plugins"));
    manager.FindModules();
    const NoCourtsTable courts;
    // The resident set when a tenth of the rows, half of them and all are made.
    double atTenth = 0, atHalf = 0, atEnd = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        BatchOptions options;
        options.outputFolder = folder.path();
        if (state.range(1) == 1)
            options.combinedPdf = folder.filePath(QStringLiteral("all.pdf"));
        BatchEngine engine(manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        const BatchSummary summary = engine.run(sheet, mapping, options, [&](const BatchProgress &p) {
            if (p.done == rows / 10)
                atTenth = residentMegabytes();
            if (p.done == rows / 2)
                atHalf = residentMegabytes();
            return true;
        });
        atEnd = residentMegabytes();
        if (summary.made != rows)
            state.SkipWithError("a row was not made");
    }
    state.counters["rss_tenth_MB"] = atTenth;
    state.counters["rss_half_MB"] = atHalf;
    state.counters["rss_end_MB"] = atEnd;
    state.counters["documents_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
// Arguments: the number of rows; 0 a PDF per row, 1 one combined PDF.
BENCHMARK(batchOfReceipts)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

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
