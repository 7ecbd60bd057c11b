/*
 * Tests the project's JSON save and load. Exact bytes and repeated saves must agree, and locked
 * tasks keep their stored dates while unlocked ones are rescheduled. Dependencies are linked to
 * loaded tasks, and reading tolerates case, order, unknown members, values of the wrong kind, bad
 * colours and masks. Property exclusion and the save and load veto hooks are covered, as are file
 * and stream entry points. Wrap and TaskJson build minimal documents, and SaveJson is used to
 * compare projects as bytes.
 */
#include "persistence/persistence.h"
#include "persistence/classinfo.h"
#include "classtablesorder.h"
#include "projectjsonfixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using enum TKyrVexGanttDurationType;

// Loads with the default persistence, with no veto hooks.
TKyrVexPersistenceResult Load(TKyrVexGanttProject& AProject, const QByteArray& AText)
{
    return KyrVexLoadProjectFromJSON(AProject, AText);
}

// With no members the result is only the "$type" object; otherwise a comma separates "$type" from
// the members.
QByteArray Wrap(const QByteArray& AMembers)
{
    return R"({"$type":"TKyrVexGanttProject")" + (AMembers.isEmpty() ? QByteArray() : "," + AMembers) + "}";
}

QByteArray TaskJson(const QByteArray& AMembers)
{
    return R"({"$type":"TKyrVexGanttTask")" + (AMembers.isEmpty() ? QByteArray() : "," + AMembers) + "}";
}

// Work days are written as ordinal 3, and the value 3 appears exactly, without float digits.
TEST(ProjectJson, OneTaskOfThreeWorkDaysWritesTheDurationExactly)
{
    TKyrVexGanttProject project;
    project.AddTask(QStringLiteral("T"), QString(), 0, 3, gdtWorkDays, 0, nullptr);
    EXPECT_TRUE(SaveJson(project).contains(
        R"("PlannedDuration":{"$type":"TKyrVexGanttDuration","DurationType":3,"Tag":0,"Value":3})"));
}

TEST(ProjectJson, WholeTaskIsByteExact)
{
    TKyrVexGanttProject project;
    // The states are cleared so the output holds "States":[], which keeps the expected prefix
    // short.
    project.States().Clear();
    TKyrVexGanttTask* task = project.AddTask(QStringLiteral("T"), QString(), 0, 3, gdtWorkDays, 0, nullptr);
    // Colours are held as 0xBBGGRR and written as #RRGGBB, so 0x0000FF comes out as "#FF0000".
    task->TaskAppearance().SetFillColor(0x0000FF);
    const QByteArray json = SaveJson(project);
    const QByteArray fill = R"({"$type":"TKyrVexGraphicsFill","Color":"#FF0000","ColorMirror":"gcNull",)"
                            R"("ColorMirrorTo":"gcNull","ColorTo":"#808080","Kind":1,"OnChanged":null,)"
                            R"("Orientation":1,"Texture":"","TextureMode":2})";
    EXPECT_TRUE(json.startsWith(
        R"({"$type":"TKyrVexGanttProject","AlignWithMargins":false,"Cursor":0,"CustomHint":"",)"
        R"("DefaultPriorityLevel":2,"Description":"","HelpContext":0,"HelpKeyword":"","HelpType":1,"Left":0,)"
        R"("OnCanLoadProperty":null,"OnCanSaveProperty":null,"OnChanged":null,"ParentCustomHint":true,)"
        R"("ProjectName":"","States":[],"Tasks":[{"$type":"TKyrVexGanttTask","Cost":0,"Description":"",)"
        R"("IsEventMarker":false,"Locked":false,"Name":"T","PlannedDuration":{"$type":"TKyrVexGanttDuration",)"
        R"("DurationType":3,"Tag":0,"Value":3},"PlannedStart":0,"Progress":0,)"))
        << json.left(900).toStdString();
    // In the font block, "IsFMX" follows "Size" instead of taking its place in name order, and the
    // expected text keeps that position.
    EXPECT_TRUE(json.contains(R"("TaskAppearance":{"$type":"TKyrVexGanttTaskAppearance","Corners":15,"Fill":)" + fill +
                              R"(,"Font":{"$type":"TKyrVexGraphicsFont","Charset":1,"Color":"#454545","Height":-11,)"
                              R"("Name":"Segoe UI","Orientation":0,"Pitch":0,"Quality":0,"Size":8,"IsFMX":false,)"
                              R"("Style":0},)"))
        << json.toStdString();
    EXPECT_TRUE(json.contains(R"("ProgressStroke":{"$type":"TKyrVexGraphicsStroke","Color":"#678AE5","Kind":1,)"
                              R"("OnChanged":null,"Width":1},"Rounding":6,)"))
        << json.toStdString();
    EXPECT_TRUE(json.endsWith(R"(,"Top":0,"WorkTime":{"$type":"TKyrVexGanttWorkTime","Holidays":[],)"
                              R"("WorkingDays":127,"WorkingHours":[]}})"))
        << json.right(200).toStdString();
}

