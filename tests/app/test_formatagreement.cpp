// The CSV and the JSON reader follow the same rules: how bytes are decoded and which
// dependency links are refused, so a trip through either format keeps what the user typed.
#include "chart/gantttaskcsv.h"
#include "chart/gantttasktexts.h"
#include "model/ganttproject.h"
#include "persistence/projectjson.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Every task's WBS, then each dependency's text, marked "*" when it is linked.
QString DependencyOutline(const TKyrVexGanttProject& project)
{
    // A link that resolved to a task gets "*", so a dependency kept only as text (refused or
    // pointing at an unknown WBS) still shows in the outline, without the mark.
    QString outline;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder()) {
        outline += task->WBS() + u':';
        for (const TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
            outline += u' ' + dependency->DependsOnWBS() + QLatin1StringView(dependency->DependsOnTask() ? "*" : "");
        outline += u'\n';
    }
    return outline;
}

// EXPECT_TRUE is used because gtest's ASSERT macros return void and cannot appear in a function
// that returns a value; the failure is still recorded.
QByteArray SaveJSON(TKyrVexGanttProject& project)
{
    QByteArray bytes;
    EXPECT_TRUE(KyrVexSaveProjectToJSON(project, bytes));
    return bytes;
}

// The bytes go through a QBuffer into the stream loader, so the loader's own byte decoding is
// exercised rather than a text decoded beforehand.
void LoadCSVBytes(TKyrVexGanttProject& project, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TKyrVexGanttTaskCSV::LoadCSVFromStream(project, buffer, TKyrVexCSVEncoding::Ansi(), QChar());
}

// Names are joined with '|' so each case compares with one string.
QString Names(const TKyrVexGanttProject& project)
{
    QStringList names;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        names << task->Name();
    return names.join(u'|');
}

// The header row shared by every case; a save must write it back exactly, CRLF included.
const QByteArray Header = "WBS;Name;Description;Start;Duration;Dependency;Progress;State\r\n";

} // namespace

TEST(FormatAgreement, CyclesAreRefusedAlikeAndKeepTheirText)
{
    struct Case
    {
        const char* Name;
        QByteArray Rows;
    };
    // A ring of 1000 tasks, each depending FS on the next, with the last closing the cycle on task
    // 1; row 1000 reads "1000;R;;;1h;1FS;0;".
    QByteArray ring;
    constexpr int RingSize = 1000;
    for (int i = 1; i <= RingSize; ++i)
        ring += QByteArray::number(i) + ";R;;;1h;" + QByteArray::number(i == RingSize ? 1 : i + 1) + "FS;0;\r\n";
    // The cases are a mutual pair, a task on itself (FS and SS), a parent on its own child, a
    // child on its parent, a cycle through a parent, the ring, and a target WBS that does not
    // exist.
    const Case cases[] = {
        {"two tasks", "1;A;;;1d;2FS;0;\r\n2;B;;;1d;1FS;0;\r\n"},
        {"self", "1;A;;;1d;1FS;0;\r\n2;B;;;1d;1SS;0;\r\n"},
        {"parent and child", "1;P;;;1d;1.1FS;0;\r\n1.1;C;;;1d;;0;\r\n2;D;;;1d;1.1FS;0;\r\n"},
        {"child on parent", "1;P;;;1d;;0;\r\n1.1;C;;;1d;1FS;0;\r\n"},
        {"through a parent", "1;P;;;1d;;0;\r\n1.1;C;;;1d;2FS;0;\r\n2;X;;;1d;1FS;0;\r\n"},
        {"ring", ring},
        {"unknown target", "1;A;;;1d;7FS;0;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKyrVexGanttProject fromCSV;
        LoadCSVBytes(fromCSV, Header + c.Rows);
        TKyrVexGanttProject fromJSON;
        // CSV load, JSON save and JSON load in turn: the links refused by the CSV reader must be
        // refused by the JSON reader too, and both must keep the refused ones as text.
        ASSERT_TRUE(KyrVexLoadProjectFromJSON(fromJSON, SaveJSON(fromCSV)));
        EXPECT_EQ(DependencyOutline(fromJSON), DependencyOutline(fromCSV));
        // A save writes back exactly what was read.
        EXPECT_EQ(TKyrVexGanttTaskCSV::SaveCSVToText(fromJSON, QChar()), QString::fromUtf8(Header + c.Rows));
        TKyrVexGanttProject again;
        // A third load from the written CSV must make the same refusals again.
        LoadCSVBytes(again, TKyrVexGanttTaskCSV::SaveCSVToText(fromJSON, QChar()).toUtf8());
        EXPECT_EQ(DependencyOutline(again), DependencyOutline(fromCSV));
    }
}

TEST(FormatAgreement, TheSameCycleIsCutAtTheSameLinkInBothFormats)
{
    TKyrVexGanttProject fromCSV;
    // For the cycle 1→2→3→1 the reader keeps the first two links and leaves the last one, 3 on 1,
    // unlinked, as the missing "*" on "3: 1" shows.
    LoadCSVBytes(fromCSV, Header + "1;A;;;1d;2FS;0;\r\n2;B;;;1d;3FS;0;\r\n3;C;;;1d;1FS;0;\r\n");
    EXPECT_EQ(DependencyOutline(fromCSV), "1: 2*\n2: 3*\n3: 1\n");
    TKyrVexGanttProject fromJSON;
    ASSERT_TRUE(KyrVexLoadProjectFromJSON(fromJSON, SaveJSON(fromCSV)));
    // The JSON reader must cut the same link, not another link of the cycle.
    EXPECT_EQ(DependencyOutline(fromJSON), "1: 2*\n2: 3*\n3: 1\n");
}

TEST(FormatAgreement, OneStrayByteDoesNotGarbleTheValidText)
{
    // Multi-byte UTF-8 names; the cases add a stray or incomplete byte to one of them.
    const QByteArray cafe = "Caf\xC3\xA9 Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC";
    const QByteArray muller = "M\xC3\xBCller";
    struct Case
    {
        const char* Name;
        QByteArray First;
        QByteArray Second;
        QString FirstName;
        QString SecondName;
    };
    // An invalid byte turns into a single U+FFFD while everything else, in the same name and in
    // the other one, is still decoded as UTF-8; the expected results also show that text that is
    // not UTF-8 at all is read as Windows-1252.
    const Case cases[] = {
        {"valid UTF-8", cafe, muller, QString::fromUtf8(cafe), QString::fromUtf8(muller)},
        {"one stray byte", cafe, muller + "\xFF", QString::fromUtf8(cafe), QString::fromUtf8(muller) + QChar(0xFFFD)},
        {"a lone lead byte", cafe + "\xC3", muller, QString::fromUtf8(cafe) + QChar(0xFFFD), QString::fromUtf8(muller)},
        {"windows-1252 only", "Caf\xE9", "M\xFCller", QStringLiteral("Caf\u00E9"), QStringLiteral("M\u00FCller")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKyrVexGanttProject fromCSV;
        LoadCSVBytes(fromCSV, Header + "1;" + c.First + ";;;1d;;0;\r\n2;" + c.Second + ";;;1d;;0;\r\n");
        EXPECT_EQ(Names(fromCSV), c.FirstName + u'|' + c.SecondName);

        // The same raw bytes are spliced into the JSON names, so the JSON reader has to decode
        // them the same way as the CSV reader.
        const QByteArray json = R"({"$type":"TKyrVexGanttProject","Tasks":[{"$type":"TKyrVexGanttTask","Name":")" +
                                c.First + R"("},{"$type":"TKyrVexGanttTask","Name":")" + c.Second + R"("}]})";
        TKyrVexGanttProject fromJSON;
        ASSERT_TRUE(KyrVexLoadProjectFromJSON(fromJSON, json));
        EXPECT_EQ(Names(fromJSON), c.FirstName + u'|' + c.SecondName);
    }
}

