// Task CSV files: layout, quoting, placement by WBS, dependencies, detection, encodings, files.
#include "chart/csvrecords.h"
#include "chart/fileerror.h"
#include "chart/gantttaskcsv.h"
#include "chart/gantttasktexts.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

// The header line the writer emits, ending in CR LF; tests compare saved output against it and
// prepend it to rows, so the reader sees a WBS first column and semicolon-separated fields.
const QString Header = QStringLiteral("WBS;Name;Description;Start;Duration;Dependency;Progress;State\r\n");

// Builds a TDateTime from calendar parts through QDateTime, so expected starts read as dates; hour
// and minute default to midnight.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0)
{
    return TKyrVexDateTime::FromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi)));
}

// Each test gets a fresh project with the default states set, which the State column needs so that
// "in progress" can match the existing "In Progress" state.
class TaskCSV : public ::testing::Test
{
protected:
    TaskCSV() { FProject.SetDefaultStates(); }

    // "Task 1" (1 second) with "SubTask1" (20/03/2024 08:00, 3 days) and "SubTask2" (26/03/2024 12:00, 2 days).
    void FillSmallProject()
    {
        // A start of 0 is written as an empty Start field, as the expected "1;Task 1;;;1s" shows.
        TKyrVexGanttTask* task = FProject.AddTask(QStringLiteral("Task 1"), {}, 0, 1, gdtSeconds, 0, nullptr);
        task->AddSubTask(QStringLiteral("SubTask1"), {}, At(2024, 3, 20, 8), 3, gdtWorkDays, 0, nullptr);
        task->AddSubTask(QStringLiteral("SubTask2"), {}, At(2024, 3, 26, 12), 2, gdtWorkDays, 0, nullptr);
    }

    // A null QChar leaves the reader to detect the delimiter; any other character forces it.
    void Load(const QString& text, QChar delimiter = QChar())
    {
        TKyrVexGanttTaskCSV::LoadCSVFromText(FProject, text, delimiter);
    }

    TKyrVexGanttTask* Task(const char* wbs) const { return FProject.GetTaskByWBS(QString::fromLatin1(wbs)); }

    QString Name(const char* wbs) const
    {
        const TKyrVexGanttTask* task = Task(wbs);
        return task ? task->Name() : QStringLiteral("<none>");
    }

    QString Dependencies(const char* wbs) const
    {
        // The '-' separator and the C locale keep the expected strings, such as "1.1FS-1h", the
        // same on every machine.
        return TKyrVexGanttDependencyText::ToText(Task(wbs)->TaskDependencies(), u'-', QLocale::c());
    }

    // The targets the task's dependencies are linked to; a "-" for one kept as text only.
    QString Links(const char* wbs) const
    {
        QStringList links;
        for (const TKyrVexGanttTaskDependency* dependency : Task(wbs)->TaskDependencies())
            links << (dependency->DependsOnTask() ? dependency->DependsOnTask()->WBS() : QStringLiteral("-"));
        return links.join(u' ');
    }

    // Shared by all helpers; each Load replaces this project's tasks.
    TKyrVexGanttProject FProject;
};

} // namespace

