// A store of 100, 10 000, 100 000 and 1 000 000 rates and as many directory rows, made here,
// on the file and (when a server is given) on PostgreSQL: the store's part of start-up (open
// the store and the directory's data sets, as the program does before its window), opening
// the catalogue window, opening the directory list as the details window does, and one
// keystroke of the catalogue search (a dense search, where every rate matches, and a rare
// one). Goal: every figure within 25 ms, and the memory held within 50 MB, of its figure at
// 100 rows.
//
// "held_MB" is the heap in use after the step less before it (glibc's count of allocated
// bytes): what the open window keeps, not what the process happened to take from the system.
//
// PostgreSQL: start a server with tests/support/pgserver start INFO and run with
// VELDORA_TEST_PG=INFO; the server benchmarks are skipped without it.

#include "catalogue/RecordGrid.h"
#include "catalogue/uGSP_BD_frm.h"
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/StoreConnection.h"
#include "details/DetailsSession.h"
#include "details/Directory.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "tests/support/PgTestServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>

namespace {

enum Engine {
    File = 0,
    Server = 1
};

struct Store {
    QTemporaryDir dir;
    QString location;
};

bool serverGiven()
{
    return !qEnvironmentVariableIsEmpty("VELDORA_TEST_PG");
}

// One statement on either engine: the store makes its own rows.
void fill(StoreConnection &store, int rows)
{
    const bool server = store.isServer();
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(rows);
    const QStringList statements = {
        numbers
            + QStringLiteral(
                "INSERT INTO main (GUID, Type, Subtype, Name, Summa, Condition, %2) "
                "SELECT '{' || i || '}', 'Судебные', CASE i % 4 WHEN 0 THEN 'Суд общей юрисдикции' "
                "WHEN 1 THEN 'Арбитражный суд' WHEN 2 THEN 'Нотариус' ELSE 'Росреестр' END, "
                "'пп. ' || (i % 30) || ' п. 1 ст. 333.19 НК РФ: при подаче заявления по делу № ' || i || "
                "', рассматриваемому в порядке особого производства', %1, 'Не сверено с официальным текстом', "
                "CASE WHEN i % 2 = 1 THEN 'организация' ELSE 'физическое лицо' END FROM n")
                  .arg(server ? QStringLiteral("i") : QStringLiteral("i * 10000"),
                      store.sqlName(QStringLiteral("Тип плательщика"))),
        numbers
            + QStringLiteral("INSERT INTO Rekvizits (guid, RCV_name, RCV_INN, RCV_KPP, RCV_types) "
                             "SELECT '{' || i || '}', 'Мировой судья судебного участка № ' || i, '7701000000', "
                             "'770101001', 0 FROM n"),
    };
    QSqlQuery query(store.database());
    for (const QString &sql : statements) {
        if (!query.exec(sql))
            qFatal("cannot fill the store: %s", qPrintable(query.lastError().text()));
    }
    if (server)
        query.exec(QStringLiteral("ANALYZE"));
}

const QString &storeWith(int rows, Engine engine)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Store>> built;
    auto &slot = built[{rows, engine}];
    if (!slot) {
        slot = std::make_unique<Store>();
        slot->location = engine == Server ? PgTestServer::freshDatabase(QStringLiteral("bench%1").arg(rows))
                                          : slot->dir.filePath(QStringLiteral("gsp_ru.mdb"));
        StoreConnection::createStore(slot->location, false);
        StoreConnection store;
        store.open(slot->location);
        fill(store, rows);
    }
    return slot->location;
}

double heapMB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

bool skipped(benchmark::State &state)
{
    if (state.range(1) == Server && !serverGiven()) {
        state.SkipWithError("no server: run with VELDORA_TEST_PG (see the head of this file)");
        return true;
    }
    return false;
}

