// A save of every task: locate and post each of 10,000 records inside one batch, writing the
// fields an adapter writes (WBS, name, start, duration). Targets: 10 records changed, at most
// 30 ms; all 10,000 changed, at most 300 ms on SQLite and 1 s on PostgreSQL. A last case has
// another client change every row just before the save, so that every post is refused and its
// row re-read: what a conflict costs when another client renumbered the whole plan.
#include "bench_database.h"

#include <QStringList>

namespace {

constexpr int recordCount = 10'000;

// What the tasks hold: read once, as the project would.
struct Tasks
{
    std::vector<QString> keys, wbs, names, durations;
    std::vector<double> starts;

    explicit Tasks(DataSet& set)
    {
        for (set.first(); !set.eof(); set.next()) {
            keys.push_back(set.keyField()->asString());
            wbs.push_back(set.fieldByName(u"WBS")->asString());
            names.push_back(set.fieldByName(u"TaskName")->asString());
            starts.push_back(set.fieldByName(u"PlannedStart")->asDateTime());
            durations.push_back(set.fieldByName(u"Duration")->asString());
        }
    }
};

// Posts every task in one batch. A refused post is dropped (SQLite raises it at the post); a
// refusal of queued edits raised at a later post leaves that post to be made again. Returns how
// many records were refused, or -1 when a record was missing.
qsizetype saveTasks(DataSet& set, const Tasks& tasks)
{
    qsizetype refused = 0;
    set.disableControls();
    set.beginBatch();
    for (size_t i = 0; i < tasks.keys.size(); ++i) {
        if (!set.locate(u"Id", tasks.keys[i])) {
            set.endBatch();
            set.enableControls();
            return -1;
        }
        set.edit();
        set.fieldByName(u"WBS")->setAsString(tasks.wbs[i]);
        set.fieldByName(u"TaskName")->setAsString(tasks.names[i]);
        set.fieldByName(u"PlannedStart")->setAsDateTime(tasks.starts[i]);
        set.fieldByName(u"Duration")->setAsString(tasks.durations[i]);
        try {
            set.post();
        } catch (const DatabaseError& error) {
            if (error.recordKeys().isEmpty()) {
                ++refused;
                set.cancel();
                continue;
            }
            refused += error.recordKeys().size();
            try {
                set.post();
            } catch (const DatabaseError&) {
                ++refused;
                set.cancel();
            }
        }
    }
    try {
        set.endBatch();
    } catch (const DatabaseError& error) {
        refused += error.recordKeys().size();
    }
    set.enableControls();
    return refused;
}

std::unique_ptr<BenchDatabase> createOrSkip(benchmark::State& state, DatabaseEngine engine)
{
    QString why;
    std::unique_ptr<BenchDatabase> database = BenchDatabase::create(engine, recordCount, &why);
    if (!database)
        state.SkipWithError(why.toStdString().c_str());
    return database;
}

void saveAll(benchmark::State& state, DatabaseEngine engine)
{
    const auto changed = static_cast<int>(state.range(0));
    const std::unique_ptr<BenchDatabase> database = createOrSkip(state, engine);
    if (!database)
        return;
    const std::unique_ptr<DataSet> set = database->openTasks();
    Tasks tasks(*set);
    const int stride = recordCount / changed;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < recordCount; i += stride)
            tasks.names[static_cast<size_t>(i)] = QStringLiteral("Task %1 (%2)").arg(i).arg(round);
        if (saveTasks(*set, tasks) != 0) {
            state.SkipWithError("a record was missing or refused");
            break;
        }
    }
    state.counters["changed"] = changed;
}

// Both clients renumber every WBS; the other one commits first.
void saveAllRefused(benchmark::State& state, DatabaseEngine engine)
{
    const std::unique_ptr<BenchDatabase> database = createOrSkip(state, engine);
    if (!database)
        return;
    const std::unique_ptr<DataSet> set = database->openTasks();
    const std::unique_ptr<DatabaseConnection> other = database->connectAgain();
    Tasks tasks(*set);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        other->execute(QStringLiteral("UPDATE tasks SET \"WBS\" = ? || CAST(\"Id\" AS TEXT)"), {QStringLiteral("theirs %1.").arg(round)});
        for (size_t i = 0; i < tasks.wbs.size(); ++i)
            tasks.wbs[i] = QStringLiteral("ours %1.%2").arg(round).arg(i);
        state.ResumeTiming();
        if (saveTasks(*set, tasks) != recordCount) {
            state.SkipWithError("not every post was refused");
            break;
        }
    }
    state.counters["refused"] = recordCount;
}

BENCHMARK_CAPTURE(saveAll, SQLite, DatabaseEngine::SQLite)->Arg(10)->Arg(recordCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(saveAll, PostgreSQL, DatabaseEngine::PostgreSQL)->Arg(10)->Arg(recordCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(saveAllRefused, SQLite, DatabaseEngine::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(saveAllRefused, PostgreSQL, DatabaseEngine::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Qt SQL needs an application object.
KYRVEX_BENCHMARK_MAIN_WITH(QCoreApplication)
