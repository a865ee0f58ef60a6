// Reading RTF and replace-all over a large document: a generated file of about 1 MB with
// tables and Cyrillic text, like a long template filled with many forms.
//
// Set VELDORA_BENCH_RTF_OUT to a path to also write the generated file there, for comparing
// with other readers.

#include "richtext/RichDocument.h"
#include "rtf/RtfParser.h"
#include "rtf/RtfReader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QTextDocument>

namespace {

QByteArray cyrillic(const QString &text)
{
    // Cyrillic through \'hh as word processors write it for Windows-1251 fonts.
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder(text);
    QByteArray out;
    out.reserve(bytes.size() * 4);
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out.append(c);
        } else {
            out.append("\\'");
            out.append(QByteArray::number(u, 16).rightJustified(2, '0'));
        }
    }
    return out;
}

QByteArray generateDocument(qsizetype targetSize)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0"
                     "{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}{\\f1\\fswiss\\fcharset204 Arial;}}"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red230\\green230\\blue230;}"
                     "\\paperw11906\\paperh16838\\margl1077\\margr567\\margt357\\margb563\n";
    const QByteArray paragraph = cyrillic(
        QStringLiteral("Государственная пошлина уплачивается в рублях, исчисляется в порядке, установленном "
                       "законом, и вносится плательщиком до обращения в суд. Плательщик #101#, адрес #102#. "));
    const QByteArray label = cyrillic(QStringLiteral("Наименование получателя платежа"));
    const QByteArray cell = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                            "\\clbrdrr\\brdrs\\brdrw10";
    int section = 0;
    while (rtf.size() < targetSize) {
        ++section;
        rtf += "\\pard\\qc\\b\\f1\\fs28 " + cyrillic(QStringLiteral("Раздел ")) + QByteArray::number(section)
            + "\\b0\\par\n";
        for (int i = 0; i < 4; ++i)
            rtf += "\\pard\\qj\\fi567\\f0\\fs24 " + paragraph + "{\\u1046?\\u1080?\\u1079?\\u1085?\\u1100?}\\par\n";
        for (int row = 0; row < 6; ++row) {
            rtf += "\\trowd\\trgaph108\\trleft0";
            if (row % 2 == 0)
                rtf +=
                    cell + "\\clvmgf\\cellx2400" + cell + "\\cellx6000" + cell + "\\cellx8000" + cell + "\\cellx10200";
            else
                rtf += cell + "\\clvmrg\\cellx2400" + cell + "\\clcbpat2\\cellx5000" + cell + "\\cellx7000" + cell
                    + "\\cellx10200";
            rtf += "\n\\pard\\intbl\\fs20 " + label + "\\cell #3#\\cell #SUM#\\cell "
                + QByteArray::number(row * 1000 + section) + ",00\\cell\\row\n";
        }
        rtf += "\\pard\\par\n";
    }
    rtf += "}";
    return rtf;
}

const QByteArray &document()
{
    static const QByteArray rtf = [] {
        QByteArray bytes = generateDocument(1024 * 1024);
        const QString out = qEnvironmentVariable("VELDORA_BENCH_RTF_OUT");
        if (!out.isEmpty()) {
            QFile file(out);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        return bytes;
    }();
    return rtf;
}

// The tokenizer and state machine alone: bytes to paragraphs and tables.
void BM_RtfParse(benchmark::State &state)
{
    const QByteArray &rtf = document();
    for (auto _ : state) {
        RtfParser parser;
        parser.parse(rtf);
        benchmark::DoNotOptimize(parser.model().body.size());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfParse)->Unit(benchmark::kMillisecond);

// Reading alone: bytes to QTextDocument, no layout.
void BM_RtfRead(benchmark::State &state)
{
    const QByteArray &rtf = document();
    for (auto _ : state) {
        RichContent content = RtfReader::read(rtf);
        benchmark::DoNotOptimize(content.body.get());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

// What veldora-cli rtf text does in the process: read without choosing faces, then the text.
void BM_RtfText(benchmark::State &state)
{
    const QByteArray &rtf = document();
    for (auto _ : state) {
        RichDocument doc;
        doc.load(RtfReader::read(rtf, RtfFaces::AsWritten));
        benchmark::DoNotOptimize(doc.plainText().size());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfText)->Unit(benchmark::kMillisecond);

// What opening a file costs the view: reading and laying out all pages.
void BM_RtfLoadAndPaginate(benchmark::State &state)
{
    const QByteArray &rtf = document();
    for (auto _ : state) {
        RichDocument doc;
        doc.load(RtfReader::read(rtf));
        benchmark::DoNotOptimize(doc.pageCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfLoadAndPaginate)->Unit(benchmark::kMillisecond);

// One replace-all pass, the step the fill repeats once per placeholder.
void BM_ReplaceAll(benchmark::State &state)
{
    const QByteArray &rtf = document();
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RichDocument doc;
        doc.load(RtfReader::read(rtf));
        state.ResumeTiming();
        replaced = doc.replaceAll(QStringLiteral("#sum#"), QStringLiteral("1 000,00 ₽"));
    }
    state.counters["replaced"] = replaced;
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

// A pass that finds nothing: the search alone.
void BM_ReplaceAllNoMatch(benchmark::State &state)
{
    RichDocument doc;
    doc.load(RtfReader::read(document()));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.replaceAll(QStringLiteral("#106#"), QStringLiteral("x")));
    state.SetBytesProcessed(state.iterations() * document().size());
}
BENCHMARK(BM_ReplaceAllNoMatch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the layout
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