// The store's part of start-up: the connection with its checks and the directory's data
// sets, the catalogue left for its window. (Before the check went on after the window, this
// included the whole check of the file.)
void BM_StartStore(benchmark::State &state)
{
    if (skipped(state))
        return;
    const QString &location = storeWith(int(state.range(0)), Engine(state.range(1)));
    double held = 0;
    for (auto _ : state) {
        const double before = heapMB();
        auto dm = std::make_unique<TDM>();
        // As the program starts: the file's check runs on a thread of its own and the
        // opening does not wait for it.
        dm->ADOConnection1->adoptCheckLater(StoreConnection::checkAhead(location));
        dm->openStore(location, false);
        held = heapMB() - before;
        benchmark::DoNotOptimize(dm->ADODataSet4->recNo());
        // Closing waits for the check still running: not part of the start.
        state.PauseTiming();
        dm.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held;
}

// The catalogue window shown over the store (every showing reads the rates again) and
// painted once.
void BM_OpenCatalogue(benchmark::State &state)
{
    if (skipped(state))
        return;
    const QString &location = storeWith(int(state.range(0)), Engine(state.range(1)));
    const double start = heapMB();
    TDM dm;
    dm.openStore(location, false);
    TGSP_BD_frm window;
    window.setDataModule(&dm);
    double held = 0;
    for (auto _ : state) {
        const double before = heapMB();
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab().cacheKey());
        held = heapMB() - before;
        window.hide();
    }
    state.counters["held_MB"] = held;
    state.counters["all_MB"] = heapMB() - start;
}

// The directory list as the details window opens it: read again, the record looked for
// (here one the list does not hold, the longest search), shown in a list and painted.
void BM_OpenDirectory(benchmark::State &state)
{
    if (skipped(state))
        return;
    const QString &location = storeWith(int(state.range(0)), Engine(state.range(1)));
    TDM dm;
    dm.openStore(location, false);
    DetailsSession session;
    Directory directory(session, dm, {});
    DataSetModel model(dm.ADODataSet4);
    model.setColumns({QStringLiteral("RCV_name")});
    QTreeView list;
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.setModel(&model);
    list.resize(400, 500);
    double held = 0;
    for (auto _ : state) {
        const double before = heapMB();
        benchmark::DoNotOptimize(directory.reopenKeepingRecord());
        list.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.grab().cacheKey());
        held = heapMB() - before;
        list.hide();
    }
    state.counters["held_MB"] = held;
}

// One letter typed into the catalogue's search box, the grid painted after it.
void keystrokes(benchmark::State &state, const QString &word)
{
    if (skipped(state))
        return;
    const QString &location = storeWith(int(state.range(0)), Engine(state.range(1)));
    TDM dm;
    dm.openStore(location, false);
    TGSP_BD_frm window;
    window.setDataModule(&dm);
    window.show();
    QCoreApplication::processEvents();
    qsizetype typed = 0;
    double held = 0;
    for (auto _ : state) {
        const double before = heapMB();
        typed = typed % word.size() + 1;
        window.cxcombobox1->setEditText(word.left(typed));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab().cacheKey());
        held = qMax(held, heapMB() - before);
    }
    state.counters["held_MB"] = held;
}

void BM_SearchKeystroke(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("Особого"));
}

// From the third letter on, this matches a few rates in a million.
void BM_SearchKeystrokeRare(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("№ 77001,"));
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int engine : {File, Server}) {
        for (int rows : {100, 10000, 100000, 1000000})
            b->Args({rows, engine});
    }
    b->ArgNames({"rows", "server"});
    b->Unit(benchmark::kMillisecond);
    b->UseRealTime();
}

BENCHMARK(BM_StartStore)->Apply(sizes);
BENCHMARK(BM_OpenCatalogue)->Apply(sizes);
BENCHMARK(BM_OpenDirectory)->Apply(sizes);
BENCHMARK(BM_SearchKeystroke)->Apply(sizes);
BENCHMARK(BM_SearchKeystrokeRare)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Prompts::install(std::make_unique<ScriptedPrompts>()); // a message must not stop the run
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
