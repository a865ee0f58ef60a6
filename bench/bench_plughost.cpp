// One calculation of a shipped plug-in through its host (veldora-plughost), as the calculation
// window asks at every change of the price: the round trip over the pipe and the plug-in's
// own work. Goal: well under 1 ms, so that typing in the price stays instant. Beside it, the
// same plug-in loaded into this process, for what the process boundary costs.

#include "calc/GSPBoundary.h"
#include "calc/PluginHost.h"
#include "platform/VeldoraIdentity.h"

#include "sdk/GSPCalcSDK.h"

#include <QCoreApplication>
#include <QLibrary>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const QString Plugin = QStringLiteral(VELDORA_PROGRAM_DIR "/Plugins/ru_nk_2024.dll");

GSPCalculationData request(qint64 rubles)
{
    GSPCalculationData data;
    data.Sum = rubles * CurrencyScale;
    data.CalcString = true;
    data.CalcValue = true;
    return data;
}

void BM_CalculateThroughHost(benchmark::State &state)
{
    PluginHost host(
        QStringLiteral(VELDORA_PROGRAM_DIR "/") + VeldoraIdentity::programFileName(QStringLiteral("veldora-plughost")),
        Plugin, PluginHost::DefaultTimeoutMs, nullptr);
    QString notPlugin;
    if (!host.start(&notPlugin)) {
        state.SkipWithError(qPrintable(notPlugin));
        return;
    }
    host.setTranslate(false);
    (void)host.paramOption();
    qint64 price = 1000;
    for (auto _ : state) {
        const GSPResult result = host.calculate(request(price++));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CalculateThroughHost)->Unit(benchmark::kMicrosecond);

void BM_CalculateInProcess(benchmark::State &state)
{
    QLibrary library(Plugin);
    const auto proc = reinterpret_cast<TGSPQueryProc>(library.resolve("GSPQueryProc"));
    iGSPCalc_Plugin *object = nullptr;
    if (proc != nullptr)
        proc(&object);
    if (object == nullptr) {
        state.SkipWithError("no plug-in");
        return;
    }
    qint64 price = 1000;
    for (auto _ : state) {
        TGSCalculationData data = GSPBoundary::makeCalculationData(request(price++));
        TGSPResult answer;
        std::memset(&answer, 0, sizeof answer);
        object->lpVtbl->CalculateGSP(object, &data, &answer);
        GSPCalculationDataFree(&data);
        const GSPResult result = GSPBoundary::takeResult(answer);
        benchmark::DoNotOptimize(result);
    }
    object->lpVtbl->Release(object);
}
BENCHMARK(BM_CalculateInProcess)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