TEST_F(TaskCSV, WritesTheHeaderAndOneLinePerTaskInDisplayOrder)
{
    FillSmallProject();
    // Header plus three tasks gives four CR LF-terminated lines, so the split yields a fifth,
    // empty element.
    const QStringList lines = TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // the last line ends with CR LF too
    EXPECT_EQ(lines[0] + "\r\n", Header);
    // Only the start of each line is checked because the State field follows the progress.
    EXPECT_TRUE(lines[1].startsWith("1;Task 1;;;1s;;0;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("1.1;SubTask1;;2024-03-20T08:00:00.000Z;3d;;0;")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("1.2;SubTask2;;2024-03-26T12:00:00.000Z;2d;;0;")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "");
}

TEST_F(TaskCSV, ReadingBackRecreatesHierarchyStartsDurationsAndProgress)
{
    FillSmallProject();
    // A delay of -1 hours checks that the sign is written and read back.
    Task("1.2")->TaskDependencies().AddDependency(Task("1.1"), gtdFinishToStart, -1, gdtHours);
    Task("1.1")->SetProgress(40);
    const QString text = TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar());
    // Loading into the project that produced the text replaces its tasks, so the count stays 3
    // rather than 6.
    Load(text);
    ASSERT_EQ(FProject.GetTasksCount(), 3);
    EXPECT_EQ(Task("1")->SubTasks().Count(), 2);
    EXPECT_EQ(Name("1.2"), "SubTask2");
    EXPECT_DOUBLE_EQ(Task("1.1")->PlannedStart(), At(2024, 3, 20, 8));
    EXPECT_EQ(Task("1.1")->PlannedDuration().Value(), 3);
    EXPECT_EQ(Task("1.1")->PlannedDuration().DurationType(), gdtWorkDays);
    EXPECT_EQ(Task("1")->PlannedDuration().DurationType(), gdtSeconds);
    EXPECT_EQ(Task("1.1")->Progress(), 40);
    EXPECT_EQ(Dependencies("1.2"), "1.1FS-1h"); // the negative delay survives
    // Writing the loaded project again reproduces the text exactly, dependency and progress
    // included.
    EXPECT_EQ(TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar()), text);
}

TEST_F(TaskCSV, APlainFileHasNoQuotesAndFieldsThatNeedThemAreQuoted)
{
    FillSmallProject();
    const QString plain = TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar());
    EXPECT_FALSE(plain.contains(u'"'));

    Task("1.1")->SetName(QStringLiteral("Build; test"));
    // The description mixes CR LF, a lone LF, a trailing CR and embedded quotes to exercise every
    // quoting trigger.
    Task("1.1")->SetDescription(QStringLiteral("line one\r\nline \"two\"\nthree\r"));
    const QString quoted = TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar());
    // The name is quoted for its delimiter, the description for its line breaks, and each inner
    // quote is doubled: "two" becomes ""two"".
    EXPECT_TRUE(quoted.contains(QStringLiteral(";\"Build; test\";\"line one\r\nline \"\"two\"\"\nthree\r\";")));
    Load(quoted);
    ASSERT_EQ(FProject.GetTasksCount(), 3);
    EXPECT_EQ(Name("1.1"), "Build; test");
    EXPECT_EQ(Task("1.1")->Description(), "line one\r\nline \"two\"\nthree\r");
}

TEST_F(TaskCSV, AMinusDelimiterJoinsDependenciesWithABarAndQuotesDates)
{
    FillSmallProject();
    Task("1.2")->TaskDependencies().AddDependency(Task("1.1"), gtdStartToStart, -2, gdtWorkDays);
    Task("1.2")->TaskDependencies().AddDependency(Task("1"), gtdFinishToFinish, 0, gdtSeconds);
    // With '-' as delimiter, dependencies are joined with '|' instead, and every field holding a
    // '-' (the negative delay, the ISO date) is quoted so it is not split.
    const QString text = TKyrVexGanttTaskCSV::SaveCSVToText(FProject, u'-');
    EXPECT_TRUE(text.contains(QStringLiteral("\"1.1SS-2d|1FF\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"2024-03-20T08:00:00.000Z\"")));
    Load(text); // detected
    ASSERT_EQ(FProject.GetTasksCount(), 3);
    // The helper renders with '-' again, so the two links come back as "1.1SS-2d-1FF".
    EXPECT_EQ(Dependencies("1.2"), "1.1SS-2d-1FF");
    EXPECT_DOUBLE_EQ(Task("1.1")->PlannedStart(), At(2024, 3, 20, 8));
}

TEST_F(TaskCSV, WithoutAWBSHeaderEveryLineIsATopLevelTaskLinkedByLineNumber)
{
    // The first column is "Id", not "WBS", so its values are ignored: the three rows become
    // top-level tasks 1, 2 and 3 in file order, "7;C" included, and "1FS" and "2SS-1h" name the
    // first and second data rows.
    Load("Id;Name;Description;Start;Duration;Dependency;Progress;State\n"
         "1.1;A;;;;;;\n"
         "1.2;B;;;;1FS;;\n"
         "7;C;;;;2SS-1h;;\n");
    ASSERT_EQ(FProject.Tasks().Count(), 3);
    EXPECT_EQ(FProject.GetTasksCount(), 3);
    EXPECT_EQ(Name("3"), "C");
    EXPECT_EQ(Dependencies("2"), "1FS");
    EXPECT_EQ(Dependencies("3"), "2SS-1h");
}

