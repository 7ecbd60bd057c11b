// A move and the dependants it re-plans reach the table as one batch: another program sees
// none of it until the whole move is written, and a record refused in the middle is reported
// once, read again, and keeps no other change from being written.
#include "adapterfixture.h"

#include "adapters/errorreport.h"

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

constexpr int ChainLength = 30;
const TDateTime ChainStart = TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0);

class DatabaseAdapterWriteGroup : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tasksDatabase(ChainLength);
        a = std::make_unique<AdaptedChart>(connectionText());
        a->open();
        // Each task finish-to-start after the one before it: moving task 1 re-plans them all.
        {
            const TKyrVexGanttChartUpdate update(*a->chart);
            a->task(QStringLiteral("1"))->SetPlannedStart(ChainStart);
            for (int i = 2; i <= ChainLength; ++i)
                a->task(QString::number(i))
                    ->TaskDependencies()
                    .AddDependency(a->task(QString::number(i - 1)), gtdFinishToStart, 0, gdtSeconds);
        }
        a->adapter.SaveTasks();
        other = connect();
    }

    void TearDown() override
    {
        a.reset();
        other.reset();
        DatabaseTest::TearDown();
    }

    // "start|end" of every record in key order, as another program reads them now.
    QStringList storedSpans() const
    {
        const QString column = isSQLite() ? QStringLiteral("\"%1\"") : QStringLiteral("CAST(\"%1\" AS text)");
        QSqlQuery query(other->database());
        QStringList spans;
        if (!query.exec(QStringLiteral("SELECT %1, %2 FROM \"tasks\" ORDER BY \"Id\"")
                            .arg(column.arg(QStringLiteral("PlannedStart")), column.arg(QStringLiteral("PlannedEnd")))))
            return {QStringLiteral("<query failed>")};
        while (query.next())
            spans << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
        return spans;
    }

    // A drag's release as the chart runs it: one setter inside the chart's refresh batch.
    void moveFirstTask(double days)
    {
        const TKyrVexGanttChartRefreshBatch refresh(*a->chart);
        TKyrVexGanttTask* first = a->task(QStringLiteral("1"));
        first->SetPlannedStart(first->PlannedStart() + days);
    }

    std::unique_ptr<AdaptedChart> a;
    std::unique_ptr<DatabaseConnection> other;
};

} // namespace

TEST_P(DatabaseAdapterWriteGroup, AMoveReachesTheTableAllAtOnce)
{
    const QStringList before = storedSpans();
    ASSERT_EQ(before.size(), ChainLength);
    int reported = 0;
    int seenEarly = 0;
    a->chart->OnGanttTaskChanged = [&](auto*, TKyrVexGanttTask*) {
        ++reported;
        if (storedSpans() != before)
            ++seenEarly;
    };
    QStringList errors;
    const ErrorReport::ScopedHandler handler([&errors](const QString& message) { errors << message; });

    moveFirstTask(7);

    EXPECT_EQ(reported, ChainLength) << "the chart reports every re-planned task";
    EXPECT_EQ(seenEarly, 0) << "another program saw part of the move";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    const QStringList after = storedSpans();
    ASSERT_EQ(after.size(), ChainLength);
    for (int i = 0; i < ChainLength; ++i)
        EXPECT_NE(after[i], before[i]) << "record " << i + 1 << " kept its old span";
    EXPECT_EQ(a->set.state(), DataSet::State::Browse);
    EXPECT_FALSE(a->set.inBatch());
    EXPECT_FALSE(a->adapter.Item()->IsUpdating());

    // The table holds what the chart shows: a program that opens it now reads the same plan.
    AdaptedChart reader(connectionText());
    reader.open();
    for (int i = 1; i <= ChainLength; ++i) {
        const QString wbs = QString::number(i);
        EXPECT_TRUE(TKyrVexDateTime::SameMoment(reader.task(wbs)->ScheduledStart(), a->task(wbs)->ScheduledStart()))
            << "task " << i;
    }
}

TEST_P(DatabaseAdapterWriteGroup, ARecordRefusedInTheMiddleIsReportedAndEveryOtherChangeWritten)
{
    // Another program changes the middle record first; this one has not heard of it yet, so
    // its write there is guarded by the span it read, and refused.
    const int middle = ChainLength / 2;
    const auto stamp = [this](const QString& text) {
        return isSQLite() ? QStringLiteral("'%1.000'").arg(text) : QStringLiteral("TIMESTAMP '%1'").arg(text);
    };
    other->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'Changed elsewhere', \"PlannedStart\" = %1, "
                                  "\"PlannedEnd\" = %2 WHERE \"Id\" = %3")
                       .arg(stamp(QStringLiteral("2024-01-01 08:00:00")), stamp(QStringLiteral("2024-01-02 17:00:00")))
                       .arg(middle));
    const QStringList before = storedSpans();
    QStringList errors;
    const ErrorReport::ScopedHandler handler([&errors](const QString& message) { errors << message; });

    moveFirstTask(7);

    EXPECT_EQ(errors, QStringList{QStringLiteral("Could not post to dataset.")});
    const QStringList after = storedSpans();
    ASSERT_EQ(after.size(), ChainLength);
    for (int i = 0; i < ChainLength; ++i) {
        if (i + 1 == middle)
            EXPECT_EQ(after[i], before[i]) << "the other program's change was overwritten";
        else
            EXPECT_NE(after[i], before[i]) << "record " << i + 1 << " was not written";
    }
    // As after a single refused write, the task is read again (its span is the scheduler's to
    // derive), and what it read is not written back.
    TKyrVexGanttTask* refused = a->task(QString::number(middle));
    EXPECT_TRUE(waitFor([&] { return refused->Name() == u"Changed elsewhere"; }));
    EXPECT_EQ(storedSpans(), after);
    EXPECT_EQ(a->set.state(), DataSet::State::Browse);
    EXPECT_FALSE(a->set.inBatch());
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseAdapterWriteGroup,
                         ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL), engineName);
