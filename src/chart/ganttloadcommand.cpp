/*
 * Records a plan load as a single undoable step. Load moves the current top-level tasks off screen
 * into a delete command (FOffScreen), runs the reader, and notes the top-level tasks it added plus
 * the settings before and after; on failure it puts everything back. Undo and redo go through
 * Show, which swaps sides by deleting the visible side into a fresh command and undoing the kept
 * one. After every step KeepOnScreen snapshots the visible side, so that OnScreenConflict can
 * refuse a later step if those tasks changed.
 */
#include "chart/ganttloadcommand.h"

#include "chart/ganttchart.h"
#include "chart/ganttprojectsettings.h"
#include "chart/gantttaskdeletecommand.h"
#include "model/ganttproject.h"

#include <unordered_set>

namespace {

// Serials are kept instead of pointers because tasks are looked up again with GetTaskBySerial
// after being deleted and put back.
std::vector<quint64> RootSerials(const TKyrVexGanttProject& project)
{
    std::vector<quint64> serials;
    serials.reserve(std::size_t(project.Tasks().Count()));
    for (const TKyrVexGanttTask* task : project.Tasks())
        serials.push_back(task->Serial());
    return serials;
}

// The top-level tasks of the project that are not among those given, in order.
std::vector<quint64> RootsBesides(const TKyrVexGanttProject& project, const std::vector<quint64>& given)
{
    // A set gives each task a single lookup. For a Settings load the given roots stay in the
    // project, so only the newly added roots come out.
    const std::unordered_set<quint64> known(given.begin(), given.end());
    std::vector<quint64> others;
    for (const TKyrVexGanttTask* task : project.Tasks())
        if (!known.contains(task->Serial()))
            others.push_back(task->Serial());
    return others;
}

} // namespace

TKyrVexGanttLoadCommand::TKyrVexGanttLoadCommand(TKyrVexCustomGanttChart& chart, const QString& text,
                                                 TReplaces replaces)
    : TKyrVexGanttChartCommand(chart)
    , FReplaces(replaces)
{
    setText(text);
}

TKyrVexGanttLoadCommand::~TKyrVexGanttLoadCommand() = default;

bool TKyrVexGanttLoadCommand::Load(const TLoad& load)
{
    TKyrVexGanttProject& project = *Chart().Project();
    {
        const TKyrVexGanttChartUpdate update(Chart());
        // before lists every root, even ones that stay (Settings), so that PutBack and
        // RootsBesides can tell the load's additions apart.
        const std::vector<quint64> before = RootSerials(project);
        // Only loads that replace tasks take roots away; for Settings, FRemovedRoots stays empty
        // and TakeAway below deletes nothing.
        if (FReplaces != TReplaces::Settings)
            FRemovedRoots = before;
        if (FReplaces != TReplaces::Tasks)
            FSettingsBefore = std::make_unique<TKyrVexGanttProjectSettings>(project);
        // The reader then works on a project without the old roots; FOffScreen keeps them so that
        // undo or PutBack can restore them.
        FOffScreen = TakeAway(FRemovedRoots);
        bool loaded = false;
        // On an exception the plan is restored before rethrowing, so the caller sees the project
        // as it was.
        try {
            loaded = load(project);
        } catch (...) {
            PutBack(before);
            throw;
        }
        if (!loaded) {
            PutBack(before);
            return false;
        }
        FAddedRoots = RootsBesides(project, before);
        // Settings after the load are kept only when settings were kept before, that is, for loads
        // that replace settings.
        if (FSettingsBefore)
            FSettingsAfter = std::make_unique<TKyrVexGanttProjectSettings>(project);
    }
    // After the bracket: the scheduler may have set the starts that dependencies hold.
    KeepOnScreen();
    return true;
}

void TKyrVexGanttLoadCommand::PutBack(const std::vector<quint64>& before)
{
    TKyrVexGanttProject& project = *Chart().Project();
    // Whatever a failed load left behind goes first.
    TakeAway(RootsBesides(project, before));
    if (FSettingsBefore)
        FSettingsBefore->Restore(project);
    // Undoing the delete brings back the original roots; FOffScreen is then dropped because no
    // entry will be recorded.
    FOffScreen->undo();
    FOffScreen.reset();
}