TEST_F(TaskCSV, FieldsAreReadOneByOne)
{
    Load(Header + "1;Zero;;;0d;;;\n"           // an explicit zero is kept
                  "2;Empty;;;;;;\n"            // an empty duration keeps the new-task default
                  "3;Garbage;;soon;xd;9ZZ;lots;Nope\n"
                  "4;State;;2024-03-20;2,5h;;150;in progress\n"
                  "5;Short\n");
    ASSERT_EQ(FProject.GetTasksCount(), 5);
    EXPECT_EQ(Task("1")->PlannedDuration().Value(), 0);
    // Task 2 keeps the new-task default of 1 work day.
    EXPECT_EQ(Task("2")->PlannedDuration().Value(), 1);
    EXPECT_EQ(Task("2")->PlannedDuration().DurationType(), gdtWorkDays);
    EXPECT_EQ(Task("3")->PlannedDuration().Value(), 1); // "xd" never invents -1
    // An unparsable start "soon" leaves no start (0), "lots" leaves progress 0, and "9ZZ" adds no
    // dependency.
    EXPECT_EQ(Task("3")->PlannedStart(), 0);
    EXPECT_EQ(Task("3")->Progress(), 0);
    EXPECT_EQ(Task("3")->TaskDependencies().Count(), 0);
    // A date without a time reads as midnight of that day.
    EXPECT_DOUBLE_EQ(Task("4")->PlannedStart(), At(2024, 3, 20));
    // A progress of 150 is capped at 100.
    EXPECT_EQ(Task("4")->Progress(), 100);
    EXPECT_EQ(Task("4")->TaskStateName(), "In Progress"); // the state's own spelling
    EXPECT_EQ(Task("4")->TaskState(), FProject.States().GetStateByName(QStringLiteral("In Progress")));
    // A row with only WBS and Name still makes a task.
    EXPECT_EQ(Name("5"), "Short");
}

TEST_F(TaskCSV, UnknownStateNamesAreWrittenAsStored)
{
    FillSmallProject();
    // "Blocked" is kept as given; "review" comes back as "Review" in the saved line.
    Task("1.1")->SetTaskStateName(QStringLiteral("Blocked"));
    Task("1.2")->SetTaskStateName(QStringLiteral("review"));
    const QStringList lines = TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[2].endsWith(";Blocked")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(";Review")) << lines[3].toStdString();
}

TEST_F(TaskCSV, TheFilesOwnNumbersPlaceEveryTaskWhateverTheOrder)
{
    // Sub-rows attach to the parent the file numbered, while top-level rows keep file order: One,
    // Three (with Three.One under it), Two, Orphan, Again become 1, 2, 2.1, 3, 4, 5.
    Load(Header + "1;One;;;;;;\n"
                  "3;Three;;;;2FS-3.1SS;;\n"
                  "2;Two;;;;1FS;;\n"
                  "3.1;Three.One;;;;2FF;;\n"
                  "5.2;Orphan;;;;;;\n"
                  "1;Again;;;;;;\n");
    ASSERT_EQ(FProject.Tasks().Count(), 5);
    EXPECT_EQ(Name("1"), "One");
    EXPECT_EQ(Name("2"), "Three");
    EXPECT_EQ(Name("2.1"), "Three.One");
    EXPECT_EQ(Name("3"), "Two");
    EXPECT_EQ(Name("4"), "Orphan"); // no parent 5: top level
    EXPECT_EQ(Name("5"), "Again");  // a repeated one-part number stays at the top level
    // Targets are the tasks the file numbered, not today's numbering; a link to the task's
    // own sub-task is not made but keeps its text.
    EXPECT_EQ(Dependencies("2"), "3FS-2.1SS");
    // Three's "2FS" names the file's Two, now task 3, and is linked; its "3.1SS" names its own
    // sub-task and stays unlinked text.
    EXPECT_EQ(Links("2"), "3 -");
    EXPECT_EQ(Dependencies("3"), "1FS");
    EXPECT_EQ(Dependencies("2.1"), "3FF");
    EXPECT_EQ(Links("2.1"), "3");
}

