// The chart's description of the task list's columns: which task value each column shows
// (its Name), its caption and its size. The chart rebuilds the list's real columns from it.
//
// The collection reports a change once per outermost EndUpdate (or at once outside a
// bracket) through OnChanged; a column reports only changes of its published values.
#pragma once

#include "model/ownedcollection.h"

#include "graphics/graphicstypes.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class TKyrVexGanttTaskListColumns;

class TKyrVexGanttTaskListColumn : public TKyrVexCollectionItem
{
public:
    explicit TKyrVexGanttTaskListColumn(TKyrVexGanttTaskListColumns* collection);

    TKyrVexGanttTaskListColumns* Collection() const { return FCollection; }

    const QString& Name() const { return FName; }
    void SetName(const QString& value);
    const QString& HeaderText() const { return FHeaderText; }
    void SetHeaderText(const QString& value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    int MinimumWidth() const { return FMinimumWidth; }
    void SetMinimumWidth(int value);
    TKyrVexGraphicsTextAlign HorizontalTextAlign() const { return FHorizontalTextAlign; }
    void SetHorizontalTextAlign(TKyrVexGraphicsTextAlign value);
    // Free for the user; changing it reports nothing.
    qintptr Tag = 0;

    // Copies Name, HeaderText, Width, HorizontalTextAlign and MinimumWidth.
    void Assign(const TKyrVexGanttTaskListColumn& source);

    // Free slots for the user; never read by the chart.
    void* DataPointer = nullptr;
    bool DataBoolean = false;
    QString DataString;
    void* DataObject = nullptr;
    qintptr DataInteger = 0;

private:
    template <class T>
    void Store(T& field, const T& value);

    TKyrVexGanttTaskListColumns* FCollection;
    QString FName;
    QString FHeaderText;
    int FWidth = 100;
    int FMinimumWidth = 0;
    TKyrVexGraphicsTextAlign FHorizontalTextAlign = gtaLeading;
};

// The values of one column handed to the column events (read-only there).
struct TKyrVexGanttTaskListColumnParams {
    QString Name;
    QString HeaderText;
    int Width = 100;
    TKyrVexGraphicsTextAlign HorizontalTextAlign = gtaLeading;
    int MinimumWidth = 0;

    static TKyrVexGanttTaskListColumnParams Of(const TKyrVexGanttTaskListColumn& column);
};

class TKyrVexGanttTaskListColumns : public TKyrVexOwnedCollection<TKyrVexGanttTaskListColumn>
{
public:
    TKyrVexGanttTaskListColumns();

    TKyrVexGanttTaskListColumn* Add();
    TKyrVexGanttTaskListColumn* Insert(int index);
    TKyrVexGanttTaskListColumn* AddColumn(const QString& name, const QString& headerText, int width,
                                          int minimumWidth);
    void Delete(int index);
    void Clear();
    // The six columns "wbs", "taskname", "startdate", "enddate", "duration", "dependencies".
    void SetDefaultColumns();
    // First column whose Name equals name exactly; null when none.
    TKyrVexGanttTaskListColumn* GetColumnByName(const QString& name) const;
    void Assign(const TKyrVexGanttTaskListColumns& source);

    bool StretchAll() const { return FStretchAll; }
    void SetStretchAll(bool value);
    // Index of the column that takes the spare width, -1 for none.
    int StretchColumn() const { return FStretchColumn; }
    void SetStretchColumn(int value);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Reports a change now, or once at the end of the open bracket.
    void Changed();

    std::function<void(TKyrVexGanttTaskListColumns& sender)> OnChanged;

private:
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
    bool FStretchAll = false;
    int FStretchColumn = -1;
};

// Scoped column-collection update.
class TKyrVexGanttTaskListColumnsUpdate
{
public:
    explicit TKyrVexGanttTaskListColumnsUpdate(TKyrVexGanttTaskListColumns& columns) : FColumns(columns)
    {
        FColumns.BeginUpdate();
    }
    ~TKyrVexGanttTaskListColumnsUpdate() { FColumns.EndUpdate(); }
    TKyrVexGanttTaskListColumnsUpdate(const TKyrVexGanttTaskListColumnsUpdate&) = delete;
    TKyrVexGanttTaskListColumnsUpdate& operator=(const TKyrVexGanttTaskListColumnsUpdate&) = delete;

private:
    TKyrVexGanttTaskListColumns& FColumns;
};