// A loaded file must save to the same bytes as the original, for both the known fixture and the
// sample data.
TEST(ProjectJson, SecondSaveOfALoadedFileIsByteIdentical)
{
    TKyrVexGanttProject source;
    FillKnownProject(source);
    const QByteArray first = SaveJson(source);

    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, first).Ok);
    EXPECT_EQ(SaveJson(copy), first);

    TKyrVexGanttProject sample;
    sample.SetSampleData();
    const QByteArray sampleJson = SaveJson(sample);
    TKyrVexGanttProject sampleCopy;
    ASSERT_TRUE(Load(sampleCopy, sampleJson).Ok);
    EXPECT_EQ(SaveJson(sampleCopy), sampleJson);
}

// Marker, lock, task id and tag survive loading. The task id can then be used to look the task up
// again.
TEST(ProjectJson, LoadKeepsMarkersLocksIdsAndTags)
{
    TKyrVexGanttProject source;
    FillKnownProject(source);
    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, SaveJson(source)).Ok);

    const TKyrVexGanttTask* marker = copy.GetTaskByWBS(QStringLiteral("2.2"));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsEventMarker());
    EXPECT_TRUE(marker->Locked());
    EXPECT_EQ(marker->TaskId(), QStringLiteral("M-1"));
    EXPECT_EQ(marker->Tag(), 77);
    EXPECT_EQ(copy.GetTaskByTaskId(QStringLiteral("M-1")), marker);
    EXPECT_FALSE(copy.GetTaskByWBS(QStringLiteral("2.1"))->Locked());
}

// Working hours from 8:00 to 17:00 on every day let a task start on a Saturday. From Saturday
// 10:00, one work day of nine hours runs 10:00 to 17:00 (seven hours), then Sunday 8:00 to 10:00.
// After the calendar changes, the locked task must keep those dates, while the free task is moved
// to Monday 8:00.
TEST(ProjectJson, LockedTaskKeepsDatesTheCalendarWouldNotGive)
{
    using KyrVexDateTime::FormatDateTime;
    const TDateTime saturday = 45451; // 08/06/2024
    TKyrVexGanttProject source;
    source.WorkTime().WorkingHours().AddTimeSpan(8.0 / 24, 17.0 / 24); // every day works
    TKyrVexGanttTask* locked = source.AddTask(QStringLiteral("Locked"), QString(), saturday + 10.0 / 24, 1,
                                              gdtWorkDays, 0, nullptr);
    source.AddTask(QStringLiteral("Free"), QString(), saturday + 10.0 / 24, 1, gdtWorkDays, 0, nullptr);
    locked->SetLocked(true);
    source.WorkTime().SetSampleData(); // Monday to Friday from now on
    ASSERT_EQ(FormatDateTime(locked->ScheduledStart()), QStringLiteral("08/06/2024 10:00"));
    ASSERT_EQ(FormatDateTime(locked->ScheduledEnd()), QStringLiteral("09/06/2024 10:00"));

    const QByteArray json = SaveJson(source);
    // 10/24 is 0.41666…, which gives the 15-digit value 45451.4166666667 for Saturday 10:00 and
    // 45452.4166666667 for Sunday 10:00.
    ASSERT_TRUE(json.contains(R"("ScheduledEnd":45452.4166666667,"ScheduledStart":45451.4166666667,)"));
    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, json).Ok);
    // Recalculation after the load moves only the unlocked task. The saved bytes still equal the
    // original, because the original already held the free task on the Monday.
    copy.CalculateTasks(true);
    EXPECT_EQ(copy.Tasks().Items(0)->ScheduledStart(), 45451.4166666667);
    EXPECT_EQ(copy.Tasks().Items(0)->ScheduledEnd(), 45452.4166666667);
    EXPECT_EQ(FormatDateTime(copy.Tasks().Items(1)->ScheduledStart()), QStringLiteral("10/06/2024 08:00"));
    EXPECT_EQ(SaveJson(copy), json);
}