TEST_F(TaskCSV, SelfAndCyclicDependenciesKeepTheirTextUnlinked)
{
    // Task 1 names itself and 2, 2 names 3, 3 names 1 (closing 1 -> 2 -> 3), and 4 names 3, 1 and
    // itself, giving three refused links in task order: 1, 3 and 4.
    const TKyrVexLoadWarnings warnings =
        TKyrVexGanttTaskCSV::LoadCSVFromText(FProject,
                                             Header + "1;A;;;;1FS-2FS;;\n"
                                                      "2;B;;;;3FS;;\n"
                                                      "3;C;;;;1FS;;\n"
                                                      "4;D;;;;3FS-1SS-4FF;;\n",
                                             QChar());
    EXPECT_EQ(Dependencies("1"), "1FS-2FS");
    EXPECT_EQ(Links("1"), "- 2"); // itself
    EXPECT_EQ(Links("2"), "3");
    EXPECT_EQ(Dependencies("3"), "1FS");
    EXPECT_EQ(Links("3"), "-"); // 3 -> 1 closes 1 -> 2 -> 3
    EXPECT_EQ(Dependencies("4"), "3FS-1SS-4FF");
    EXPECT_EQ(Links("4"), "3 1 -");
    ASSERT_EQ(warnings.Count(), 3);
    // The second warning is the one for task 3, placed by its number and name and naming task 1 as
    // the link that would close the cycle.
    EXPECT_EQ(warnings.Items()[1].Place, "task 3 \"C\"");
    EXPECT_TRUE(warnings.Items()[1].Message.contains("1 \"A\"")) << warnings.Items()[1].Message.toStdString();
}

TEST_F(TaskCSV, InLongChainsTheLinkThatClosesTheCycleIsNotMade)
{
    constexpr int Count = 3000;
    // Forward: each task on the line before; the first line already names the last task.
    // Backward: each task on the line after, and the last on the first.
    for (const bool forward : {true, false}) {
        QString text = Header;
        for (int i = 1; i <= Count; ++i) {
            // Worked case for Count 3000: forward gives 1 -> 3000, 2 -> 1, ..., 3000 -> 2999;
            // backward gives 1 -> 2, ..., 2999 -> 3000, 3000 -> 1.
            const int target = forward ? (i == 1 ? Count : i - 1) : (i == Count ? 1 : i + 1);
            text += QStringLiteral("%1;T%1;;;1h;%2FS;;\n").arg(i).arg(target);
        }
        // Links are made in row order in both directions, so only row 3000's link is refused,
        // after a cycle check that walks the whole chain.
        Load(text);
        // A QByteArray so that constData() can be passed to Links, which takes a const char*.
        const QByteArray first = QByteArray::number(Count);
        EXPECT_EQ(Links("1"), forward ? QString(first) : QStringLiteral("2"));
        EXPECT_EQ(Links("2"), forward ? QStringLiteral("1") : QStringLiteral("3"));
        EXPECT_EQ(Links(first.constData()), "-"); // this one closed the cycle
    }
}

TEST_F(TaskCSV, TheLoadEndsWithOneSchedule)
{
    // The working-time sample data gives the schedule hours to place work in.
    FProject.WorkTime().SetSampleData();
    Load(Header + "1;A;;2024-03-20T08:00:00.000Z;1d;;;\n"
                  "2;B;;;2h;1FS;;\n");
    // No scheduling call follows the load, so these scheduled values show that the load itself
    // scheduled; B starts no earlier than A ends because of its FS link.
    ASSERT_GT(Task("1")->ScheduledEnd(), 0);
    EXPECT_GE(Task("2")->ScheduledStart(), Task("1")->ScheduledEnd());
    EXPECT_GT(Task("2")->ScheduledEnd(), Task("2")->ScheduledStart());
}

