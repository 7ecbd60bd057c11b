// Damaged and hostile task CSV input: an unclosed quote, a hierarchy deeper than a plan can
// hold, values that do not parse, stray bytes. The reader keeps what can be read, and tells
// what it did not use, so nothing the user had is lost without a word.
#include "chart/fileerror.h"
#include "chart/gantttaskcsv.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The same header as the writer's, so rows here are read with a WBS first column.
const QString Header = QStringLiteral("WBS;Name;Description;Start;Duration;Dependency;Progress;State\r\n");

// Names in display order, so parents come before their sub-tasks.
QStringList Names(const TKyrVexGanttProject& project)
{
    QStringList names;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        names << task->Name();
    return names;
}

// A chain of rows, each one level below the one before.
QString DeepRows(int depth)
{
    // For depth 3 this gives rows "1;L1", "1.1;L2" and "1.1.1;L3", each of one hour.
    QString text = Header;
    QString wbs;
    for (int level = 1; level <= depth; ++level) {
        wbs += wbs.isEmpty() ? QStringLiteral("1") : QStringLiteral(".1");
        text += wbs + QStringLiteral(";L%1;;;1h;;0;\r\n").arg(level);
    }
    return text;
}

} // namespace

TEST(TaskCSVInput, AnUnclosedQuoteTakesOnlyItsOwnLine)
{
    struct Case
    {
        const char* Name;
        QString Rows;
        QStringList Expected;
    };
    // An unclosed quote is kept as part of the name and does not swallow later rows; in the third
    // case the closed "A;x" loses its quotes, while the open "B on a bare-LF line still leaves C
    // intact.
    const Case cases[] = {
        {"in the name", "1;\"A unterminated;;;1d;;0;\r\n2;B;;;1d;;0;\r\n3;C;;;1d;;0;\r\n",
         {"\"A unterminated", "B", "C"}},
        {"in the last row", "1;A;;;1d;;0;\r\n2;\"B;;;1d;;0;", {"A", "\"B"}},
        {"after a closed one", "1;\"A;x\";;;1d;;0;\r\n2;\"B;;;1d;;0;\n3;C;;;;;;\r\n", {"A;x", "\"B", "C"}},
    };
    for (const Case& c : cases) {
        TKyrVexGanttProject project;
        TKyrVexGanttTaskCSV::LoadCSVFromText(project, Header + c.Rows, QChar());
        EXPECT_EQ(Names(project), c.Expected) << c.Name;
    }
}