TEST(FormatAgreement, APlanAtTheEndOfTheDateRangeTravelsThroughBothFormats)
{
    TKyrVexGanttProject source;
    source.WorkTime().SetSampleData(); // Monday to Friday, 08:00-17:00
    // Both tasks start on the last day of the date range, so the two-work-day task runs past its
    // end.
    const TDateTime friday = TKyrVexDateTime::FromQDateTime(QDateTime(QDate(9999, 12, 31), QTime(8, 0)));
    TKyrVexGanttTask* first = source.AddTask("A", {}, friday, 2, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* second = source.AddTask("B", {}, friday, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
    second->TaskDependencies().AddDependency(first, TKyrVexGanttTaskDependencyType::gtdFinishToStart, 0,
                                             TKyrVexGanttDurationType::gdtSeconds);
    // The first task is flagged as past the last moment; the second, linked to it, must still not
    // be scheduled before its end.
    EXPECT_TRUE(first->PastTheLastMoment());
    EXPECT_GE(second->ScheduledStart(), first->ScheduledEnd());

    TKyrVexGanttProject fromJSON;
    ASSERT_TRUE(KyrVexLoadProjectFromJSON(fromJSON, SaveJSON(source)));
    const QString csv = TKyrVexGanttTaskCSV::SaveCSVToText(fromJSON, QChar());
    // The CSV must not write a five-digit year for a moment past the range.
    EXPECT_FALSE(csv.contains(QStringLiteral("10000-"))) << csv.toStdString();
    TKyrVexGanttProject fromCSV;
    // The same work time is set before loading, so the work-day durations are read on the same
    // calendar.
    fromCSV.WorkTime().SetSampleData();
    // An empty result means the CSV loaded without any warning.
    EXPECT_TRUE(TKyrVexGanttTaskCSV::LoadCSVFromText(fromCSV, csv, QChar()).IsEmpty());
    TKyrVexGanttProject back;
    ASSERT_TRUE(KyrVexLoadProjectFromJSON(back, SaveJSON(fromCSV)));
    const std::vector<TKyrVexGanttTask*> tasks = back.TasksInDisplayOrder();
    ASSERT_EQ(tasks.size(), 2u);
    const auto ToMs = &TKyrVexDateTime::ToMs;
    // Starts are compared in milliseconds through ToMs, so both trips must keep them exactly.
    EXPECT_EQ(ToMs(tasks[0]->PlannedStart()), ToMs(friday));
    EXPECT_EQ(ToMs(tasks[1]->PlannedStart()), ToMs(second->PlannedStart()));
    // After both formats the link still resolves to the first task.
    EXPECT_EQ(tasks[1]->TaskDependencies().First()->DependsOnTask(), tasks[0]);
}