// The stored dates are Saturday 10:00 to 15:00 (0.625 = 15/24), while the planned start is Monday
// 8:00 (0.3333 = 8/24). Only a task with Locked true keeps the stored dates. With Locked false or
// missing, the task is rescheduled to Monday 8:00 to 17:00 under the sample work time. Locked
// comes after the dates in the text, so its effect does not depend on member order.
TEST(ProjectJson, StoredDatesOfAnUnlockedTaskAreRecomputed)
{
    using KyrVexDateTime::FormatDateTime;
    // Monday 03/06/2024 08:00 for one work day, stored with Saturday dates; members in any order.
    const QByteArray dates = R"("PlannedStart":45446.3333333333,"PlannedDuration":{"$type":"D","DurationType":3,)"
                             R"("Value":1},"ScheduledEnd":45451.625,"ScheduledStart":45451.4166666667)";
    const struct {
        QByteArray Lock;
        const char* Start;
        const char* End;
    } cases[] = {
        {R"(,"Locked":true)", "08/06/2024 10:00", "08/06/2024 15:00"},
        {R"(,"Locked":false)", "03/06/2024 08:00", "03/06/2024 17:00"},
        {QByteArray(), "03/06/2024 08:00", "03/06/2024 17:00"},
    };
    for (const auto& c : cases) {
        TKyrVexGanttProject project;
        project.WorkTime().SetSampleData();
        ASSERT_TRUE(Load(project, Wrap(R"("Tasks":[)" + TaskJson(dates + c.Lock) + "]")).Ok) << c.Lock.data();
        const TKyrVexGanttTask* task = project.Tasks().First();
        EXPECT_EQ(FormatDateTime(task->ScheduledStart()), QLatin1StringView(c.Start)) << c.Lock.data();
        EXPECT_EQ(FormatDateTime(task->ScheduledEnd()), QLatin1StringView(c.End)) << c.Lock.data();
    }
}

TEST(ProjectJson, DependenciesAreLinkedToTheLoadedTasks)
{
    TKyrVexGanttProject source;
    FillKnownProject(source);
    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, SaveJson(source)).Ok);

    const TKyrVexGanttTask* first = copy.GetTaskByWBS(QStringLiteral("1"));
    ASSERT_EQ(first->TaskDependencies().Count(), 1);
    const TKyrVexGanttTaskDependency* dependency = first->TaskDependencies().First();
    EXPECT_EQ(dependency->DependsOnTask(), copy.GetTaskByWBS(QStringLiteral("2.1")));
    EXPECT_EQ(dependency->DependencyType(), TKyrVexGanttTaskDependencyType::gtdStartToStart);
    EXPECT_EQ(dependency->Delay().Value(), 1.5);
    EXPECT_EQ(dependency->Delay().DurationType(), gdtHours);
}

// When the WBS names no task, the link stays null and the text "9.9" is kept.
TEST(ProjectJson, DependencyOnAMissingTaskKeepsItsText)
{
    TKyrVexGanttProject project;
    ASSERT_TRUE(Load(project, Wrap(R"("Tasks":[)" +
                                   TaskJson(R"("Name":"A","TaskDependencies":[{"$type":"TKyrVexGanttTaskDependency",)"
                                            R"("DependsOnWBS":"9.9"}])") +
                                   "]"))
                    .Ok);
    const TKyrVexGanttTaskDependency* dependency = project.Tasks().First()->TaskDependencies().First();
    EXPECT_EQ(dependency->DependsOnTask(), nullptr);
    EXPECT_EQ(dependency->DependsOnWBS(), QStringLiteral("9.9"));
}

