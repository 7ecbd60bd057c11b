#include "chart/gantttaskchangecommand.h"

#include "chart/ganttchart.h"
#include "model/ganttproject.h"

TKyrVexGanttTaskChangeCommand::TKyrVexGanttTaskChangeCommand(TKyrVexCustomGanttChart& chart,
                                                             const std::vector<const TKyrVexGanttTask*>& tasks,
                                                             TNudge nudge)
    : TKyrVexGanttChartCommand(chart)
    , FNudge(nudge)
{
    for (const TKyrVexGanttTask* task : tasks) {
        FBefore.emplace_back(*task);
        KyrVexForEachTask(task->SubTasks(), [this](const TKyrVexGanttTask* sub) { FBefore.emplace_back(*sub); });
    }
}

void TKyrVexGanttTaskChangeCommand::Finish(const QString& text)
{
    setText(text);
    TKyrVexGanttProject& project = *Chart().Project();
    // A start a dependency holds is kept as set until the next recalculation: the entry
    // keeps the start the scheduler derives, which an undo's recalculation derives again.
    if (project.UpdateCount() == 0)
        project.RecalculateSeeds(nullptr);
    std::vector<TKyrVexGanttTaskSnapshot> before;
    for (TKyrVexGanttTaskSnapshot& snapshot : FBefore) {
        const TKyrVexGanttTask* task = project.GetTaskBySerial(snapshot.Serial());
        if (!task || snapshot.Matches(*task))
            continue;
        FAfter.emplace_back(*task);
        before.push_back(std::move(snapshot));
    }
    FBefore = std::move(before);
}

int TKyrVexGanttTaskChangeCommand::id() const
{
    // One id for every nudge; mergeWith tells the kinds and the tasks apart.
    return FNudge == TNudge::None ? -1 : 0x4b4e;
}

bool TKyrVexGanttTaskChangeCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const TKyrVexGanttTaskChangeCommand*>(other);
    if (!next || next->FNudge != FNudge || FAfter.size() != 1 || next->FBefore.size() != 1 ||
        next->FBefore.front().Serial() != FAfter.front().Serial() || !(next->FBefore.front() == FAfter.front()))
        return false;
    FAfter.clear();
    FAfter.emplace_back(next->FAfter.front());
    setText(next->text());
    return true;
}

void TKyrVexGanttTaskChangeCommand::Restore(const std::vector<TKyrVexGanttTaskSnapshot>& snapshots) const
{
    TKyrVexGanttProject* project = Chart().Project();
    std::vector<TKyrVexGanttTask*> restored;
    {
        const TKyrVexGanttProjectUpdate update(project);
        for (const TKyrVexGanttTaskSnapshot& snapshot : snapshots)
            if (TKyrVexGanttTask* task = project->GetTaskBySerial(snapshot.Serial())) {
                snapshot.RestoreInside(*task);
                restored.push_back(task);
            }
    }
    // Reported one by one after the bracket, as the edit reported them.
    for (TKyrVexGanttTask* task : restored)
        task->Changed();
}
