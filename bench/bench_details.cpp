// A details file that is mostly line breaks, just under the reader's size limit: reading it
// and showing its record, and saving a record into it, as the details window does. Both must
// stay linear: well under a second and a small multiple of the file's size in memory.
// (Before the line index, 15 MiB of blank lines took about 20 s to show and 29 s to save.)

#include "details/DetailsFiles.h"
#include "details/PayerDetails.h"
#include "details/RecipientDetails.h"
#include "platform/IniProfile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray blankLinesFile(qsizetype size)
{
    QByteArray bytes = QByteArrayLiteral("[data]\r\nver=1\r\nname_court=Суд\r\n");
    bytes += QByteArray("\r\n").repeated((size - bytes.size()) / 2);
    return bytes;
}

void BM_ShowLargeDetailsFile(benchmark::State &state)
{
    const QByteArray bytes = blankLinesFile(state.range(0) * 1024 * 1024);
    for (auto _ : state) {
        const RecipientDetails record = DetailsFiles::recipientFrom(IniProfile::fromBytes(bytes));
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ShowLargeDetailsFile)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_SaveIntoLargeDetailsFile(benchmark::State &state)
{
    const QByteArray bytes = blankLinesFile(state.range(0) * 1024 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.req"));
    const PayerDetails payer;
    for (auto _ : state) {
        IniProfile profile = IniProfile::fromBytes(bytes);
        DetailsFiles::write(profile, payer);
        profile.save(path);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_SaveIntoLargeDetailsFile)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
