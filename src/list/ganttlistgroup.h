/*
 * Header bands that each name a range of columns and carry their own top and bottom looks. A group
 * may have no collection, and a collection may have no list data; either way, changes then reach
 * nothing. Changes to the text, the columns, the default-appearance flag and the looks are
 * reported to the list through the collection. Setting the name, Tag or Data is not reported.
 */
#pragma once
// Header bands that span a range of columns.

#include "list/ganttlistappdata.h"
#include "list/ganttlistappearance.h"
#include "list/ganttlistcollection.h"

#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"

#include <QString>
#include <memory>

class TKyrVexGanttListData;
class TKyrVexGanttListGroups;

class TKyrVexGanttListGroup : public TKyrVexGanttListCollectionItem, public TKyrVexGanttListTopBottomLooks {
public:
    // A new group is called "Group n" and starts one column behind the previous group.
    explicit TKyrVexGanttListGroup(TKyrVexGanttListGroups* collection);

    TKyrVexGanttListGroups* Collection() const { return FCollection; }

    const QString& Name() const { return FName; }
    // Unlike the other setters, SetName stores the name without reporting a change.
    void SetName(const QString& name) { FName = name; }
    const QString& Text() const { return FText; }
    void SetText(const QString& text);
    int StartColumn() const { return FStartColumn; }
    void SetStartColumn(int column);
    int EndColumn() const { return FEndColumn; }
    void SetEndColumn(int column);
    bool UseDefaultAppearance() const { return FUseDefaultAppearance; }
    void SetUseDefaultAppearance(bool useDefault);
    // Tag and Data are free values for the user; writing them raises no change.
    qint64 Tag = 0;
    TKyrVexGanttListAppData Data;

    // Text, else Name, else "Group n".
    QString DisplayText() const;

    void Assign(const TKyrVexGanttListGroup& source);

private:
    template <typename T> void Update(T& field, const T& value);
    void Changed();

    // Null for a group made without a collection; Changed then does nothing.
    TKyrVexGanttListGroups* FCollection;
    QString FName;
    QString FText;
    // Nothing here checks that the end column is at or after the start column.
    int FStartColumn = 0;
    int FEndColumn = 0;
    bool FUseDefaultAppearance = true;
};

class TKyrVexGanttListGroups : public TKyrVexGanttListCollection<TKyrVexGanttListGroup> {
public:
    explicit TKyrVexGanttListGroups(TKyrVexGanttListData* list) : FList(list) {}

    TKyrVexGanttListData* GanttList() const { return FList; }

    TKyrVexGanttListGroup& Add();
    void Delete(int index);
    void Clear();

private:
    void Changed();
    // May be null; Changed then reports to no one.
    TKyrVexGanttListData* FList;
};
