// The program's start-up in its phases, so that a change that slows one of them shows: the
// application object (once, cold), then for each iteration the windows, the command line with
// the store and the first fill, showing the main window, the first layout of the document and
// the first picture of the window. The data folder is a temporary one; the first iteration
// makes it as a first start would.
#include "app/MAIN.h"
#include "app/Startup.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraApplication.h"
#include "platform/VeldoraIdentity.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "richtext/RichTextView.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

double applicationMs = 0;

double lap(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void startup(benchmark::State &state)
{
    double windows = 0, store = 0, fill = 0, show = 0, layout = 0, picture = 0;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        double fillThisRun = 0;
        {
            VeldoraProgram program;
            program.programFolder = QStringLiteral(VELDORA_PROGRAM_DIR);
            QElapsedTimer timer;
            timer.start();
            program.createAll();
            windows += lap(timer);

            // The store's opening runs the first fill; the fill is counted apart, as the time
            // of the same fill made again over the same details.
            timer.restart();
            program.loadFromParam({});
            const double opened = lap(timer);
            QElapsedTimer fillTimer;
            fillTimer.start();
            program.Form1->ReplaceAll();
            fillThisRun = lap(fillTimer);
            store += opened - fillThisRun;
            fill += fillThisRun;

            timer.restart();
            program.Form1->showMaximized();
            QCoreApplication::processEvents();
            show += lap(timer);

            timer.restart();
            benchmark::DoNotOptimize(program.Form1->WPRichText1->document().pageCount());
            layout += lap(timer);

            timer.restart();
            const QPixmap shot = program.Form1->grab();
            benchmark::DoNotOptimize(shot.cacheKey());
            picture += lap(timer);
            program.Form1->hide();
        }
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
    }
    const double n = double(state.iterations());
    state.counters["app_ms"] = applicationMs;
    state.counters["windows_ms"] = windows / n;
    state.counters["store_ms"] = store / n;
    state.counters["fill_ms"] = fill / n;
    state.counters["show_ms"] = show / n;
    state.counters["layout_ms"] = layout / n;
    state.counters["picture_ms"] = picture / n;
}

} // namespace

BENCHMARK(startup)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());

    // The application object as the program makes it, timed once: it is made once per run.
    QElapsedTimer timer;
    timer.start();
    VeldoraApplication app(argc, argv);
    VeldoraIdentity::nameApplication();
    Prompts::install(std::make_unique<ScriptedPrompts>()); // a message must not stop the run
    Prompts::setDefaultCaption(QStringLiteral("Велдора"));
    DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
    applicationMs = lap(timer);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