TEST(TaskCSVInput, RowsDeeperThanAPlanCanHoldRefuseTheFileAndKeepThePlan)
{
    // Exactly MaxWBSDepth levels still load, replacing "Mine" with one top-level chain of that
    // many tasks.
    const int limit = TKyrVexGanttProject::MaxWBSDepth;
    TKyrVexGanttProject project;
    project.AddTask(QStringLiteral("Mine"), {}, 0, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);

    TKyrVexGanttTaskCSV::LoadCSVFromText(project, DeepRows(limit), QChar());
    EXPECT_EQ(project.GetTasksCount(), limit);
    EXPECT_EQ(project.Tasks().Count(), 1);

    project.ClearTasks();
    project.AddTask(QStringLiteral("Mine"), {}, 0, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
    try {
        // Five levels past the limit make the whole load throw, and the earlier "Mine" plan is
        // kept as it was.
        TKyrVexGanttTaskCSV::LoadCSVFromText(project, DeepRows(limit + 5), QChar());
        ADD_FAILURE() << "a file deeper than the limit was loaded";
    } catch (const EKyrVexFileError& error) {
        // The header is line 1, so the first row too deep is on line limit + 2.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("line %1").arg(limit + 2))) << error.what();
    }
    EXPECT_EQ(Names(project), QStringList{"Mine"});
}

TEST(TaskCSVInput, EveryValueNotUsedIsAWarningNamingItsLine)
{
    struct Case
    {
        const char* Name;
        QString Rows;
        QString Place;
        QString Says;
    };
    const Case cases[] = {
        {"duration", "1;A;;;1.5.3h;;0;\r\n", "line 2", "\"1.5.3h\" is not a duration like 2.5h; 1 work day used"},
        {"start", "1;A;;;;;0;\r\n2;B;;2024-13-45;1d;;0;\r\n", "line 3", "start \"2024-13-45\""},
        {"progress", "1;A;;;1d;;lots;\r\n", "line 2", "progress \"lots\""},
        {"WBS", "1;A;;;1d;;0;\r\n1.x;B;;;1d;;0;\r\n", "line 3", "WBS \"1.x\""},
        {"dependency text", "1;A;;;1d;;0;\r\n2;B;;;1d;soon;0;\r\n", "line 3", "dependency \"soon\""},
        {"unknown target", "1;A;;;1d;9FS;0;\r\n", "task 1 \"A\"", "\"9\" names no task"},
        {"refused link", "1;A;;;1d;2FS;0;\r\n2;B;;;1d;1FS;0;\r\n", "task 2 \"B\"", "1 \"A\" already depends on it"},
        {"unclosed quote", "1;\"A;;;1d;;0;\r\n2;B;;;1d;;0;\r\n", "line 2", "never closes"},
    };
    for (const Case& c : cases) {
        TKyrVexGanttProject project;
        const TKyrVexLoadWarnings warnings = TKyrVexGanttTaskCSV::LoadCSVFromText(project, Header + c.Rows, QChar());
        ASSERT_EQ(warnings.Count(), 1) << c.Name;
        EXPECT_EQ(warnings.Items()[0].Place, c.Place) << c.Name;
        EXPECT_TRUE(warnings.Items()[0].Message.contains(c.Says)) << c.Name << ": "
                                                                  << warnings.Items()[0].Message.toStdString();
    }
    TKyrVexGanttProject project;
    // A decimal duration, a zero duration, and links to a sub-task with a negative delay are all
    // valid, so this load must report nothing.
    const TKyrVexLoadWarnings clean = TKyrVexGanttTaskCSV::LoadCSVFromText(
        project, Header + "1;A;;2024-03-20T08:00:00.000Z;2.5h;;10;\r\n1.1;B;;;0s;;0;\r\n2;C;;;1d;1.1FS-1SS-1h;0;\r\n", QChar());
    // On failure, up to five warnings are printed.
    EXPECT_TRUE(clean.IsEmpty()) << clean.Lines(5).join(u'\n').toStdString();
}

TEST(TaskCSVInput, AFileWithoutATaskHeaderIsReadWithAWarning)
{
    TKyrVexGanttProject project;
    const TKyrVexLoadWarnings warnings = TKyrVexGanttTaskCSV::LoadCSVFromText(
        project, QStringLiteral(R"({"$type":"TKyrVexGanttProject","Tasks":[{"$type":"TKyrVexGanttTask","WBS":"1"}]})"),
        QChar());
    ASSERT_GE(warnings.Count(), 1);
    EXPECT_EQ(warnings.Items()[0].Place, "line 1");
    EXPECT_TRUE(warnings.Items()[0].Message.startsWith("no task header")) << warnings.Items()[0].Message.toStdString();
}

TEST(TaskCSVInput, ADecodingRepairOrFallbackNamesTheFileAndTheFirstBadByte)
{
    const QByteArray header = Header.toUtf8();
    struct Case
    {
        QByteArray Rows;
        QString Says;
    };
    const Case cases[] = {
        {"1;M\xC3\xBCller\xFF;;;1d;;0;\r\n", QStringLiteral("byte offset %1").arg(header.size() + 9)},
        {"1;Caf\xE9;;;1d;;0;\r\n", QStringLiteral("offset %1); read as windows-1252").arg(header.size() + 5)},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        const QString path = dir.filePath("mixed.csv");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(header + c.Rows);
        file.close();
        TKyrVexGanttProject project;
        const TKyrVexLoadWarnings warnings =
            TKyrVexGanttTaskCSV::LoadCSVFromFile(project, path, TKyrVexCSVEncoding::Ansi(), QChar());
        ASSERT_EQ(warnings.Count(), 1);
        const QString line = warnings.Lines(1).constFirst();
        // Each warning line starts with the file's path.
        EXPECT_TRUE(line.startsWith(path + ": ")) << line.toStdString();
        EXPECT_TRUE(line.contains(c.Says)) << line.toStdString();
    }
}

TEST(TaskCSVInput, WhatALoadKeepsIsWrittenAndReadBackUnchanged)
{
    // Each case keeps a different partial result: a "1.0" number and a target "01", a link to
    // unknown task 9 plus a refused one, and an unclosed quote followed by a missing task 2. A
    // second load and save must then change nothing.
    const QString cases[] = {
        // "01" is task 1 whether the file numbers it or not.
        "1.0;A;;;1d;;0;\r\n2;B;;;1d;01FS;0;\r\n",
        "1;A;;;1d;2FS-9SS;0;\r\n2;B;;;1d;1FS;0;\r\n",
        "1;\"A;;;1d;;0;\r\n3;B;;;1d;2FS;0;\r\n",
    };
    for (const QString& rows : cases) {
        TKyrVexGanttProject first;
        TKyrVexGanttTaskCSV::LoadCSVFromText(first, Header + rows, QChar());
        const QString written = TKyrVexGanttTaskCSV::SaveCSVToText(first, QChar());
        TKyrVexGanttProject second;
        TKyrVexGanttTaskCSV::LoadCSVFromText(second, written, QChar());
        EXPECT_EQ(TKyrVexGanttTaskCSV::SaveCSVToText(second, QChar()), written) << rows.toStdString();
    }
}
