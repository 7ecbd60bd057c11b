// The saved bytes of a large plan stay the same from one version of the writers to the
// next: the checksums below were taken from files written before the writers streamed
// their output, and a faster writer must give the very same files.
#include "chart/gantttaskcsv.h"
#include "model/ganttproject.h"
#include "persistence/projectjson.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// 100 parents with the given number of sub-tasks each, the sub-tasks chained finish-to-start from one to
// the next across the parents, with texts that need escapes now and then, every duration
// unit, states, a locked task and a task id.
std::unique_ptr<TKyrVexGanttProject> BuildPlan(int childrenPerParent)
{
    auto project = std::make_unique<TKyrVexGanttProject>();
    // A fixed now function keeps any time-dependent output the same from run to run, so the bytes
    // can be checked against a fixed size and hash.
    project->SetNowFunction([] { return 45448.75; });
    project->SetDefaultStates();
    TKyrVexGanttProjectUpdate update(project.get());
    // previous carries across parents, so the first sub-task of each phase depends on the last
    // sub-task of the phase before. Only the very first sub-task has no predecessor, giving 100 ×
    // childrenPerParent − 1 dependencies.
    TKyrVexGanttTask* previous = nullptr;
    for (int p = 0; p < 100; ++p) {
        TKyrVexGanttTask* parent =
            project->AddTask(QStringLiteral("Phase %1").arg(p + 1), {}, 0, 0, TKyrVexGanttDurationType::gdtSeconds, 0,
                             nullptr);
        for (int c = 0; c < childrenPerParent; ++c) {
            // n counts sub-tasks across the whole plan, so the modulo patterns below never restart
            // per parent; with 1000 per parent, p = 2 and c = 5 give n = 2005.
            const int n = p * childrenPerParent + c;
            // n = 0 is a multiple of 97, so the first sub-task gets the quote-and-tab name. A
            // multiple of both 97 and 89 takes the quote name because that test comes first.
            const QString name = n % 97 == 0   ? QStringLiteral("Quote \"%1\"; tab\there").arg(n)
                                 : n % 89 == 0 ? QStringLiteral("Überprüfung %1 – ✓").arg(n)
                                               : QStringLiteral("Task %1").arg(n);
            // Every 13th sub-task gets a two-line description that also holds a comma; all others
            // get an empty one.
            const QString description = n % 13 == 0 ? QStringLiteral("line one\nline two, %1").arg(n) : QString();
            // The start is the base value plus 0 to 6 whole units plus 0, 1/24 or 2/24 of a unit.
            // The duration runs 1 to 5, the type cycles over n % 4, and the state is picked
            // round-robin from the project's states.
            TKyrVexGanttTask* task = parent->AddSubTask(
                name, description, 45371.3333333333 + n % 7 + (n % 3) / 24.0, 1 + n % 5,
                TKyrVexGanttDurationType(n % 4), n % 101, project->States().Items(n % project->States().Count()));
            // Multiples of 500 are also multiples of 250, so every locked task also carries a task
            // id.
            if (n % 500 == 0)
                task->SetLocked(true);
            if (n % 250 == 0)
                task->SetTaskId(QStringLiteral("ID-%1").arg(n));
            // The dependency type cycles with n % 4, and every third n gets a lag of −1.5 hours
            // instead of 0.
            if (previous)
                task->TaskDependencies().AddDependency(previous, TKyrVexGanttTaskDependencyType(n % 4),
                                                       n % 3 == 0 ? -1.5 : 0, TKyrVexGanttDurationType::gdtHours);
            previous = task;
        }
    }
    return project;
}