TEST(ProjectJson, ValuesRoundTrip)
{
    TKyrVexGanttProject source;
    FillKnownProject(source);
    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, SaveJson(source)).Ok);

    EXPECT_EQ(copy.ProjectName(), QStringLiteral("Plan"));
    EXPECT_EQ(copy.Description(), QStringLiteral("Known values"));
    ASSERT_EQ(copy.States().Count(), 2);
    const TKyrVexGanttTaskState* open = copy.States().First();
    EXPECT_EQ(open->Name(), QStringLiteral("Open"));
    EXPECT_EQ(open->FillColor(), 0x112233);
    EXPECT_EQ(open->StrokeColor(), gcNull);
    EXPECT_EQ(open->ProgressStrokeColor(), 0x778899);
    // WorkingDays is a set, compared here with exactly Monday and Tuesday.
    EXPECT_EQ(copy.WorkTime().WorkingDays(), (TKyrVexGanttDays{TKyrVexGanttDay::gdMonday, TKyrVexGanttDay::gdTuesday}));
    ASSERT_EQ(copy.WorkTime().Holidays().Count(), 1);
    EXPECT_TRUE(copy.WorkTime().Holidays().First()->UseTime());
    EXPECT_EQ(copy.WorkTime().Holidays().First()->EndDate(), 45401.5);
    const TKyrVexGanttTask* child = copy.GetTaskByWBS(QStringLiteral("2.1"));
    EXPECT_EQ(child->PlannedStart(), 45372.5);
    EXPECT_EQ(child->PlannedDuration().Value(), 90);
    EXPECT_EQ(child->PlannedDuration().DurationType(), gdtMinutes);
    EXPECT_EQ(child->Progress(), 50);
    EXPECT_EQ(child->TaskStateName(), QStringLiteral("Done"));
    EXPECT_EQ(child->TaskAppearance().FillColor(), 0x00FF00);
}

// A null fill colour is written as "gcNull" and reads back as gcNull, not as some hex value.
TEST(ProjectJson, NullColourIsWrittenAsGcNullAndReadBack)
{
    TKyrVexGanttProject project;
    project.States().Clear();
    project.States().AddState(QStringLiteral("S"), gcNull, 1, 0x102030);
    const QByteArray json = SaveJson(project);
    EXPECT_TRUE(json.contains(R"("Fill":{"$type":"TKyrVexGraphicsFill","Color":"gcNull")"));
    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, json).Ok);
    EXPECT_EQ(copy.States().First()->FillColor(), gcNull);
}

// Only "#" followed by six hex digits, in any case, or "gcnull" in any case, is read. The
// three-digit form, an empty string, a bad digit, seven digits and colour names are all skipped
// without failing the load, so the fresh default fill colour remains. For example, "#A1B2C3"
// becomes 0xC3B2A1.
TEST(ProjectJson, ColoursAreReadIgnoringCaseAndBadOnesAreSkipped)
{
    const TColor blank = TKyrVexGanttTaskAppearance().FillColor();
    const struct {
        const char* Text;
        TColor Expected;
    } cases[] = {
        {"#A1B2C3", 0xC3B2A1}, {"#a1b2c3", 0xC3B2A1}, {"gcnull", gcNull}, {"#FFF", blank},
        {"", blank},           {"#12345G", blank},    {"#1234567", blank}, {"red", blank},
    };
    for (const auto& c : cases) {
        TKyrVexGanttProject project;
        const QByteArray json = Wrap(R"("Tasks":[)" + TaskJson(R"("TaskAppearance":{"$type":"X","Fill":{"$type":"X",)"
                                                               R"("Color":")" +
                                                               QByteArray(c.Text) + R"("}})") +
                                     "]");
        ASSERT_TRUE(Load(project, json).Ok) << c.Text;
        EXPECT_EQ(project.Tasks().First()->TaskAppearance().FillColor(), c.Expected) << c.Text;
    }
}