TEST_F(TaskCSV, AHeaderOnlyOrEmptyInputLeavesNoTasks)
{
    // A header only, no text at all, and only blank lines: each must empty the project that was
    // filled just before.
    for (const QString& text : {Header, QString(), QStringLiteral("\r\n\r\n")}) {
        FillSmallProject();
        Load(text);
        EXPECT_EQ(FProject.GetTasksCount(), 0) << text.toStdString();
    }
}

TEST_F(TaskCSV, BlankLinesAreSkipped)
{
    // Blank lines in both CR LF and bare LF form sit between, before and after the rows.
    Load(Header + "\r\n1;A;;;;;;\r\n\r\n\n2;B;;;;;;\r\n\r\n");
    EXPECT_EQ(FProject.GetTasksCount(), 2);
}

TEST(TaskCSVDelimiter, DetectionTable)
{
    struct Case
    {
        const char* Locale;
        QString Line1;
        std::optional<QString> Line2;
        QChar Expected;
    };
    const std::vector<Case> cases{
        {"en_US", "WBS;Name;Start", std::nullopt, u';'},
        {"en_US", "WBS;Name;Start", "1;A;x", u';'},
        {"en_US", "WBS;Name;Start", "1;A;x;y", u';'},            // one extra ";" still wins
        {"en_US", "WBS,Name,Start", "1,\"A,B\",x", u','},        // quoted delimiters do not count
        {"de_DE", "WBS,Name,Start", "1,A,x", u','},              // a clean comma file under a comma locale
        {"de_DE", "WBS;Name;Dur", "1;A;2,5h", u';'},
        {"en_US", "WBS\tName\tStart", "1\tA\tx", u'\t'},
        {"en_US", "single", "line", u','},                       // nothing splits: the comma
        {"en_US", "a|b|c|d", "1|2", u'|'},                       // no consistent candidate: most fields
    };
    for (const Case& c : cases) {
        // The view points into the case's QString, which outlives the call.
        const std::optional<QStringView> line2 = c.Line2 ? std::optional<QStringView>(*c.Line2) : std::nullopt;
        EXPECT_EQ(TKyrVexCSVDelimiter::GetBestDelimiter(c.Line1, line2, true, QLocale(QString::fromLatin1(c.Locale))),
                  c.Expected)
            << c.Locale << " " << c.Line1.toStdString();
    }
}

TEST_F(TaskCSV, AOneLineFileDetectsFromTheHeaderAlone)
{
    FillSmallProject();
    Load(QStringLiteral("WBS|Name|Description"));
    EXPECT_EQ(FProject.GetTasksCount(), 0);
    Load(QStringLiteral("WBS|Name|Description\n1|A|x"));
    EXPECT_EQ(Task("1")->Description(), "x");
}

TEST_F(TaskCSV, EncodingsWithAndWithoutAByteOrderMark)
{
    FillSmallProject();
    const QByteArray withBom = TKyrVexCSVEncoding::UTF8WithBOM().Encode(TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar()));
    ASSERT_TRUE(withBom.startsWith("\xEF\xBB\xBFWBS;"));
    // UTF-16LE with the byte order mark flag set, so the bytes start with that encoding's mark.
    const TKyrVexCSVEncoding utf16{QByteArrayLiteral("UTF-16LE"), true};
    const QByteArray wide = utf16.Encode(TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar()));
    const QByteArray cafe = QByteArrayLiteral("WBS;Name\r\n1;Caf\xE9\r\n"); // windows-1252
    struct Case
    {
        QByteArray Data;
        TKyrVexCSVEncoding Encoding;
        QString FirstName;
    };
    // A byte order mark decides the decoding even when Ansi is asked for; the mark-less
    // windows-1252 bytes read as "Café" both through Ansi and when that codec is named.
    for (const Case& c : {Case{withBom, TKyrVexCSVEncoding::Ansi(), "Task 1"}, Case{wide, TKyrVexCSVEncoding::Ansi(), "Task 1"},
                          Case{cafe, TKyrVexCSVEncoding::Ansi(), QStringLiteral("Caf\u00E9")},
                          Case{cafe, {QByteArrayLiteral("windows-1252"), false}, QStringLiteral("Caf\u00E9")}}) {
        QBuffer buffer;
        buffer.setData(c.Data);
        buffer.open(QIODevice::ReadOnly);
        TKyrVexGanttTaskCSV::LoadCSVFromStream(FProject, buffer, c.Encoding, QChar());
        EXPECT_EQ(Name("1"), c.FirstName);
        // Task 1's two sub-tasks do not count here, so each load leaves exactly one top-level
        // task.
        EXPECT_EQ(FProject.Tasks().Count(), 1);
    }
}

