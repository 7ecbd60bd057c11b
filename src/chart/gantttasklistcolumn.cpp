#include "chart/gantttasklistcolumn.h"

#include <optional>
#include <utility>

TKyrVexGanttTaskListColumn::TKyrVexGanttTaskListColumn(TKyrVexGanttTaskListColumns* collection)
    : FCollection(collection)
{
}

template <class T>
void TKyrVexGanttTaskListColumn::Store(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    if (FCollection)
        FCollection->Changed();
}

void TKyrVexGanttTaskListColumn::SetName(const QString& value) { Store(FName, value); }
void TKyrVexGanttTaskListColumn::SetHeaderText(const QString& value) { Store(FHeaderText, value); }
void TKyrVexGanttTaskListColumn::SetWidth(int value) { Store(FWidth, value); }
void TKyrVexGanttTaskListColumn::SetMinimumWidth(int value) { Store(FMinimumWidth, value); }
void TKyrVexGanttTaskListColumn::SetHorizontalTextAlign(TKyrVexGraphicsTextAlign value)
{
    Store(FHorizontalTextAlign, value);
}

void TKyrVexGanttTaskListColumn::Assign(const TKyrVexGanttTaskListColumn& source)
{
    std::optional<TKyrVexGanttTaskListColumnsUpdate> update;
    if (FCollection)
        update.emplace(*FCollection);
    SetName(source.Name());
    SetHeaderText(source.HeaderText());
    SetWidth(source.Width());
    SetHorizontalTextAlign(source.HorizontalTextAlign());
    SetMinimumWidth(source.MinimumWidth());
}

TKyrVexGanttTaskListColumnParams TKyrVexGanttTaskListColumnParams::Of(const TKyrVexGanttTaskListColumn& column)
{
    return {column.Name(), column.HeaderText(), column.Width(), column.HorizontalTextAlign(), column.MinimumWidth()};
}

TKyrVexGanttTaskListColumns::TKyrVexGanttTaskListColumns()
{
    SetDefaultColumns();
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::Add()
{
    return Insert(Count());
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::Insert(int index)
{
    TKyrVexGanttTaskListColumn* column = InsertItem(index, std::make_unique<TKyrVexGanttTaskListColumn>(this));
    Changed();
    return column;
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::AddColumn(const QString& name, const QString& headerText,
                                                                   int width, int minimumWidth)
{
    const TKyrVexGanttTaskListColumnsUpdate update(*this);
    TKyrVexGanttTaskListColumn* column = Add();
    column->SetName(name);
    column->SetHeaderText(headerText);
    column->SetWidth(width);
    column->SetMinimumWidth(minimumWidth);
    return column;
}

void TKyrVexGanttTaskListColumns::Delete(int index)
{
    if (TakeItem(index))
        Changed();
}

void TKyrVexGanttTaskListColumns::Clear()
{
    if (Count() == 0)
        return;
    TakeAll();
    Changed();
}

void TKyrVexGanttTaskListColumns::SetDefaultColumns()
{
    const TKyrVexGanttTaskListColumnsUpdate update(*this);
    Clear();
    AddColumn(QStringLiteral("wbs"), QStringLiteral("WBS"), 100, 0);
    AddColumn(QStringLiteral("taskname"), QStringLiteral("Name"), 140, 0);
    AddColumn(QStringLiteral("startdate"), QStringLiteral("Start Date"), 80, 0);
    AddColumn(QStringLiteral("enddate"), QStringLiteral("End Date"), 80, 0);
    AddColumn(QStringLiteral("duration"), QStringLiteral("Duration"), 70, 0);
    AddColumn(QStringLiteral("dependencies"), QStringLiteral("Dependencies"), 80, 0);
}

TKyrVexGanttTaskListColumn* TKyrVexGanttTaskListColumns::GetColumnByName(const QString& name) const
{
    for (TKyrVexGanttTaskListColumn* column : *this) {
        if (column->Name() == name)
            return column;
    }
    return nullptr;
}

void TKyrVexGanttTaskListColumns::Assign(const TKyrVexGanttTaskListColumns& source)
{
    const TKyrVexGanttTaskListColumnsUpdate update(*this);
    Clear();
    for (const TKyrVexGanttTaskListColumn* column : source)
        Add()->Assign(*column);
    SetStretchAll(source.StretchAll());
    SetStretchColumn(source.StretchColumn());
}

void TKyrVexGanttTaskListColumns::SetStretchAll(bool value)
{
    if (value == FStretchAll)
        return;
    FStretchAll = value;
    Changed();
}

void TKyrVexGanttTaskListColumns::SetStretchColumn(int value)
{
    if (value == FStretchColumn)
        return;
    FStretchColumn = value;
    Changed();
}

void TKyrVexGanttTaskListColumns::EndUpdate()
{
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (std::exchange(FChangedInUpdate, false))
        Changed();
}

void TKyrVexGanttTaskListColumns::Changed()
{
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (OnChanged)
        OnChanged(*this);
}
