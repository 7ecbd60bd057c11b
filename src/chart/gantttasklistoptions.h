// The chart's task list options (TaskListOptions): visibility, the pattern of the date
// cells, whether the user sizes columns, and the column collection. Three notifications
// tell the chart how much to rebuild: OnChanged (the list's columns), OnItemOptionsChanged
// (the node texts, after a new date pattern) and OnColumnsChanged (the whole list).
//
// The chart owns one of these for its life; a new value is copied in with Assign, never
// put in its place, so the chart's handlers stay bound.
#pragma once

#include "chart/gantttasklistcolumn.h"

class TKyrVexGanttTaskListOptions : public TKyrVexGanttOptionsObject
{
public:
    // With the six default columns and the locale's short date pattern.
    explicit TKyrVexGanttTaskListOptions(QObject* AParent = nullptr);

    TKyrVexNotifyEvent OnItemOptionsChanged;
    TKyrVexNotifyEvent OnColumnsChanged;

    // IsVisible and SizeableColumns silently, the columns with one OnColumnsChanged, and
    // DateFormat through its setter (OnItemOptionsChanged when it differs).
    void Assign(const TKyrVexGanttTaskListOptions& ASource);
    // Every column's Width and MinimumWidth.
    void ChangeScale(int ANumerator, int ADenominator);

    bool IsVisible() const { return FIsVisible; }
    void SetIsVisible(bool AValue) { Store(FIsVisible, AValue); }
    QString DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& AValue);
    bool SizeableColumns() const { return FSizeableColumns; }
    void SetSizeableColumns(bool AValue) { Store(FSizeableColumns, AValue); }
    TKyrVexGanttTaskListColumns& Columns() { return FColumns; }
    const TKyrVexGanttTaskListColumns& Columns() const { return FColumns; }
    void SetColumns(const TKyrVexGanttTaskListColumns& AValue) { FColumns.Assign(AValue); }

protected:
    virtual void DoItemOptionsChanged();
    virtual void DoColumnsChanged();

private:
    bool FIsVisible = true;
    QString FDateFormat;
    bool FSizeableColumns = false;
    TKyrVexGanttTaskListColumns FColumns;
};