TEST_F(TaskCSV, StreamsAreWrittenAndReadFromTheirCurrentPosition)
{
    FillSmallProject();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("prefix");
    // The save writes from the buffer's current position, after the six prefix bytes, not from the
    // start.
    TKyrVexGanttTaskCSV::SaveCSVToStream(FProject, buffer, TKyrVexCSVEncoding::Ansi(), QChar());
    EXPECT_TRUE(buffer.data().startsWith("prefixWBS;"));
    // Reading starts from position 6, past "prefix", so the header is found.
    buffer.seek(6);
    TKyrVexGanttTaskCSV::LoadCSVFromStream(FProject, buffer, TKyrVexCSVEncoding::Ansi(), QChar());
    EXPECT_EQ(FProject.GetTasksCount(), 3);
}

TEST_F(TaskCSV, FailuresAreRaisedAndLeaveProjectAndOldFileAlone)
{
    FillSmallProject();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file throws before the project is touched, so its three tasks remain.
    EXPECT_THROW(TKyrVexGanttTaskCSV::LoadCSVFromFile(FProject, dir.filePath("missing.csv"), {}, QChar()),
                 EKyrVexFileError);
    EXPECT_EQ(FProject.GetTasksCount(), 3);
    EXPECT_THROW(TKyrVexGanttTaskCSV::SaveCSVToFile(FProject, dir.filePath("no/such/folder/x.csv"), {}, QChar()),
                 EKyrVexFileError);
    // An unknown codec name is refused with the same error type as an unwritable path.
    EXPECT_THROW(TKyrVexGanttTaskCSV::SaveCSVToFile(FProject, dir.filePath("x.csv"), {QByteArrayLiteral("no-such-codec"), false},
                                                    QChar()),
                 EKyrVexFileError);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // A read-only buffer cannot take the save, and a never-opened buffer cannot be read; both
    // throw rather than return quietly.
    EXPECT_THROW(TKyrVexGanttTaskCSV::SaveCSVToStream(FProject, readOnly, {}, QChar()), EKyrVexFileError);
    QBuffer closed;
    EXPECT_THROW(TKyrVexGanttTaskCSV::LoadCSVFromStream(FProject, closed, {}, QChar()), EKyrVexFileError);
    EXPECT_EQ(FProject.GetTasksCount(), 3);

    const QString path = dir.filePath("tasks.csv");
    // The save returns the path it wrote.
    EXPECT_EQ(TKyrVexGanttTaskCSV::SaveCSVToFile(FProject, path, {}, QChar()), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With the default encoding, the file's bytes decode as UTF-8 to exactly the saved text.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar()));
    file.close();
    TKyrVexGanttProject other;
    TKyrVexGanttTaskCSV::LoadCSVFromFile(other, path, {}, QChar());
    EXPECT_EQ(other.GetTasksCount(), 3);
}

TEST_F(TaskCSV, TheDefaultFileNameCarriesProjectNameAndTime)
{
    // The project's clock is pinned so the time part of the name is fixed.
    FProject.SetNowFunction([] { return At(2024, 3, 20, 8); });
    // With no project name set, "KyrVexGanttChart" is used as the prefix.
    EXPECT_EQ(TKyrVexGanttTaskCSV::DefaultFileName(FProject), "KyrVexGanttChart_2024-03-20T08:00:00.000Z.csv");
    FProject.SetProjectName(QStringLiteral("Plan"));
    EXPECT_EQ(TKyrVexGanttTaskCSV::DefaultFileName(FProject), "Plan_2024-03-20T08:00:00.000Z.csv");
}

TEST_F(TaskCSV, LongAndRepeatedNumbersPlaceAndLinkLikeShortOnes)
{
    // Eight levels of small numbers are the longest that fit in the reader's short keys;
    // nine levels, and large numbers, are kept by their text. A repeated number keeps
    // naming the first task that had it.
    QString rows;
    // Builds seven levels, "1" up to "1.1.1.1.1.1.1", since the next string, of eight levels, is
    // 15 characters long.
    for (QString wbs = QStringLiteral("1"); wbs.size() < 15; wbs += QStringLiteral(".1"))
        rows += wbs + QStringLiteral(";Level;;;;;;\n");
    Load(Header + rows +
         "1.1.1.1.1.1.1.1;Eight;;;;;;\n"
         "1.1.1.1.1.1.1.1.1;Nine;;;;;;\n"
         "1.1.1.1.1.1.1.1.1.1;Ten;;;;;;\n"
         "1.1.1.1.1.1.1.1.1;Nine again;;;;;;\n"
         "2;B;;;;01.1.1.1.1.1.1.1.1FS-1.1.1.1.1.1.1.1SS-3.2000000000FF;;\n"
         "3;C;;;;;;\n"
         "3.2000000000;Large;;;;;;\n");
    EXPECT_EQ(Name("1.1.1.1.1.1.1"), "Level");
    EXPECT_EQ(Name("1.1.1.1.1.1.1.1"), "Eight");
    EXPECT_EQ(Name("1.1.1.1.1.1.1.1.1"), "Nine");
    EXPECT_EQ(Name("1.1.1.1.1.1.1.1.1.1"), "Ten");
    EXPECT_EQ(Name("1.1.1.1.1.1.1.1.2"), "Nine again");
    EXPECT_EQ(Name("3.1"), "Large");
    EXPECT_EQ(Links("2"), "1.1.1.1.1.1.1.1.1 1.1.1.1.1.1.1.1 3.1");
}

TEST_F(TaskCSV, ALargeSaveWrittenInPiecesHasTheBytesOfTheWholeText)
{
    // Enough lines for several pieces, with characters of two bytes, three and four in
    // UTF-8 and a pair of UTF-16 units.
    for (int i = 0; i < 12000; ++i)
        FProject.AddTask(QStringLiteral("Caf\u00E9 \u20AC %1 \U0001F600").arg(i), QStringLiteral("a;b"), 0, 1,
                         gdtWorkDays, i % 100, nullptr);
    const QString text = TKyrVexGanttTaskCSV::SaveCSVToText(FProject, QChar());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TKyrVexCSVEncoding& encoding :
         {TKyrVexCSVEncoding::Ansi(), TKyrVexCSVEncoding::UTF8WithBOM(), TKyrVexCSVEncoding{"UTF-16LE", true}}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TKyrVexGanttTaskCSV::SaveCSVToStream(FProject, buffer, encoding, QChar());
        // Whatever pieces the save writes, the buffer's bytes must equal the whole text encoded at
        // once.
        EXPECT_TRUE(buffer.data() == encoding.Encode(text)) << encoding.Name.constData();

        const QString path = dir.filePath(QStringLiteral("large.csv"));
        TKyrVexGanttTaskCSV::SaveCSVToFile(FProject, path, encoding, QChar());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == encoding.Encode(text)) << encoding.Name.constData();
    }
    // A device that takes nothing fails the save with its own cause.
    try {
        // On Linux, /dev/full refuses every write, so the failure comes from the write itself, not
        // from opening.
        TKyrVexGanttTaskCSV::SaveCSVToFile(FProject, QStringLiteral("/dev/full"), {}, QChar());
        ADD_FAILURE() << "a full device took the file";
    } catch (const EKyrVexFileError& error) {
        // The message begins with the path, followed by the device's own cause.
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("/dev/full: "))) << error.what();
    }
}
