// Opening the tasks table and caching 100,000 rows (target: at most 0.3 s on either engine).
#include "bench_database.h"

#include <malloc.h>

namespace {

// Heap in use, in MB (glibc), to report what the cache costs.
double heapMegabytes()
{
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void openAndCache(benchmark::State& state, DatabaseEngine engine)
{
    QString why;
    const std::unique_ptr<BenchDatabase> database = BenchDatabase::create(engine, 100'000, &why);
    if (!database) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    double cacheMegabytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapMegabytes();
        state.ResumeTiming();
        std::unique_ptr<DataSet> set = database->openTasks();
        benchmark::DoNotOptimize(set->recordCount());
        state.PauseTiming();
        cacheMegabytes = heapMegabytes() - before;
        if (set->recordCount() != 100'000)
            state.SkipWithError("wrong row count");
        set.reset();
        state.ResumeTiming();
    }
    state.counters["cache_MB"] = cacheMegabytes;
    state.counters["rows"] = 100'000;
}

BENCHMARK_CAPTURE(openAndCache, SQLite, DatabaseEngine::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(openAndCache, PostgreSQL, DatabaseEngine::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Qt SQL needs an application object.
KYRVEX_BENCHMARK_MAIN_WITH(QCoreApplication)
