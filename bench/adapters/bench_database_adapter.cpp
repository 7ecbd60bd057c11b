// The database adapter on a chart: loading 100,000 records with about 100,000 dependencies
// (target 1 s), saving a drag that changed 10 of 10,000 tasks (30 ms), and applying one record
// changed elsewhere to a 100,000-task chart (20 ms).
#include "bench_database.h"

#include "adapters/datasource.h"
#include "adapters/field.h"
#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "chart/ganttchart.h"
#include "model/ganttproject.h"

#include <QApplication>

namespace {

// Parents every ten rows, nine sub-tasks each; every task but the first depends on the one
// before it in display order (a parent on the parent before it).
void fillPlan(BenchDatabase& database, DatabaseEngine engine, int rows)
{
    // For rows = 100,000, `i` runs 0..99,999: row 0 is "1" with no dependency, row 5 is "1.5"
    // depending on "1.4FS", row 10 is "2" on "1FS", row 11 is "2.1" on "1.9FS".
    const bool sqlite = engine == DatabaseEngine::SQLite;
    const QString text = sqlite ? QStringLiteral("TEXT") : QStringLiteral("text");
    // On SQLite the CTE must come before INSERT, so it is prepended; PostgreSQL leaves it empty
    // and supplies rows through `generate_series` in `from`.
    const QString series = sqlite ? QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s "
                                                   "WHERE i < %1) ")
                                        .arg(rows - 1)
                                  : QString();
    const QString from = sqlite ? QStringLiteral(" FROM s") : QStringLiteral(" FROM generate_series(0, %1) AS i").arg(rows - 1);
    const QString start = sqlite ? QStringLiteral("'2024-03-20 08:00:00.000'") : QStringLiteral("timestamp '2024-03-20 08:00:00'");
    auto cast = [&text](const QString& expression) { return QStringLiteral("CAST(%1 AS %2)").arg(expression, text); };
    const QString wbs = QStringLiteral("CASE WHEN i % 10 = 0 THEN %1 ELSE %1 || '.' || %2 END")
                            .arg(cast(QStringLiteral("i / 10 + 1")), cast(QStringLiteral("i % 10")));
    const QString dependency = QStringLiteral("CASE WHEN i = 0 THEN NULL WHEN i % 10 = 0 THEN %1 || 'FS' "
                                              "WHEN i % 10 = 1 THEN %1 || '.9FS' ELSE %2 || '.' || %3 || 'FS' END")
                                   .arg(cast(QStringLiteral("i / 10")), cast(QStringLiteral("i / 10 + 1")),
                                        cast(QStringLiteral("i % 10 - 1")));
    // Clears the single row `BenchDatabase::create` inserted, so the table holds exactly `rows`
    // tasks.
    database.connection->execute(QStringLiteral("DELETE FROM tasks"));
    database.connection->execute(
        series + QStringLiteral("INSERT INTO tasks (\"WBS\", \"TaskName\", \"PlannedStart\", \"Duration\", \"Dependencies\") ") +
        QStringLiteral("SELECT %1, 'Task ' || %2, %3, '1d', %4").arg(wbs, cast(QStringLiteral("i")), start, dependency) + from);
    // PostgreSQL only: statistics refreshed after the bulk insert.
    if (!sqlite)
        database.connection->execute(QStringLiteral("ANALYZE tasks"));
}

// A chart with an adapter mapping the tasks table, its dataset not open yet.
struct Planner
{
    // Members are destroyed in reverse order, so the adapter goes before the chart, and the chart
    // before the source and dataset it reads.
    explicit Planner(std::unique_ptr<DataSet> table, bool dependencies) : set(std::move(table))
    {
        chart.resize(1200, 600);
        source.setDataSet(set.get());
        chart.SetAdapter(&adapter);
        // Field names are mapped before the data source is attached on the last line.
        TKyrVexGanttChartDatabaseAdapterItemSource& item = *adapter.Item();
        item.DBKey = QStringLiteral("Id");
        item.WBS = QStringLiteral("WBS");
        item.TaskName = QStringLiteral("TaskName");
        item.PlannedStart = QStringLiteral("PlannedStart");
        item.Duration = QStringLiteral("Duration");
        // Left unmapped when `dependencies` is false, as in `saveDrag`, where only task fields are
        // written.
        if (dependencies)
            item.Dependencies = QStringLiteral("Dependencies");
        adapter.SetActive(true);
        item.SetDataSource(&source);
    }

    std::unique_ptr<DataSet> set;
    DataSource source;
    TKyrVexGanttChart chart;
    TKyrVexGanttChartDatabaseAdapter adapter;
};

std::unique_ptr<BenchDatabase> planDatabase(benchmark::State& state, DatabaseEngine engine, int rows)
{
    QString why;
    // Created with one row only, because `fillPlan` deletes it and writes the plan itself.
    std::unique_ptr<BenchDatabase> database = BenchDatabase::create(engine, 1, &why);
    if (!database) {
        // Marks the benchmark as skipped; callers must return at once on null.
        state.SkipWithError(why.toStdString().c_str());
        return nullptr;
    }
    fillPlan(*database, engine, rows);
    return database;
}

