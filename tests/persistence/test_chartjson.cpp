// The chart's JSON entry points reach the project file writer and reader once registered.
#include "chart/ganttchart.h"
#include "chart/ganttprojectformat.h"
#include "model/ganttproject.h"
#include "persistence/projectjsonformat.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Registers the project JSON format for the lifetime of one test object and sets it back to
// nullptr on destruction, so the registration does not carry over into other tests.
struct RegisteredJsonFormat {
    RegisteredJsonFormat() { KyrVexRegisterProjectJsonFormat(); }
    ~RegisteredJsonFormat() { KyrVexSetProjectJsonFormat(nullptr); }
};

// Names are collected in display order, so comparing two lists checks the task order as well as
// the task names.
QStringList TaskNames(TKyrVexGanttProject& project)
{
    QStringList names;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        names << task->Name();
    return names;
}

} // namespace

TEST(ChartJson, AProjectSavedThroughOneChartLoadsIntoAnotherAndABrokenFileChangesNothing)
{
    const RegisteredJsonFormat format;
    TKyrVexGanttChart source(nullptr);
    source.SetSampleData();
    const QStringList names = TaskNames(*source.Project());
    ASSERT_FALSE(names.isEmpty());

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("plan.json"));
    QString error;
    // The error text is only streamed when the assertion fails; on success it is not looked at.
    ASSERT_TRUE(source.SaveTasksToJSONFile(fileName, &error)) << error.toStdString();

    TKyrVexGanttChart target(nullptr);
    ASSERT_TRUE(target.LoadTasksFromJSONFile(fileName, &error)) << error.toStdString();
    EXPECT_EQ(TaskNames(*target.Project()), names);
    EXPECT_EQ(target.GetRowCount(), source.GetRowCount());

    // The buffer holds a truncated document: an object whose array never closes.
    QBuffer broken;
    broken.setData(R"({"Tasks": [)");
    broken.open(QIODevice::ReadOnly);
    // The load is refused and reports a message, and the target keeps the tasks it got from the
    // earlier file.
    EXPECT_FALSE(target.LoadTasksFromJSONStream(broken, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TaskNames(*target.Project()), names);
}
