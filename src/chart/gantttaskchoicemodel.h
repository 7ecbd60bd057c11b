// The tasks of a chooser as a flat list model: one row per task, shown as its name and its
// WBS in parentheses. Texts are made when a view asks for a row, so a list of 100,000
// tasks costs one pointer per row until it is shown.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttTaskChoiceModel : public QAbstractListModel
{
public:
    explicit TKyrVexGanttTaskChoiceModel(std::vector<TKyrVexGanttTask*> tasks, QObject* parent = nullptr);

    // "Design (1.2)".
    static QString EntryText(const TKyrVexGanttTask& task);

    TKyrVexGanttTask* Task(int row) const;
    // -1 when the task is not offered.
    int RowOf(const TKyrVexGanttTask* task) const;
    // The first row whose entry text equals the text; -1 when none does.
    int RowOfText(const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<TKyrVexGanttTask*> FTasks;
};