// Runs `measure` on a planner that holds a plan of `rows` tasks; skipped without the engine.
template <class Measure>
void withLoadedPlan(benchmark::State& state, DatabaseEngine engine, int rows, bool dependencies, Measure measure)
{
    // Declared before the planner, so the database outlives it and is torn down after it.
    const std::unique_ptr<BenchDatabase> database = planDatabase(state, engine, rows);
    if (!database)
        return;
    Planner planner(database->openTasks(), dependencies);
    measure(planner);
}

void loadPlan(benchmark::State& state, DatabaseEngine engine)
{
    const std::unique_ptr<BenchDatabase> database = planDatabase(state, engine, 100'000);
    if (!database)
        return;
    // Keeping the last iteration's planner until the next paused section keeps its teardown out of
    // the timed part; after the loop it is destroyed before `database`.
    std::unique_ptr<Planner> previous; // torn down outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        previous.reset();
        auto set = std::make_unique<DataSet>();
        set->setConnection(database->connection.get());
        set->setTableName(QStringLiteral("tasks"));
        auto planner = std::make_unique<Planner>(std::move(set), true);
        state.ResumeTiming();
        // The only timed step besides the read below: opening the dataset.
        planner->set->open(); // reads the table into the project and builds the chart's rows
        TKyrVexGanttProject& project = *planner->chart.Project();
        // Reading the last task's scheduled end keeps the load's result from being optimised away.
        benchmark::DoNotOptimize(project.Tasks().Items(project.Tasks().Count() - 1)->ScheduledEnd());
        state.PauseTiming();
        // Checked with timing paused; the second check confirms dependencies were read, not just
        // tasks.
        if (project.GetTasksCount() != 100'000 || project.Tasks().Items(1)->TaskDependencies().Count() != 1)
            state.SkipWithError("the plan did not load whole");
        previous = std::move(planner);
        state.ResumeTiming();
    }
    state.counters["records"] = 100'000;
}

void saveDrag(benchmark::State& state, DatabaseEngine engine)
{
    withLoadedPlan(state, engine, 10'000, false, [&state](Planner& planner) {
        // Edits are made with timing paused, and only the explicit `SaveTasks` call is measured.
        planner.adapter.SetManualSaveToDataBase(true);
        TKyrVexGanttProject& project = *planner.chart.Project();
        double shift = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // A new shift each round makes every iteration's start differ from the one already
            // stored, so each save has real changes.
            shift += 1;
            {
                // The update scope closes at the brace, before timing resumes.
                const TKyrVexGanttChartUpdate update(planner.chart);
                for (int i = 0; i < 10; ++i) {
                    // With 10,000 rows there are 1,000 parents of nine sub-tasks each; `i * 97`
                    // picks parents 0, 97, ... 873, all in range, and sub-task 3 exists in each,
                    // giving 10 tasks.
                    TKyrVexGanttTask* task = project.Tasks().Items(i * 97)->SubTasks().Items(3);
                    task->SetPlannedStart(TKyrVexDateTime::EncodeDate(2024, 4, 1) + shift);
                }
            }
            state.ResumeTiming();
            planner.adapter.SaveTasks();
        }
        state.counters["tasks"] = 10'000;
    });
}

void applyRemoteChange(benchmark::State& state, DatabaseEngine engine)
{
    withLoadedPlan(state, engine, 100'000, true, [&state](Planner& planner) {
        DataSet& set = *planner.set;
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // The record as another program left it, without this program hearing of it yet.
            set.locate(u"WBS", QStringLiteral("5000.3"));
            planner.adapter.Item()->BeginUpdate();
            set.edit();
            set.fieldByName(u"TaskName")->setAsString(QStringLiteral("Changed elsewhere %1").arg(++round));
            set.post();
            planner.adapter.Item()->EndUpdate();
            state.ResumeTiming();
            // Only the adapter's handling of the changed record is timed.
            planner.adapter.DataSetRecordChanged(nullptr);
        }
        // Compares with the name written in the last round.
        if (planner.chart.Project()->GetTaskByWBS(QStringLiteral("5000.3"))->Name() != QStringLiteral("Changed elsewhere %1").arg(round))
            state.SkipWithError("the change did not reach the task");
    });
}

// Three iterations because each one loads 100,000 records; real time counts the database's own
// work too.
BENCHMARK_CAPTURE(loadPlan, SQLite, DatabaseEngine::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(loadPlan, PostgreSQL, DatabaseEngine::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(saveDrag, SQLite, DatabaseEngine::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(saveDrag, PostgreSQL, DatabaseEngine::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(applyRemoteChange, SQLite, DatabaseEngine::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(applyRemoteChange, PostgreSQL, DatabaseEngine::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// A full application object, because the planner builds chart widgets.
KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
