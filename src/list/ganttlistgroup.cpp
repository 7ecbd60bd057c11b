/*
 * Groups pass every change that counts to the owning list data's GroupChanged. A single group
 * reports through its collection, and the collection reports adding, deleting and clearing itself.
 * Each group's top and bottom looks call back into the group's Changed. Assign therefore detaches
 * the group while it copies the looks, and then reports once.
 */
#include "list/ganttlistgroup.h"

#include "list/ganttlistdata.h"

#include <QScopedValueRollback>

TKyrVexGanttListGroup::TKyrVexGanttListGroup(TKyrVexGanttListGroups* collection)
    : TKyrVexGanttListTopBottomLooks(
          {std::make_unique<TKyrVexGraphicsFill>(gfkNone, gcWhite), std::make_unique<TKyrVexGraphicsStroke>(gskSolid, gcGray)},
          {std::make_unique<TKyrVexGraphicsFill>(gfkNone, gcWhite),
           std::make_unique<TKyrVexGraphicsStroke>(gskSolid, 0xA9A9A9)},
          [this] { Changed(); })
    , FCollection(collection)
{
    // Without a collection, the text stays empty and both columns stay 0.
    if (!collection)
        return;
    // The group is built before PlaceItem inserts it, so Count() is the number of groups already
    // there: the first group gets the text "Group 0".
    FText = QStringLiteral("Group %1").arg(collection->Count());
    // When Items gives no group for index Count() - 1, the columns stay 0. Otherwise the new group
    // covers the single column after the previous group's start.
    if (const TKyrVexGanttListGroup* previous = collection->Items(collection->Count() - 1)) {
        FStartColumn = previous->StartColumn() + 1;
        FEndColumn = FStartColumn;
    }
}

// A change is reported only when the value really differs, so setting the same value again raises
// nothing.
template <typename T>
void TKyrVexGanttListGroup::Update(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

void TKyrVexGanttListGroup::Changed()
{
    if (FCollection && FCollection->GanttList())
        FCollection->GanttList()->GroupChanged();
}

void TKyrVexGanttListGroup::SetText(const QString& text) { Update(FText, text); }
void TKyrVexGanttListGroup::SetStartColumn(int column) { Update(FStartColumn, column); }
void TKyrVexGanttListGroup::SetEndColumn(int column) { Update(FEndColumn, column); }
void TKyrVexGanttListGroup::SetUseDefaultAppearance(bool useDefault) { Update(FUseDefaultAppearance, useDefault); }

QString TKyrVexGanttListGroup::DisplayText() const
{
    if (!FText.isEmpty())
        return FText;
    if (!FName.isEmpty())
        return FName;
    // This shows only when both the text and the name are empty.
    return QStringLiteral("Group %1").arg(Index());
}

void TKyrVexGanttListGroup::Assign(const TKyrVexGanttListGroup& source)
{
    FName = source.FName;
    FText = source.FText;
    FStartColumn = source.FStartColumn;
    FEndColumn = source.FEndColumn;
    FUseDefaultAppearance = source.FUseDefaultAppearance;
    Tag = source.Tag;
    {
        // The collection is null while the looks are copied, so the looks' callbacks reach
        // nothing. The single Changed below then reports the whole copy.
        const QScopedValueRollback<TKyrVexGanttListGroups*> quiet(FCollection, nullptr);
        AssignLooks(source);
    }
    Changed();
}

TKyrVexGanttListGroup& TKyrVexGanttListGroups::Add()
{
    // The new group goes at the end, and the collection reports it once it has been placed.
    TKyrVexGanttListGroup& group = PlaceItem(std::make_unique<TKyrVexGanttListGroup>(this), Count());
    Changed();
    return group;
}

void TKyrVexGanttListGroups::Delete(int index)
{
    // An index for which Items gives no group is ignored, without a report.
    if (!Items(index))
        return;
    TakeItem(index);
    Changed();
}

void TKyrVexGanttListGroups::Clear()
{
    DestroyAll();
    Changed();
}

void TKyrVexGanttListGroups::Changed()
{
    if (FList)
        FList->GroupChanged();
}