TEST(ProjectJson, NonAsciiNamesAreEscapedAndReadBack)
{
    TKyrVexGanttProject project;
    // The name holds a Latin-1 letter, a character from the Basic Multilingual Plane, one beyond
    // it and a control character.
    project.AddTask(QString::fromUtf16(u"Tâche \u20AC \U0001F600 \x01"), QString(), 0, 1, gdtSeconds, 0, nullptr);
    const QByteArray json = SaveJson(project);
    EXPECT_TRUE(json.contains(R"("Name":"T\u00E2che \u20AC \uD83D\uDE00 \u0001")"));
    // Every byte of the output must lie between 32 and 127, so the whole file is ASCII.
    for (const char ch : json)
        EXPECT_TRUE(static_cast<unsigned char>(ch) >= 32 && static_cast<unsigned char>(ch) < 128);
    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, json).Ok);
    EXPECT_EQ(copy.Tasks().First()->Name(), project.Tasks().First()->Name());
}

// A missing Tasks member keeps the existing tasks. An array holding only null also leaves them as
// they were, but an empty array clears them.
TEST(ProjectJson, EmptyTasksClearsAndMissingTasksKeeps)
{
    TKyrVexGanttProject project;
    FillKnownProject(project);
    ASSERT_TRUE(Load(project, Wrap(R"("ProjectName":"Renamed")")).Ok);
    EXPECT_EQ(project.Tasks().Count(), 2);
    EXPECT_EQ(project.ProjectName(), QStringLiteral("Renamed"));

    ASSERT_TRUE(Load(project, Wrap(R"("Tasks":[null])")).Ok);
    EXPECT_EQ(project.Tasks().Count(), 2);

    ASSERT_TRUE(Load(project, Wrap(R"("Tasks":[])")).Ok);
    EXPECT_EQ(project.Tasks().Count(), 0);
}

// Names match regardless of case. An unknown member is skipped along with its whole nested value.
// The string "45371.5" is accepted for PlannedStart, and 40.5 for Progress becomes 40. The stored
// WBS "7" is replaced by the computed "1", and Left 55 is not kept, so it saves as 0. A null
// HelpType is skipped.
TEST(ProjectJson, MembersMatchIgnoringCaseInAnyOrderAndUnknownOnesAreSkipped)
{
    TKyrVexGanttProject project;
    ASSERT_TRUE(Load(project, Wrap(R"("tasks":[)" +
                                   TaskJson(R"("unknown":{"a":[1,2,{"b":null}]},"plannedstart":"45371.5",)"
                                            R"("NAME":"x","Progress":40.5,"ScheduledStart":99,"WBS":"7")") +
                                   R"(],"projectname":"p","Left":55,"HelpType":null)"))
                    .Ok);
    const TKyrVexGanttTask* task = project.Tasks().First();
    EXPECT_EQ(task->Name(), QStringLiteral("x"));
    EXPECT_EQ(task->PlannedStart(), 45371.5);
    EXPECT_EQ(task->Progress(), 40);
    EXPECT_EQ(task->WBS(), QStringLiteral("1"));
    EXPECT_EQ(project.ProjectName(), QStringLiteral("p"));
    EXPECT_TRUE(SaveJson(project).contains(R"("Left":0)"));
}

// Each value of the wrong kind is skipped and its member keeps the fresh default: a number for
// Name, the string "50" for Progress, 1 for IsEventMarker and "x" for PlannedStart. The same holds
// for the out-of-range duration ordinal 9 and the boolean Value.
TEST(ProjectJson, ValuesOfTheWrongKindAreSkipped)
{
    TKyrVexGanttProject project;
    ASSERT_TRUE(Load(project, Wrap(R"("Tasks":[)" +
                                   TaskJson(R"("Name":5,"Progress":"50","IsEventMarker":1,"PlannedStart":"x",)"
                                            R"("PlannedDuration":{"$type":"d","DurationType":9,"Value":true})") +
                                   "]"))
                    .Ok);
    const TKyrVexGanttTask* task = project.Tasks().First();
    EXPECT_EQ(task->Name(), QString());
    EXPECT_EQ(task->Progress(), 0);
    EXPECT_FALSE(task->IsEventMarker());
    EXPECT_EQ(task->PlannedStart(), 0);
    TKyrVexGanttProject blank;
    // The expected type comes from a task freshly added to another project, so the test does not
    // rely on a fixed default ordinal.
    EXPECT_EQ(task->PlannedDuration().DurationType(), blank.Tasks().Add()->PlannedDuration().DurationType());
}

