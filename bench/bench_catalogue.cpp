// Reopening the catalogue with a LIKE search, as every search of the catalogue window does,
// over 10 000 and 100 000 rows: the time of one reopen (the query and its first page; the
// count of the rows found reads the rest). The keystroke benchmarks run the window's own
// query (search text, type and subtype together) and the grid model's reset, once per typed
// letter: the goal is one frame, 16 ms, at 10 000 rates. bench_largestore measures the
// windows themselves up to a million rows.

#include "catalogue/CatalogueQuery.h"
#include "catalogue/RecordGridModel.h"
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One store per size, built on first use and kept for the run.
struct Catalogue {
    QTemporaryDir dir;
    QString path;
};

const QString &catalogueWith(int rows)
{
    static std::map<int, std::unique_ptr<Catalogue>> built;
    auto &slot = built[rows];
    if (!slot) {
        slot = std::make_unique<Catalogue>();
        slot->path = slot->dir.filePath(QStringLiteral("gsp_ru.mdb"));
        StoreConnection::createStoreFile(slot->path, false);
        StoreConnection connection;
        connection.open(slot->path);
        QSqlDatabase db = connection.database();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(
            QStringLiteral("INSERT INTO main (GUID, Type, Subtype, Name, Summa, Condition, \"Тип плательщика\", "
                           "DateCreate, DateEditing) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QStringList kinds = {QStringLiteral("Суд общей юрисдикции"), QStringLiteral("Арбитражный суд"),
            QStringLiteral("Нотариус"), QStringLiteral("Росреестр")};
        for (int i = 0; i < rows; ++i) {
            insert.addBindValue(QStringLiteral("{%1}").arg(i, 36, 10, QLatin1Char('0')));
            insert.addBindValue(QStringLiteral("Судебные"));
            insert.addBindValue(kinds.at(i % kinds.size()));
            insert.addBindValue(QStringLiteral("пп. %1 п. 1 ст. 333.19 НК РФ: при подаче заявления по делу № %2, "
                                               "рассматриваемому в порядке особого производства")
                                    .arg(i % 30)
                                    .arg(i));
            insert.addBindValue(qint64(i) * 10000);
            insert.addBindValue(QStringLiteral("Не сверено с официальным текстом"));
            insert.addBindValue(i % 2 ? QStringLiteral("организация") : QStringLiteral("физическое лицо"));
            insert.addBindValue(QStringLiteral("2026-12-15T00:00:00"));
            insert.addBindValue(QStringLiteral("2026-12-15T00:00:00"));
            insert.exec();
        }
        db.commit();
    }
    return slot->path;
}

void reopenWithSearch(benchmark::State &state, const QString &pattern)
{
    const QString &path = catalogueWith(int(state.range(0)));
    TDM dm;
    dm.ADOConnection1->open(path);
    DataSet &main = *dm.adsMain;
    main.setCommandText(QStringLiteral("select * from main where Name like ?"));
    main.setParameters(QVariantList{pattern});
    int found = 0;
    for (auto _ : state) {
        main.close();
        main.open();
        found = main.recordCount();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows found"] = found;
}

// Matches a thirtieth of the rows, typed in capitals: the Cyrillic case folding is paid on
// every row.
void BM_ReopenCatalogueLikeSome(benchmark::State &state)
{
    reopenWithSearch(state, QStringLiteral("ПП. 7 %ОСОБОГО%"));
}

// Matches every row: the cost of reading them all.
void BM_ReopenCatalogueLikeAll(benchmark::State &state)
{
    reopenWithSearch(state, QStringLiteral("%производства"));
}

// Typing "Особого" letter by letter, in the search box alone and with a type and a subtype
// chosen: every iteration is one keystroke.
void keystrokes(benchmark::State &state, const QString &type, const QString &subtype)
{
    const QString &path = catalogueWith(int(state.range(0)));
    TDM dm;
    dm.ADOConnection1->open(path);
    RecordGridModel grid(
        dm.adsMain, {{QStringLiteral("Type"), {}}, {QStringLiteral("Summa"), {}}}, QStringLiteral("Name"));
    const QString word = QStringLiteral("Особого");
    qsizetype typed = 0;
    int found = 0;
    for (auto _ : state) {
        typed = typed % word.size() + 1;
        CatalogueQuery::apply(*dm.adsMain, {word.left(typed), type, subtype});
        found = grid.rowCount();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows found"] = found;
}

void BM_CatalogueKeystroke(benchmark::State &state)
{
    keystrokes(state, CatalogueQuery::all(), CatalogueQuery::all());
}

void BM_CatalogueKeystrokeWithFilters(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("СУДЕБНЫЕ"), QStringLiteral("нотариус"));
}

BENCHMARK(BM_CatalogueKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueKeystrokeWithFilters)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenCatalogueLikeSome)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenCatalogueLikeAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
