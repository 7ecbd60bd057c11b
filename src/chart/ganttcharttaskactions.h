// The outline and clipboard edits of a chart as actions with their keys, for a window's
// menus and toolbars: Insert Task (Ins), Insert Sub-task (Alt+Ins), Delete Task (Del),
// Indent (Alt+Shift+Right), Outdent (Alt+Shift+Left), Move Up (Alt+Shift+Up), Move Down
// (Alt+Shift+Down), Cut, Copy and Paste (the platform's keys). Each works on the selected
// task. The keys live on the chart and its children, so an edit box elsewhere in the
// window keeps its own Del and clipboard keys.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class TKyrVexCustomGanttChart;
class TKyrVexGanttTask;

class TKyrVexGanttChartTaskActions : public QObject
{
    Q_OBJECT
public:
    TKyrVexGanttChartTaskActions(TKyrVexCustomGanttChart& chart, QObject* parent = nullptr);

    const std::vector<QAction*>& Actions() const { return FActions; }
    // Adds the actions, in groups with separators; while the menu is open only those that
    // can act now are enabled.
    void AddTo(QMenu& menu);

    // Why an edit was refused ("'A' cannot go below 'B': a dependency links them."). The
    // default writes it to the log.
    std::function<void(const QString& message)> OnRefused;

private:
    // One of the chart's outline moves on a task: false, and why, when refused.
    using TMove = std::function<bool(TKyrVexGanttTask* task, QString* why)>;

    std::function<void()> MoveAction(TMove move);
    QAction* Add(const QString& text, const QList<QKeySequence>& keys, std::function<void()> run,
                 std::function<bool()> enabled);
    // The next action begins a group: a separator goes before it in a menu.
    void StartGroup() { FGroupStarts.push_back(FActions.size()); }
    void Refused(const QString& message) const;
    void UpdateEnabled(bool menuOpen);

    TKyrVexCustomGanttChart& FChart;
    std::vector<QAction*> FActions;
    std::vector<std::function<bool()>> FEnabled;
    std::vector<std::size_t> FGroupStarts;
};
