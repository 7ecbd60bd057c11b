/*
 * Keeps the ordered collection of task list column descriptions. A column's setters store only a
 * value that differs, then call ColumnChanged, which raises the collection's Changed. The bulk
 * operations (AddColumn, Assign, ChangeScale and SetDefaultColumns) open an update guard on the
 * collection, so their inner changes leave one report when the guard closes.
 */
#include "chart/gantttasklistcolumn.h"

void TKyrVexGanttTaskListColumn::Assign(const TKyrVexGanttTaskListColumn& ASource)
{
    // The guard sits on the owning collection because the setters report there, so the five copied
    // values arrive as one change.
    TKyrVexUpdateGuard guard(FCollection);
    SetName(ASource.FName);
    SetHeaderText(ASource.FHeaderText);
    SetWidth(ASource.FWidth);
    SetHorizontalTextAlign(ASource.FHorizontalTextAlign);
    SetMinimumWidth(ASource.FMinimumWidth);
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::Add()
{
    // Inserting at index Count appends the column at the end.
    return Insert(Count());
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::Insert(int AIndex)
{
    // The new column is bound to this collection from its construction. InsertItem takes ownership
    // and returns the pointer that the caller keeps using.
    TKyrVexGanttTaskListColumn* column = InsertItem(AIndex, std::make_unique<TKyrVexGanttTaskListColumn>(*this));
    Changed();
    return column;
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::AddColumn(const QString& AName, const QString& AHeaderText,
                                                                   int AWidth, int AMinimumWidth)
{
    TKyrVexUpdateGuard guard(*this);
    TKyrVexGanttTaskListColumn* column = Add();
    column->SetName(AName);
    column->SetHeaderText(AHeaderText);
    column->SetWidth(AWidth);
    column->SetMinimumWidth(AMinimumWidth);
    return column;
}

void TKyrVexGanttTaskListColumns::Delete(int AIndex)
{
    // Reports only when TakeItem yields an item.
    if (TakeItem(AIndex))
        Changed();
}

void TKyrVexGanttTaskListColumns::Clear()
{
    // An empty collection returns early, so clearing it raises no change.
    if (Count() == 0)
        return;
    TakeAll();
    Changed();
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::GetColumnByName(const QString& AName) const
{
    // The scan runs in order, so when names are duplicated the first match wins.
    for (TKyrVexGanttTaskListColumn* column : *this)
        if (column->Name() == AName)
            return column;
    return nullptr;
}

void TKyrVexGanttTaskListColumns::Assign(const TKyrVexGanttTaskListColumns& ASource)
{
    // Self-assignment must return early, because Clear would otherwise empty the source before it
    // is copied.
    if (&ASource == this)
        return;
    TKyrVexUpdateGuard guard(*this);
    Clear();
    for (const TKyrVexGanttTaskListColumn* source : ASource)
        Add()->Assign(*source);
}

void TKyrVexGanttTaskListColumns::ChangeScale(int ANumerator, int ADenominator)
{
    TKyrVexUpdateGuard guard(*this);
    for (TKyrVexGanttTaskListColumn* column : *this) {
        // Both widths are scaled by the same ratio; for example, a width of 80 at 3/2 becomes 120.
        column->SetWidth(KyrVexMulDiv(column->Width(), ANumerator, ADenominator));
        column->SetMinimumWidth(KyrVexMulDiv(column->MinimumWidth(), ANumerator, ADenominator));
    }
}

void TKyrVexGanttTaskListColumns::SetDefaultColumns()
{
    TKyrVexUpdateGuard guard(*this);
    // Clearing first means a repeated call leaves six columns, not twelve.
    Clear();
    AddColumn(QStringLiteral("wbs"), QStringLiteral("WBS"), 100, 0);
    AddColumn(QStringLiteral("taskname"), QStringLiteral("Name"), 140, 0);
    AddColumn(QStringLiteral("startdate"), QStringLiteral("Start Date"), 80, 0);
    AddColumn(QStringLiteral("enddate"), QStringLiteral("End Date"), 80, 0);
    AddColumn(QStringLiteral("duration"), QStringLiteral("Duration"), 70, 0);
    AddColumn(QStringLiteral("dependencies"), QStringLiteral("Dependencies"), 80, 0);
}