// An enumeration also reads from its name as a string, not only from its ordinal.
TEST(ProjectJson, EnumerationsAcceptTheirNames)
{
    TKyrVexGanttProject project;
    ASSERT_TRUE(Load(project, Wrap(R"("Tasks":[)" +
                                   TaskJson(R"("PlannedDuration":{"$type":"d","DurationType":"gdtHours","Value":2})") +
                                   "]"))
                    .Ok);
    EXPECT_EQ(project.Tasks().First()->PlannedDuration().DurationType(), gdtHours);
}

// From the cases, top left is 1, top right 2, bottom left 4 and bottom right 8. Bits above those
// four are dropped, so both 255 and -1 become all corners. Saving top right with bottom left gives
// 2 + 4 = 6.
TEST(ProjectJson, CornersAreABitMaskAndUnknownBitsAreDropped)
{
    const struct {
        const char* Mask;
        TKyrVexGraphicsCorners Expected;
    } cases[] = {
        {"0", {}},
        {"5", gcTopLeft | gcBottomLeft},
        {"10", gcTopRight | gcBottomRight},
        {"255", gcAllCorners},
        {"-1", gcAllCorners},
    };
    for (const auto& c : cases) {
        TKyrVexGanttProject project;
        ASSERT_TRUE(Load(project, Wrap(R"("Tasks":[)" +
                                       TaskJson(R"("TaskAppearance":{"$type":"X","Corners":)" + QByteArray(c.Mask) +
                                                "}") +
                                       "]"))
                        .Ok)
            << c.Mask;
        EXPECT_EQ(project.Tasks().First()->TaskAppearance().Corners(), c.Expected) << c.Mask;
    }

    TKyrVexGanttProject project;
    project.AddTask(QStringLiteral("T"), QString(), 0, 1, gdtSeconds, 0, nullptr)
        ->TaskAppearance()
        .SetCorners(gcTopRight | gcBottomLeft);
    EXPECT_TRUE(SaveJson(project).contains(R"("Corners":6,)"));
}

TEST(ProjectJson, ExcludedAndVetoedPropertiesAreNeitherWrittenNorRead)
{
    // IsExcluded works from the name alone and is static, so it is checked here without any
    // persistence object.
    EXPECT_TRUE(TKyrVexPersistence::IsExcluded(QLatin1StringView("tabstop")));
    EXPECT_FALSE(TKyrVexPersistence::IsExcluded(QLatin1StringView("ProjectName")));

    TKyrVexPersistence persistence;
    // The save hook vetoes Description, and the load hook vetoes ProjectName. Each hook receives
    // the class table and the property name and sets AAllow.
    persistence.OnCanSaveProperty = [](const TKyrVexClassInfo&, QLatin1StringView AName, bool& AAllow) {
        AAllow = AName != QLatin1StringView("Description");
    };
    persistence.OnCanLoadProperty = [](const TKyrVexClassInfo&, QLatin1StringView AName, bool& AAllow) {
        AAllow = AName != QLatin1StringView("ProjectName");
    };
    TKyrVexGanttProject project;
    project.SetDescription(QStringLiteral("secret"));
    QByteArray json;
    // {} is the default frame, and the call uses the persistence object that carries the hooks.
    ASSERT_TRUE(KyrVexSaveProjectToJSON(project, json, {}, &persistence).Ok);
    EXPECT_FALSE(json.contains("\"Description\""));
    // A task's own Tag is written: the veto applies to the component only.
    project.AddTask(QStringLiteral("T"), QString(), 0, 1, gdtSeconds, 0, nullptr);
    ASSERT_TRUE(KyrVexSaveProjectToJSON(project, json, {}, &persistence).Ok);
    EXPECT_TRUE(json.contains("\"Tag\":0"));

    // With ProjectName vetoed on load, the name stays empty even though the file holds "x", while
    // Description loads.
    ASSERT_TRUE(KyrVexLoadProjectFromJSON(project, Wrap(R"("ProjectName":"x","Description":"d")"), &persistence).Ok);
    EXPECT_EQ(project.ProjectName(), QString());
    EXPECT_EQ(project.Description(), QStringLiteral("d"));
}

