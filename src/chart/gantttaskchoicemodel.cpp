/*
 * Serves a fixed vector of task pointers as a flat Qt list model, where the row is the vector
 * index. Each row's text is built on request from the task's name and WBS. Rows are found by
 * linear search, either by pointer or by that text.
 */
#include "chart/gantttaskchoicemodel.h"

#include "model/gantttask.h"

#include <algorithm>

TKyrVexGanttTaskChoiceModel::TKyrVexGanttTaskChoiceModel(std::vector<TKyrVexGanttTask*> tasks, QObject* parent)
    : QAbstractListModel(parent)
    , FTasks(std::move(tasks))
{
}

QString TKyrVexGanttTaskChoiceModel::EntryText(const TKyrVexGanttTask& task)
{
    return task.Name() + QStringLiteral(" (") + task.WBS() + QLatin1Char(')');
}

TKyrVexGanttTask* TKyrVexGanttTaskChoiceModel::Task(int row) const
{
    // Any row outside the vector, such as -1 or the size, gives null.
    return row >= 0 && row < int(FTasks.size()) ? FTasks[std::size_t(row)] : nullptr;
}

int TKyrVexGanttTaskChoiceModel::RowOf(const TKyrVexGanttTask* task) const
{
    if (!task)
        return -1;
    const auto found = std::find(FTasks.begin(), FTasks.end(), task);
    // With duplicate pointers, the first one's row is returned.
    return found == FTasks.end() ? -1 : int(found - FTasks.begin());
}

int TKyrVexGanttTaskChoiceModel::RowOfText(const QString& text) const
{
    for (std::size_t row = 0; row < FTasks.size(); ++row) {
        // The name must match before the WBS is worth computing.
        if (text.startsWith(FTasks[row]->Name()) && EntryText(*FTasks[row]) == text)
            return int(row);
    }
    return -1;
}

int TKyrVexGanttTaskChoiceModel::rowCount(const QModelIndex& parent) const
{
    // Child indexes get no rows, which keeps the model flat.
    return parent.isValid() ? 0 : int(FTasks.size());
}

QVariant TKyrVexGanttTaskChoiceModel::data(const QModelIndex& index, int role) const
{
    const TKyrVexGanttTask* task = Task(index.row());
    // Only the display and edit roles get text.
    if (!task || index.parent().isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return EntryText(*task);
}
