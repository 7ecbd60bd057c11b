// The task list's interaction as the chart answers it: a click or a selection in the list
// selects the task in both views, the hovered node becomes the chart's hovered row, a
// double click opens the task editor, cell and anchor clicks become the chart's events;
// and the list's hover painting and expand icons follow the chart's appearance.
#include "chart/ganttchart.h"

#include "chart/ganttcharttasklist.h"
#include "chart/ganttcommandtexts.h"
#include "chart/gantttaskchangecommand.h"
#include "chart/ganttundohistory.h"
#include "chart/gantttaskeditor.h"
#include "model/ganttproject.h"

#include <exception>
#include <optional>

namespace {

TKyrVexGanttTask* TaskOf(const TKyrVexGanttListVirtualNode& node)
{
    return node.Node ? static_cast<TKyrVexGanttTask*>(node.Node->Data.DataObject) : nullptr;
}

} // namespace

void TKyrVexCustomGanttChart::BindListInteraction()
{
    using VirtualNode = TKyrVexGanttListVirtualNode;
    TKyrVexGanttChartTaskList& list = *FTaskList;
    list.OnNodeClick = [this](TKyrVexCustomGanttList&, VirtualNode& node) { ListNodeClicked(node); };
    // A selection by the user in the list (mouse or keys); the chart's own selection by code
    // raises nothing, so SelectTask does not come back here.
    list.OnAfterSelectNode = [this](TKyrVexCustomGanttList&, VirtualNode& node) { SelectTask(TaskOf(node)); };
    list.OnNodeDblClick = [this](TKyrVexCustomGanttList&, VirtualNode& node) { ListNodeDoubleClicked(node); };
    list.OnNodeMouseEnter = [this](TKyrVexCustomGanttList& sender, VirtualNode& node) {
        SetHoveredRow(sender.GetVisIndexOfVirtualNode(node));
    };
    list.OnNodeMouseLeave = [this](TKyrVexCustomGanttList&, VirtualNode&) { SetHoveredRow(-1); };
    list.OnNodeValueClick = [this](TKyrVexCustomGanttList&, VirtualNode& node, int column) {
        if (TKyrVexGanttTask* task = TaskOf(node))
            DoGanttTaskListTaskClick(task, ChartColumnOf(column), column >= 0 ? node.GetText(column) : QString());
    };
    list.OnNodeAnchorClick = [this](TKyrVexCustomGanttList&, VirtualNode& node, int column, const QString& anchor) {
        if (TKyrVexGanttTask* task = TaskOf(node))
            DoGanttTaskListTaskAnchorClick(task, ChartColumnOf(column), anchor);
    };
    list.OnBeforeUpdateNode = [this](TKyrVexCustomGanttList&, VirtualNode& node, int column, QString& text,
                                     bool& update) { ListCellEdited(node, column, text, update); };
    list.OnCustomReorder = [this](TKyrVexCustomGanttList&, VirtualNode* from, VirtualNode* to) {
        ListNodeReordered(from, to);
    };
    list.OnBeforeDrawNode = [this](TKyrVexCustomGanttList&, TKyrVexGraphics& g, const QRectF&, VirtualNode& node,
                                   bool&, bool&) { PaintHoveredRow(g, node); };
    list.OnGetNodeTextColor = [this](TKyrVexCustomGanttList&, VirtualNode& node, int, TColor& color) {
        const TColor hover = FAppearance.TaskListAppearance().HoverFontColor();
        if (hover != -1 && IsHoverPainted(node))
            color = hover;
    };
    // The chart's own icons, fitted into the list's expand area without stretching.
    list.OnBeforeDrawNodeExpand = [this](TKyrVexCustomGanttList&, TKyrVexGraphics& g, const QRectF& rect, int,
                                         VirtualNode& node, const TKyrVexGraphicsPicture&, bool& allow) {
        const TKyrVexGanttTaskListAppearance& look = FAppearance.TaskListAppearance();
        const TKyrVexGraphicsPicture& icon = node.Expanded ? look.CollapseIcon() : look.ExpandIcon();
        if (icon.IsEmpty())
            return;
        g.DrawBitmap(rect, icon, true, false, true, false);
        allow = false;
    };
}

