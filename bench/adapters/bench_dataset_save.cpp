// A save of every task: locate and post each of 10,000 records inside one batch, writing the
// fields an adapter writes (WBS, name, start, duration). Targets: 10 records changed, at most
// 30 ms; all 10,000 changed, at most 300 ms on SQLite and 1 s on PostgreSQL.
#include "bench_database.h"

namespace {

constexpr int recordCount = 10'000;

void saveAll(benchmark::State& state, DatabaseEngine engine)
{
    const auto changed = static_cast<int>(state.range(0));
    QString why;
    const std::unique_ptr<BenchDatabase> database = BenchDatabase::create(engine, recordCount, &why);
    if (!database) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const std::unique_ptr<DataSet> set = database->openTasks();
    // What the tasks hold: read once, as the project would.
    std::vector<QString> keys, wbs, names, durations;
    std::vector<double> starts;
    for (set->first(); !set->eof(); set->next()) {
        keys.push_back(set->keyField()->asString());
        wbs.push_back(set->fieldByName(u"WBS")->asString());
        names.push_back(set->fieldByName(u"TaskName")->asString());
        starts.push_back(set->fieldByName(u"PlannedStart")->asDateTime());
        durations.push_back(set->fieldByName(u"Duration")->asString());
    }
    const int stride = recordCount / changed;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < recordCount; i += stride)
            names[static_cast<size_t>(i)] = QStringLiteral("Task %1 (%2)").arg(i).arg(round);
        set->disableControls();
        set->beginBatch();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!set->locate(u"Id", keys[i]))
                state.SkipWithError("record not found");
            set->edit();
            set->fieldByName(u"WBS")->setAsString(wbs[i]);
            set->fieldByName(u"TaskName")->setAsString(names[i]);
            set->fieldByName(u"PlannedStart")->setAsDateTime(starts[i]);
            set->fieldByName(u"Duration")->setAsString(durations[i]);
            set->post();
        }
        set->endBatch();
        set->enableControls();
    }
    state.counters["changed"] = changed;
}

BENCHMARK_CAPTURE(saveAll, SQLite, DatabaseEngine::SQLite)->Arg(10)->Arg(recordCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(saveAll, PostgreSQL, DatabaseEngine::PostgreSQL)->Arg(10)->Arg(recordCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KYRVEX_DATABASE_BENCHMARK_MAIN()