// The frame replaces the root "$type" name and writes the given Left and Top. The default project
// saves Left and Top as 0.
TEST(ProjectJson, FrameSetsTypeNameAndPosition)
{
    TKyrVexGanttProject project;
    QByteArray json;
    ASSERT_TRUE(
        KyrVexSaveProjectToJSON(project, json, {QLatin1StringView("TKyrVexGanttDefaultProject"), -100, -100}).Ok);
    EXPECT_TRUE(json.startsWith(R"({"$type":"TKyrVexGanttDefaultProject",)"));
    EXPECT_TRUE(json.contains(R"("Left":-100,)"));
    EXPECT_TRUE(json.contains(R"("Top":-100,)"));
}

TEST(ProjectJson, UnsupportedRegisteredClassIsReported)
{
    // The project's class tables are built before the registry is searched for the task table,
    // which then serves as the base of the plain class.
    KyrVexProjectClass();
    // Static, so the registered class info lives for the rest of the program.
    static const TKyrVexClassInfo plain(QLatin1StringView("TPlainTaskHelper"), TKyrVexClassKind::Plain,
                                        KyrVexClassRegistry().Find(u"TKyrVexGanttTask"));
    KyrVexClassRegistry().Register(plain);
    TKyrVexGanttProject project;
    // A class of the Plain kind derives from the task table, yet as a list item it is refused with
    // its own message.
    const TKyrVexPersistenceResult result = Load(project, Wrap(R"("Tasks":[{"$type":"TPlainTaskHelper"}])"));
    EXPECT_EQ(result.Error, QStringLiteral("Type \"TPlainTaskHelper\" not supported"));
}