void TKyrVexCustomGanttChart::UnbindListInteraction()
{
    TKyrVexGanttChartTaskList& list = *FTaskList;
    list.OnNodeClick = nullptr;
    list.OnAfterSelectNode = nullptr;
    list.OnNodeDblClick = nullptr;
    list.OnNodeMouseEnter = nullptr;
    list.OnNodeMouseLeave = nullptr;
    list.OnNodeValueClick = nullptr;
    list.OnNodeAnchorClick = nullptr;
    list.OnBeforeUpdateNode = nullptr;
    list.OnCustomReorder = nullptr;
    list.OnBeforeDrawNode = nullptr;
    list.OnGetNodeTextColor = nullptr;
    list.OnBeforeDrawNodeExpand = nullptr;
}

void TKyrVexCustomGanttChart::ListNodeClicked(TKyrVexGanttListVirtualNode& node)
{
    TKyrVexGanttTask* task = TaskOf(node);
    if (!task || !FInteraction.SelectItemOnRowClick())
        return;
    // The press already selected the task when the list selected its node; a click on the
    // selected node unselects it in the list, and the click selects it again.
    const auto& selected = FTaskList->SelectedVirtualNodes();
    const bool shown = selected.size() == 1 && selected.front() == &node && SelectedTask() == task;
    if (!shown)
        SelectTask(task);
}

void TKyrVexCustomGanttChart::ListNodeDoubleClicked(TKyrVexGanttListVirtualNode& node)
{
    TKyrVexGanttTask* task = TaskOf(node);
    if (!task || !FInteraction.ShowEditorOnDoubleClick())
        return;
    // Called from the list's mouse handler: no error may go on into the event loop.
    try {
        ShowTaskEditor(task);
    } catch (const std::exception& error) {
        qWarning("Gantt chart: the task editor failed: %s", error.what());
    }
}

void TKyrVexCustomGanttChart::ListCellEdited(TKyrVexGanttListVirtualNode& node, int column, QString& text,
                                             bool& update)
{
    TKyrVexGanttTask* task = TaskOf(node);
    const TKyrVexGanttTaskListColumn* chartColumn = ChartColumnOf(column);
    if (!task || !chartColumn)
        return;
    const TKyrVexGanttTaskCellKind kind = TKyrVexGanttTaskCellText::Resolve(chartColumn->Name());
    using enum TKyrVexGanttTaskCellKind;
    if (kind != Name && kind != Description && kind != Progress)
        return;
    // The node shows the task's value once the task has it (or keeps it when refused).
    update = false;
    std::optional<int> progress;
    if (kind == Progress) {
        QString digits = text.trimmed();
        if (digits.endsWith(u'%'))
            digits.chop(1);
        bool ok = false;
        const int value = digits.trimmed().toInt(&ok);
        if (!ok || value < 0 || value > 100)
            return;
        progress = value;
    }
    const QString oldName = task->Name();
    auto change = std::make_unique<TKyrVexGanttTaskChangeCommand>(*this, std::vector<const TKyrVexGanttTask*>{task});
    if (kind == Name)
        task->SetName(text);
    else if (kind == Description)
        task->SetDescription(text);
    else
        task->SetProgress(*progress);
    change->Finish(kind == Name ? TKyrVexGanttCommandTexts::Rename(oldName, task->Name())
                                : TKyrVexGanttCommandTexts::Edit(task->Name()));
    FUndoHistory->Record(std::move(change));
}

void TKyrVexCustomGanttChart::ListNodeReordered(TKyrVexGanttListVirtualNode* from, TKyrVexGanttListVirtualNode* to)
{
    TKyrVexGanttTask* moved = from ? TaskOf(*from) : nullptr;
    TKyrVexGanttTask* target = to ? TaskOf(*to) : nullptr;
    if (!moved || moved == target)
        return;
    // Dropped on empty space below the rows: to the end of the top level.
    if (!target) {
        MoveTask(moved, nullptr, Project()->Tasks().Count());
        return;
    }
    if (!target->IsInSubtreeOf(moved))
        MoveTask(moved, target->ParentTask(), target->Index());
}

