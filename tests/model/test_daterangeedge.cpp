// Plans at the end of the date range: every date stays within the last moment, the links
// still hold there, and a task that cannot fit is told apart.
#include "core/datetimeformat.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Adds a whole-hour time fraction to the date's value to build a moment on that day.
TDateTime At(int year, int month, int day, int hour)
{
    return TKyrVexDateTime::FromQDate(QDate(year, month, day)) + TKyrVexDateTime::EncodeTime(hour, 0, 0, 0);
}

} // namespace

TEST(DateRangeEdge, LinksHoldAndDatesStayWithinTheLastMoment)
{
    // Rebuilds 9999-12-31 23:59:59 independently and requires it to equal the project's
    // LastMoment, so the bounds below compare against the same instant.
    const TDateTime last = TKyrVexDateTime::FromQDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    ASSERT_EQ(last, TKyrVexDateTime::LastMoment);
    struct Case
    {
        TKyrVexGanttTaskDependencyType Type;
        TDateTime PredecessorStart;
        double Days;
        // The work of each does not fit before the end.
        bool PredecessorPast;
        bool SuccessorPast;
    };
    // Going by the Friday comment below, 27/12 is a Monday. Six working days from there would need
    // the next Monday, past the range. Five end Friday 17:00, which fits, but then the successor
    // has no two working days after it. Three days from Monday 20/12 end Wednesday 22/12, before
    // the successor's own start.
    const Case cases[] = {
        {gtdFinishToStart, At(9999, 12, 27, 8), 6, true, true},
        {gtdFinishToFinish, At(9999, 12, 27, 8), 6, true, false},
        {gtdStartToStart, At(9999, 12, 27, 8), 6, true, false},
        {gtdStartToFinish, At(9999, 12, 27, 8), 6, true, false},
        {gtdFinishToStart, At(9999, 12, 27, 8), 5, false, true}, // ends Friday 31/12 17:00
        {gtdFinishToStart, At(9999, 12, 20, 8), 3, false, false},
        {gtdFinishToFinish, At(9999, 12, 20, 8), 3, false, false},
        {gtdFinishToStart, At(9999, 12, 31, 20), 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Type) << " from " << TKyrVexDateTimeFormat::Fixed(c.PredecessorStart).toStdString());
        TKyrVexGanttProject project;
        project.WorkTime().SetSampleData(); // Monday to Friday, 08:00-17:00
        TKyrVexGanttTask* predecessor = project.AddTask("A", {}, c.PredecessorStart, c.Days, gdtWorkDays, 0, nullptr);
        // The successor is planned for Wednesday 29/12 at 08:00 with two working days, so on its
        // own it ends Thursday 30/12.
        TKyrVexGanttTask* successor = project.AddTask("B", {}, At(9999, 12, 29, 8), 2, gdtWorkDays, 0, nullptr);
        successor->TaskDependencies().AddDependency(predecessor, c.Type, 0, gdtSeconds);

        for (const TKyrVexGanttTask* task : {predecessor, successor}) {
            // Even a task whose work cannot fit must report dates no later than the last moment,
            // with its start not after its end.
            EXPECT_LE(task->ScheduledEnd(), last) << task->Name().toStdString();
            EXPECT_LE(task->ScheduledStart(), task->ScheduledEnd()) << task->Name().toStdString();
        }
        EXPECT_GE(successor->ScheduledStart(), successor->PlannedStart());
        switch (c.Type) {
        case gtdFinishToStart: EXPECT_GE(successor->ScheduledStart(), predecessor->ScheduledEnd()); break;
        case gtdFinishToFinish: EXPECT_GE(successor->ScheduledEnd(), predecessor->ScheduledEnd()); break;
        case gtdStartToStart: EXPECT_GE(successor->ScheduledStart(), predecessor->ScheduledStart()); break;
        case gtdStartToFinish: // no working time lies between Friday 17:00 and Monday 08:00
            EXPECT_EQ(successor->ScheduledEnd(), At(9999, 12, 24, 17));
            break;
        }
        // The flag separates a task clamped at the edge from one that really fits, since both stay
        // within the range.
        EXPECT_EQ(predecessor->PastTheLastMoment(), c.PredecessorPast);
        EXPECT_EQ(successor->PastTheLastMoment(), c.SuccessorPast);
    }
}
