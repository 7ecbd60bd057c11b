// Opening the tasks table and caching 100,000 rows (target: at most 0.3 s on either engine).
#include "bench_database.h"

namespace {

void openAndCache(benchmark::State& state, DatabaseEngine engine)
{
    QString why;
    const std::unique_ptr<BenchDatabase> database = BenchDatabase::create(engine, 100'000, &why);
    if (!database) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<DataSet> set = database->openTasks();
        benchmark::DoNotOptimize(set->recordCount());
        state.PauseTiming();
        if (set->recordCount() != 100'000)
            state.SkipWithError("wrong row count");
        set.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = 100'000;
}

BENCHMARK_CAPTURE(openAndCache, SQLite, DatabaseEngine::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(openAndCache, PostgreSQL, DatabaseEngine::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KYRVEX_DATABASE_BENCHMARK_MAIN()
