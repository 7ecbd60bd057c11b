/*
 * Sets up an editable combo box over a task choice model that the list and its completer share.
 * The completer filters case-insensitively by any part of an entry. SetTasks swaps in a new model
 * and clears the choice. ChosenTask turns the box's text into a task, preferring the selected row,
 * then any row whose text matches.
 */
#include "chart/gantttaskdependencyeditorcombobox.h"

#include "chart/gantttaskchoicemodel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>

namespace {

// Uniform sizes let the list skip measuring each row, which matters for long task lists.
void MakeUniform(QAbstractItemView* view)
{
    if (auto* list = qobject_cast<QListView*>(view))
        list->setUniformItemSizes(true);
}

} // namespace

TKyrVexGanttTaskDependencyEditorComboBox::TKyrVexGanttTaskDependencyEditorComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Sizing to a minimum content length means the box's width does not depend on measuring its
    // entries.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(12);
    MakeUniform(view());
    auto* completer = new QCompleter(this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    setCompleter(completer);
    MakeUniform(completer->popup());
    // Starts with an empty model, so FModel is never null in SelectTask or ChosenTask.
    SetTasks({});
}

void TKyrVexGanttTaskDependencyEditorComboBox::SetTasks(std::vector<TKyrVexGanttTask*> tasks)
{
    // The box deletes a replaced model that it is the parent of, and hands the new one to
    // its completer.
    FModel = new TKyrVexGanttTaskChoiceModel(std::move(tasks), this);
    setModel(FModel);
    completer()->setModel(FModel);
    SelectTask(nullptr);
}

void TKyrVexGanttTaskDependencyEditorComboBox::SelectTask(const TKyrVexGanttTask* task)
{
    const int row = FModel->RowOf(task);
    setCurrentIndex(row);
    if (row < 0)
        lineEdit()->clear();
}

std::optional<TKyrVexGanttTask*> TKyrVexGanttTaskDependencyEditorComboBox::ChosenTask() const
{
    const QString text = currentText();
    if (text.trimmed().isEmpty())
        return nullptr;
    // The selected row wins while its text still matches, so a choice made from the list is kept
    // even if another entry has the same text.
    if (currentIndex() >= 0 && itemText(currentIndex()) == text)
        return FModel->Task(currentIndex());
    const int row = FModel->RowOfText(text);
    if (row < 0)
        return std::nullopt;
    return FModel->Task(row);
}