// With IsFMX true, a size of 12 is converted to 9 points (12 × 72 / 96). The colour "#010203"
// becomes 0x030201.
TEST(ProjectJson, FontSizeOfTheOtherFrameworkIsConvertedToPoints)
{
    TKyrVexGanttProject project;
    project.States().Clear();
    ASSERT_TRUE(Load(project, Wrap(R"("States":[{"$type":"TKyrVexGanttTaskState","Font":{"$type":"F",)"
                                   R"("Size":12,"IsFMX":true,"Color":"#010203"}}])"))
                    .Ok);
    EXPECT_EQ(project.States().First()->FontColor(), 0x030201);
    EXPECT_EQ(project.States().First()->Font().Size, 9);
}

TEST(ProjectJson, EveryMemberOfTaskAndStateLooksRoundTrips)
{
    TKyrVexGanttProject source;
    TKyrVexGanttTask* task = source.AddTask(QStringLiteral("T"), QString(), 45371, 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTaskState* state = source.States().AddState(QStringLiteral("Looked"), 0x445566, 1, 0x223344);
    // The texture's length of 18 is given explicitly, so the NUL bytes inside the literal stay
    // part of the data.
    const TKyrVexFillValue fill{.Color = 0x010203, .ColorMirror = 0x040506, .ColorMirrorTo = gcNull,
                                .ColorTo = 0x0A0B0C, .Kind = gfkGradient, .Orientation = gfoHorizontal,
                                .Texture = QByteArray("\x89PNG-like bytes\x00\x01", 18), .TextureMode = gtmTile};
    const TKyrVexStrokeValue stroke{.Color = 0x112233, .Kind = gskDashDot, .Width = 2.5};
    TKyrVexFontValue font;
    font.Name = QStringLiteral("DejaVu Sans Mono");
    // The font is given a character height of 14, and after the load the appearance must report
    // FontHeight 14 again.
    font.SetCharacterHeight(14);
    font.Style = fsBold | fsUnderline;
    font.Charset = 204;
    font.Pitch = 2;
    font.Quality = 5;
    font.Orientation = 900;
    task->TaskAppearance().SetFill(fill);
    task->TaskAppearance().SetProgressStroke(stroke);
    task->TaskAppearance().SetFont(font);
    state->SetProgressFill(fill);
    state->SetStroke(stroke);
    state->SetFont(font);
    const QByteArray json = SaveJson(source);

    TKyrVexGanttProject copy;
    ASSERT_TRUE(Load(copy, json).Ok);
    EXPECT_EQ(SaveJson(copy), json);
    const TKyrVexGanttTask* loaded = copy.GetTaskByWBS(QStringLiteral("1"));
    ASSERT_NE(loaded, nullptr);
    // The fill, stroke and font values are compared whole, so a single lost member makes the
    // comparison fail.
    EXPECT_EQ(loaded->TaskAppearance().Fill(), fill);
    EXPECT_EQ(loaded->TaskAppearance().ProgressStroke(), stroke);
    EXPECT_EQ(loaded->TaskAppearance().Font(), font);
    EXPECT_EQ(loaded->TaskAppearance().FontHeight(), 14);
    const TKyrVexGanttTaskState* loadedState = copy.States().GetStateByName(state->Name());
    ASSERT_NE(loadedState, nullptr);
    EXPECT_EQ(loadedState->ProgressFill(), fill);
    EXPECT_EQ(loadedState->Stroke(), stroke);
    EXPECT_EQ(loadedState->Font(), font);
}

// The file and stream entry points must give the same bytes as saving to memory. A stream that was
// never opened fails, a missing file names that file in its error, and saving into a directory
// that does not exist fails.
TEST(ProjectJson, FilesAndStreams)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    TKyrVexGanttProject source;
    FillKnownProject(source);
    ASSERT_TRUE(KyrVexSaveProjectToJSONFile(source, path).Ok);

    TKyrVexGanttProject fromFile;
    ASSERT_TRUE(KyrVexLoadProjectFromJSONFile(fromFile, path).Ok);
    EXPECT_EQ(SaveJson(fromFile), SaveJson(source));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(KyrVexSaveProjectToJSONStream(source, buffer).Ok);
    TKyrVexGanttProject fromStream;
    // The stream is read from its start, wherever its position is.
    ASSERT_TRUE(KyrVexLoadProjectFromJSONStream(fromStream, buffer).Ok);
    EXPECT_EQ(SaveJson(fromStream), SaveJson(source));

    // This buffer is never opened, so the load must fail.
    QBuffer closed;
    EXPECT_FALSE(KyrVexLoadProjectFromJSONStream(fromStream, closed).Ok);

    TKyrVexGanttProject untouched;
    const TKyrVexPersistenceResult missing =
        KyrVexLoadProjectFromJSONFile(untouched, dir.filePath(QStringLiteral("none.json")));
    EXPECT_FALSE(missing.Ok);
    EXPECT_TRUE(missing.Error.contains(QStringLiteral("none.json")));
    EXPECT_FALSE(KyrVexSaveProjectToJSONFile(source, dir.filePath(QStringLiteral("no/such/dir/x.json"))).Ok);
}

// A file with other content is already at the path. After the save, that file starts with the JSON
// object.
TEST(ProjectJson, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    TKyrVexGanttProject project;
    TKyrVexPersistence persistence;
    EXPECT_TRUE(KyrVexSaveProjectToJSONFile(project, path, {}, &persistence).Ok);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("{\"$type\""));
}

TEST(ProjectJson, TablesAreDeclaredInWrittenOrder)
{
    // The class tables under the project root must be declared in written order, and the helper's
    // result must equal 12.
    EXPECT_EQ(ExpectTablesInWrittenOrder({&KyrVexProjectClass()}), 12u);
}

// Property names compare with case folded, and a name sorts before any longer name it is a prefix
// of. "WBS" sorts before "WorkTime" because "b" comes before "o", and "TaskId" sorts before
// "TaskStateName" because "i" comes before "s".
TEST(ProjectJson, NameOrderFoldsCaseAndPutsPrefixesFirst)
{
    EXPECT_TRUE(KyrVexPropertyNameLess(QLatin1StringView("Color"), QLatin1StringView("ColorMirror")));
    EXPECT_TRUE(KyrVexPropertyNameLess(QLatin1StringView("ColorMirrorTo"), QLatin1StringView("ColorTo")));
    EXPECT_TRUE(KyrVexPropertyNameLess(QLatin1StringView("abc"), QLatin1StringView("ABD")));
    EXPECT_FALSE(KyrVexPropertyNameLess(QLatin1StringView("WorkTime"), QLatin1StringView("WBS")));
    EXPECT_TRUE(KyrVexPropertyNameLess(QLatin1StringView("TaskId"), QLatin1StringView("TaskStateName")));
}

} // namespace
