// Property: any project written as CSV and read back has the same tasks.
#include "chart/gantttaskcsv.h"
#include "chart/gantttasktexts.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using enum TKyrVexGanttDurationType;

// A seeded mt19937 makes each seed build the same project and pick the same delimiter every run.
class RandomProject
{
public:
    explicit RandomProject(unsigned seed) : FRandom(seed) {}

    void Fill(TKyrVexGanttProject& project)
    {
        project.SetDefaultStates();
        TKyrVexGanttProjectUpdate update(&project);
        const int topLevel = Pick(1, 5);
        for (int i = 0; i < topLevel; ++i)
            AddTask(project, project.Tasks(), 0);
        // Dependencies point at tasks earlier in display order, so no cycle arises.
        const std::vector<TKyrVexGanttTask*> tasks = project.TasksInDisplayOrder();
        for (std::size_t i = 1; i < tasks.size(); ++i) {
            for (int n = Pick(0, 2); n > 0; --n) {
                TKyrVexGanttTask* target = tasks[Pick(0, int(i) - 1)];
                tasks[i]->TaskDependencies().AddDependency(
                    target, TKyrVexGanttTaskDependencyType(Pick(0, 3)), Pick(0, 2) == 0 ? 0 : Pick(-16, 16) / 4.0,
                    TKyrVexGanttDurationType(Pick(0, 3)));
            }
        }
    }

    QChar Delimiter()
    {
        // The list includes '-' and tab, which need the special handling checked in the other
        // tests.
        static const QString delimiters = QStringLiteral(";,#\t|@*-+&");
        return delimiters[Pick(0, int(delimiters.size()) - 1)];
    }

    bool Chance() { return Pick(0, 1) == 1; }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }

    QString Text()
    {
        // Alphabet with delimiter candidates, quotes, CR, LF and non-Latin characters, so
        // generated names and descriptions force quoting.
        static const QString alphabet = QStringLiteral("ab Z09;,\"\r\n-|#\t.\u00E9\u4E2D");
        QString text;
        for (int n = Pick(0, 12); n > 0; --n)
            text += alphabet[Pick(0, int(alphabet.size()) - 1)];
        return text;
    }

    void AddTask(TKyrVexGanttProject& project, TKyrVexGanttTasks& list, int depth)
    {
        // Half the tasks get no start (0); the others get a millisecond-precise time from a day,
        // second and millisecond drawn separately.
        const TDateTime start =
            Chance() ? 0 : TKyrVexDateTime::FromMs((Pick(43000, 48000) * 86400LL + Pick(0, 86399)) * 1000 + Pick(0, 999));
        // One duration in five is 0, the rest are quarter steps from -2 to 100.
        const double duration = Pick(0, 4) == 0 ? 0 : Pick(-8, 400) / 4.0;
        const int states = project.States().Count();
        // -1 stands for no state; otherwise one of the project's states is used.
        const int state = Pick(-1, states - 1);
        TKyrVexGanttTask* task = list.InsertTask(list.Count(), Text(), Text(), start, duration,
                                                 TKyrVexGanttDurationType(Pick(0, 3)), Pick(0, 100),
                                                 state < 0 ? nullptr : project.States().Items(state));
        // Depth grows to at most 3, and deeper levels take fewer sub-tasks: up to 3, 2, then 1.
        if (depth < 3)
            for (int n = Pick(0, 3 - depth); n > 0; --n)
                AddTask(project, task->SubTasks(), depth + 1);
    }

    std::mt19937 FRandom;
};

// Everything a task line carries, one line per task in display order.
QStringList Snapshot(const TKyrVexGanttProject& project)
{
    QStringList lines;
    // Dependencies are written by their target's WBS text, so unlinked ones are compared too; the
    // start is in milliseconds so no precision is hidden.
    KyrVexForEachTask(project.Tasks(), [&](const TKyrVexGanttTask* task) {
        QString line = task->WBS() + u'|' + task->Name() + u'|' + task->Description() + u'|'
                       + QString::number(TKyrVexDateTime::ToMs(task->PlannedStart())) + u'|'
                       + TKyrVexGanttDurationText::ToStorageText(task->PlannedDuration()) + u'|'
                       + QString::number(task->Progress()) + u'|'
                       + (task->TaskState() ? task->TaskState()->Name() : QString());
        for (const TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
            line += u'|' + dependency->DependsOnWBS()
                    + TKyrVexGanttDependencyText::TypeCode(dependency->DependencyType())
                    + TKyrVexGanttDurationText::ToText(dependency->Delay().Value(), dependency->Delay().DurationType(),
                                                       QLocale::c());
        lines += line;
    });
    return lines;
}

} // namespace

TEST(TaskCSVRoundTrip, RandomProjectsReadBackUnchanged)
{
    // 300 seeds; the failing seed and the text are printed so the case can be replayed.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomProject random(seed);
        TKyrVexGanttProject original;
        random.Fill(original);
        const QChar delimiter = random.Delimiter();
        const QString text = TKyrVexGanttTaskCSV::SaveCSVToText(original, delimiter);

        TKyrVexGanttProject copy;
        // The copy gets the default states as the original did, so state names can match.
        copy.SetDefaultStates();
        // Half the time the delimiter is given and half the time it must be detected.
        TKyrVexGanttTaskCSV::LoadCSVFromText(copy, text, random.Chance() ? delimiter : QChar());
        ASSERT_EQ(Snapshot(copy), Snapshot(original)) << "seed " << seed << " delimiter '"
                                                      << QString(delimiter).toStdString() << "'\n"
                                                      << text.toStdString();
        // The copy, written with the same delimiter, must also reproduce the text byte for byte.
        ASSERT_EQ(TKyrVexGanttTaskCSV::SaveCSVToText(copy, delimiter), text) << "seed " << seed;
    }
}