std::string Sha256(const QByteArray& bytes)
{
    // toHex gives lower-case hex, which is the form the expected literals are written in.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

QByteArray ReadFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened yields an empty array, so the size check fails instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SavedBytes, HundredThousandTasksSaveTheSameJsonAndCsvFilesAsBefore)
{
    const auto project = BuildPlan(1000);
    // 100 parents plus 100 × 1000 sub-tasks make 100100 tasks.
    ASSERT_EQ(project->GetTasksCount(), 100100);
    QTemporaryDir dir;
    const QString jsonFile = dir.filePath(QStringLiteral("plan.json"));
    ASSERT_TRUE(KyrVexSaveProjectToJSONFile(*project, jsonFile).Ok);
    const QByteArray json = ReadFile(jsonFile);
    EXPECT_EQ(json.size(), 143185431);
    EXPECT_EQ(Sha256(json), "6b96cea2aeaf71af5327c8eeb5bf06bc5c9a9e4a601eb786116fb37751f1f2ba");

    const QString csvFile = dir.filePath(QStringLiteral("plan.csv"));
    // The CSV is loaded back with the same encoding and QChar argument in the next test, so both
    // tests use matching settings.
    TKyrVexGanttTaskCSV::SaveCSVToFile(*project, csvFile, TKyrVexCSVEncoding::Ansi(), QChar());
    const QByteArray csv = ReadFile(csvFile);
    EXPECT_EQ(csv.size(), 7287965);
    EXPECT_EQ(Sha256(csv), "f9bc66fd8c45d2aef13f2dd67bc519990dabfcc56b086a6e185c42aaa9ec9701");
}

// Large enough that a streamed file is written in many pieces.
TEST(SavedBytes, FileStreamAndMemoryGiveTheSameBytesAndTheReadersKeepThem)
{
    // 20 sub-tasks per parent give 2100 tasks, which is enough to pass the size check below.
    const auto project = BuildPlan(20);
    QTemporaryDir dir;
    const QString jsonFile = dir.filePath(QStringLiteral("plan.json"));
    ASSERT_TRUE(KyrVexSaveProjectToJSONFile(*project, jsonFile).Ok);
    const QByteArray json = ReadFile(jsonFile);
    // 2 << 20 is 2,097,152 bytes.
    ASSERT_GT(json.size(), 2 << 20);
    // The write-only QBuffer collects the stream output in memory, so it can be compared byte for
    // byte with the file.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    ASSERT_TRUE(KyrVexSaveProjectToJSONStream(*project, stream).Ok);
    EXPECT_TRUE(stream.data() == json);
    QByteArray memory;
    ASSERT_TRUE(KyrVexSaveProjectToJSON(*project, memory).Ok);
    EXPECT_TRUE(memory == json);

    TKyrVexGanttProject fromJson;
    fromJson.SetNowFunction([] { return 45448.75; });
    const TKyrVexPersistenceResult loaded = KyrVexLoadProjectFromJSONFile(fromJson, jsonFile);
    ASSERT_TRUE(loaded.Ok) << loaded.Error.toStdString();
    // Lines(5) limits the failure message to the first five warnings.
    EXPECT_TRUE(loaded.Warnings.IsEmpty()) << loaded.Warnings.Lines(5).join(u'\n').toStdString();
    QByteArray again;
    ASSERT_TRUE(KyrVexSaveProjectToJSON(fromJson, again).Ok);
    // Saving the reloaded project to the original bytes shows that the reader keeps every field
    // the writer puts out.
    EXPECT_TRUE(again == json);

    const QString csvFile = dir.filePath(QStringLiteral("plan.csv"));
    TKyrVexGanttTaskCSV::SaveCSVToFile(*project, csvFile, TKyrVexCSVEncoding::Ansi(), QChar());
    TKyrVexGanttProject fromCsv;
    fromCsv.SetNowFunction([] { return 45448.75; });
    // As in BuildPlan, the default states are set before loading, so the target matches the
    // project the CSV was written from.
    fromCsv.SetDefaultStates();
    const TKyrVexLoadWarnings warnings =
        TKyrVexGanttTaskCSV::LoadCSVFromFile(fromCsv, csvFile, TKyrVexCSVEncoding::Ansi(), QChar());
    EXPECT_TRUE(warnings.IsEmpty()) << warnings.Lines(5).join(u'\n').toStdString();
    // The reloaded project's text is encoded in memory with the same encoding, so no second file
    // is needed for the comparison.
    EXPECT_TRUE(TKyrVexCSVEncoding::Ansi().Encode(TKyrVexGanttTaskCSV::SaveCSVToText(fromCsv, QChar())) ==
                ReadFile(csvFile));
}