bool TKyrVexCustomGanttChart::IsHoverPainted(TKyrVexGanttListVirtualNode& node) const
{
    return FAppearance.Options().DrawHoverItem() && FHoveredRow >= 0 && &node != FTaskList->FocusedVirtualNode() &&
           FTaskList->GetVisIndexOfVirtualNode(node) == FHoveredRow;
}

void TKyrVexCustomGanttChart::PaintHoveredRow(TKyrVexGraphics& g, TKyrVexGanttListVirtualNode& node)
{
    // The list fills the row with the graphics' fill and stroke after this event.
    if (!IsHoverPainted(node))
        return;
    g.Fill().Assign(FAppearance.TaskListAppearance().HoverFill());
    g.Stroke().Assign(FAppearance.TaskListAppearance().HoverStroke());
}

TKyrVexGanttTaskListColumn* TKyrVexCustomGanttChart::ChartColumnOf(int listColumn) const
{
    const TKyrVexGanttListColumn* column = FTaskList->Columns().Items(listColumn);
    return column ? FTaskListOptions.Columns().GetColumnByName(column->Name()) : nullptr;
}

void TKyrVexCustomGanttChart::DoGanttTaskListTaskClick(TKyrVexGanttTask* task, TKyrVexGanttTaskListColumn* column,
                                                       const QString& text)
{
    if (OnGanttTaskListTaskClick)
        OnGanttTaskListTaskClick(this, task, column, text);
}

void TKyrVexCustomGanttChart::DoGanttTaskListTaskAnchorClick(TKyrVexGanttTask* task,
                                                             TKyrVexGanttTaskListColumn* column, const QString& anchor)
{
    if (OnGanttTaskListTaskAnchorClick)
        OnGanttTaskListTaskAnchorClick(this, task, column, anchor);
}

// ---------------------------------------------------------------- the default task editor

void TKyrVexCustomGanttChart::ExecuteTaskEditor(TKyrVexCustomGanttChart& chart, TKyrVexGanttTask& task,
                                                bool showLockedProperty)
{
    // Lives only for the dialog: nothing refers to it once the dialog has closed.
    TKyrVexGanttTaskEditor editor(&chart);
    editor.SetGanttTask(&task);
    editor.SetShowLocked(showLockedProperty);
    editor.SetHost(&chart);
    editor.Execute();
}

// ---------------------------------------------------------------- the list's looks

void TKyrVexCustomGanttChart::UpdateTaskListAppearance()
{
    const TKyrVexGanttTaskListAppearance& look = FAppearance.TaskListAppearance();
    const TKyrVexGanttListUpdateGuard update(*FTaskList);
    FTaskList->Fill().Assign(look.Fill());
    FTaskList->Stroke().Assign(look.Stroke());
    TKyrVexGanttListColumnsAppearance& header = FTaskList->ColumnsAppearance();
    header.TopFill().Assign(look.HeaderFill());
    header.TopStroke().Assign(look.HeaderStroke());
    header.TopFont().Assign(look.HeaderFont());
    TKyrVexGanttListNodesAppearance& nodes = FTaskList->NodesAppearance();
    nodes.Font().Assign(look.Font());
    nodes.SelectedFill().Assign(look.SelectedFill());
    nodes.SelectedStroke().Assign(look.SelectedStroke());
    nodes.SetSelectedFontColor(look.SelectedFontColor());
    nodes.LineStroke().Assign(look.LineStroke());
    nodes.SetLevelIndent(look.LevelIndent());
    // The chart draws these itself (OnBeforeDrawNodeExpand); the list keeps them for its
    // own measuring and for a handler that reads them.
    nodes.SetExpandNodeIcon(look.ExpandIcon());
    nodes.SetExpandNodeIconLarge(look.ExpandIcon());
    nodes.SetCollapseNodeIcon(look.CollapseIcon());
    nodes.SetCollapseNodeIconLarge(look.CollapseIcon());
}
