// A plan loaded into a chart that already showed one (a CSV or JSON file, or the sample plan
// added to it): one entry of the undo history, whose undo puts back the plan that was on
// screen and whose redo the loaded one.
//
// The load, its undo and its redo run inside the chart's bracket, as every load does: the
// views rebuild once at the end and an adapter hears of none of it. A load that replaces the
// plan gets an empty project: the top-level tasks on screen are deleted first, each kept with
// its sub-tree (a TKyrVexGanttTaskDeleteCommand), so that they come back with their serials,
// database keys and links, and earlier entries of the history still find them. A load that
// fails (false or an exception) puts them back, with the settings, and is not recorded.
//
// At any time the command keeps one side in full: the plan not on screen, as sub-tree
// snapshots. Of the side on screen it keeps each task's inputs, for the conflict check: a
// task of it changed, removed, added or moved elsewhere since refuses the step. A load that
// replaces the project's settings (a JSON file, the sample plan) keeps them for both sides.
#pragma once

#include "chart/ganttchartcommand.h"
#include "model/gantttasksnapshot.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TKyrVexGanttProject;
class TKyrVexGanttProjectSettings;
class TKyrVexGanttTaskDeleteCommand;

class TKyrVexGanttLoadCommand : public TKyrVexGanttChartCommand
{
public:
    // What a load replaces. Every load adds the tasks it reads.
    enum class TReplaces {
        Tasks,            // a CSV file
        TasksAndSettings, // a project file
        Settings,         // the sample plan, added after the tasks there are
    };
    // Reads into the project; false when it failed. It may raise too.
    using TLoad = std::function<bool(TKyrVexGanttProject& project)>;

    // The entry's text is given (see TKyrVexGanttCommandTexts::Load).
    TKyrVexGanttLoadCommand(TKyrVexCustomGanttChart& chart, const QString& text, TReplaces replaces);
    ~TKyrVexGanttLoadCommand() override;

    // Runs the load. False, or the load's exception passed on, leaves the plan as it was.
    bool Load(const TLoad& load);

    QString UndoConflict() const override { return OnScreenConflict(); }
    QString RedoConflict() const override { return OnScreenConflict(); }
    bool IsEmpty() const override;

protected:
    void Apply() override { Show(true); }
    void Revert() override { Show(false); }

private:
    // Takes the side on screen away, keeping it, and puts the other one back.
    void Show(bool loaded);
    // Deletes these top-level tasks, the last first, each kept with its sub-tree.
    std::unique_ptr<TKyrVexGanttTaskDeleteCommand> TakeAway(const std::vector<quint64>& roots) const;
    // Puts back the plan taken away before a load that failed, whose top-level tasks were these.
    void PutBack(const std::vector<quint64>& before);
    // Keeps the inputs of the side now on screen, in display order.
    void KeepOnScreen();
    const std::vector<quint64>& OnScreenRoots() const { return FLoaded ? FAddedRoots : FRemovedRoots; }
    QString OnScreenConflict() const;

    TReplaces FReplaces;
    bool FLoaded = true;
    // The top-level tasks the load took away and those it brought, by serial, in order.
    std::vector<quint64> FRemovedRoots;
    std::vector<quint64> FAddedRoots;
    std::unique_ptr<TKyrVexGanttTaskDeleteCommand> FOffScreen;
    std::vector<TKyrVexGanttTaskSnapshot> FOnScreen;
    std::unique_ptr<TKyrVexGanttProjectSettings> FSettingsBefore;
    std::unique_ptr<TKyrVexGanttProjectSettings> FSettingsAfter;
};