bool TKyrVexGanttLoadCommand::IsEmpty() const
{
    // Example: a CSV with no rows loaded into an empty chart removes nothing, adds nothing and
    // keeps no settings, so it counts as empty.
    return FRemovedRoots.empty() && FAddedRoots.empty() && !FSettingsBefore;
}

void TKyrVexGanttLoadCommand::Show(bool loaded)
{
    {
        const TKyrVexGanttChartUpdate update(Chart());
        // OnScreenRoots still reads the old FLoaded here, so this removes the side that is
        // leaving; FLoaded changes only after the swap.
        std::unique_ptr<TKyrVexGanttTaskDeleteCommand> leaving = TakeAway(OnScreenRoots());
        // Settings come from the side being shown. Both pointers are null for a Tasks load, so the
        // settings are left alone.
        if (const std::unique_ptr<TKyrVexGanttProjectSettings>& settings = loaded ? FSettingsAfter : FSettingsBefore)
            settings->Restore(*Chart().Project());
        FOffScreen->undo();
        // The side just taken away becomes the kept side for the next Show.
        FOffScreen = std::move(leaving);
        FLoaded = loaded;
    }
    KeepOnScreen();
}

std::unique_ptr<TKyrVexGanttTaskDeleteCommand> TKyrVexGanttLoadCommand::TakeAway(const std::vector<quint64>& roots) const
{
    const TKyrVexGanttProject& project = *Chart().Project();
    std::vector<TKyrVexGanttTask*> tasks;
    tasks.reserve(roots.size());
    // The last first: each one kept sees only the tasks before it, which are there again
    // when it is put back, and the list shrinks from its end.
    for (auto serial = roots.rbegin(); serial != roots.rend(); ++serial)
        if (TKyrVexGanttTask* task = project.GetTaskBySerial(*serial))
            tasks.push_back(task);
    // The bracket's end rebuilds the views: forgetting them now spares removing each row.
    if (!tasks.empty())
        Chart().DropViews();
    // A command is returned even when no serial matched, so Show and PutBack can always call undo
    // on FOffScreen.
    auto deletion = std::make_unique<TKyrVexGanttTaskDeleteCommand>(Chart());
    deletion->Delete(tasks);
    return deletion;
}

void TKyrVexGanttLoadCommand::KeepOnScreen()
{
    const TKyrVexGanttProject& project = *Chart().Project();
    // Snapshots go in the order OnScreenConflict walks them: each root, then its sub-tasks as
    // KyrVexForEachTask visits them.
    FOnScreen.clear();
    for (quint64 serial : OnScreenRoots())
        if (const TKyrVexGanttTask* root = project.GetTaskBySerial(serial)) {
            FOnScreen.emplace_back(*root);
            KyrVexForEachTask(root->SubTasks(), [this](const TKyrVexGanttTask* task) { FOnScreen.emplace_back(*task); });
        }
}

QString TKyrVexGanttLoadCommand::OnScreenConflict() const
{
    // ChangedSince compares the kept inputs with the project's tasks; any text it returns is
    // already a reason to refuse the step.
    if (QString changed = ChangedSince(FOnScreen); !changed.isEmpty())
        return changed;
    // The same tasks in the same tree: none added below them or moved elsewhere since.
    const TKyrVexGanttProject& project = *Chart().Project();
    auto next = FOnScreen.begin();
    bool same = true;
    // Walks the live tree in step with FOnScreen; once a serial differs or the snapshots run out,
    // same stays false.
    const auto visit = [&](const TKyrVexGanttTask* task) {
        same = same && next != FOnScreen.end() && next->Serial() == task->Serial();
        if (same)
            ++next;
    };
    for (quint64 serial : OnScreenRoots()) {
        const TKyrVexGanttTask* root = project.GetTaskBySerial(serial);
        // A root that is gone or now has a parent means the top level has changed.
        if (!root || root->ParentTask())
            return QStringLiteral("The plan's tasks were moved elsewhere since.");
        visit(root);
        KyrVexForEachTask(root->SubTasks(), visit);
    }
    // A mismatch means a task was inserted or reordered; leftover snapshots mean a kept task no
    // longer sits under these roots.
    if (!same || next != FOnScreen.end())
        return QStringLiteral("Tasks were added to the plan or moved elsewhere since.");
    return {};
}
