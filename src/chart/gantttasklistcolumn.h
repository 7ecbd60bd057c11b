// The chart's own description of a task list column (TaskListOptions.Columns): the
// value it shows (Name selects the cell text), its caption, widths and alignment. The
// chart rebuilds the list's real columns from this collection.
//
// A change of any published property but Tag tells the collection, which reports once
// per change, or once at the EndUpdate that closes its bracket.
#pragma once

#include "chart/ganttpersistent.h"
#include "model/ownedcollection.h"

#include <QString>

class TKyrVexGanttTaskListColumns;

class TKyrVexGanttTaskListColumn : public TKyrVexCollectionItem
{
public:
    explicit TKyrVexGanttTaskListColumn(TKyrVexGanttTaskListColumns& ACollection) : FCollection(ACollection) {}

    // Name, HeaderText, Width, HorizontalTextAlign and MinimumWidth, as one change.
    void Assign(const TKyrVexGanttTaskListColumn& ASource);

    QString Name() const { return FName; }
    void SetName(const QString& AValue) { Store(FName, AValue); }
    QString HeaderText() const { return FHeaderText; }
    void SetHeaderText(const QString& AValue) { Store(FHeaderText, AValue); }
    int Width() const { return FWidth; }
    void SetWidth(int AValue) { Store(FWidth, AValue); }
    int MinimumWidth() const { return FMinimumWidth; }
    void SetMinimumWidth(int AValue) { Store(FMinimumWidth, AValue); }
    qint64 Tag() const { return FTag; }
    void SetTag(qint64 AValue) { FTag = AValue; }
    TKyrVexGraphicsTextAlign HorizontalTextAlign() const { return FHorizontalTextAlign; }
    void SetHorizontalTextAlign(TKyrVexGraphicsTextAlign AValue) { Store(FHorizontalTextAlign, AValue); }

    TKyrVexGanttTaskListColumns& Collection() const { return FCollection; }

    // Free for the program's own use.
    void* DataPointer = nullptr;
    bool DataBoolean = false;
    QString DataString;
    QObject* DataObject = nullptr;
    qint64 DataInteger = 0;

private:
    template <typename T>
    void Store(T& AField, const T& AValue);

    TKyrVexGanttTaskListColumns& FCollection;
    QString FName;
    QString FHeaderText;
    int FWidth = 100;
    int FMinimumWidth = 0;
    qint64 FTag = 0;
    TKyrVexGraphicsTextAlign FHorizontalTextAlign = gtaLeading;
};

// OnChanged is raised once per change, or at the EndUpdate closing a bracket with changes inside.
class TKyrVexGanttTaskListColumns : public TKyrVexGanttOptionsObject,
                                   public TKyrVexOwnedCollection<TKyrVexGanttTaskListColumn>
{
public:
    using TKyrVexGanttOptionsObject::TKyrVexGanttOptionsObject;

    TKyrVexGanttTaskListColumn* Add();
    TKyrVexGanttTaskListColumn* Insert(int AIndex);
    TKyrVexGanttTaskListColumn* AddColumn(const QString& AName, const QString& AHeaderText, int AWidth,
                                          int AMinimumWidth);
    void Delete(int AIndex);
    void Clear();
    // The first column whose Name equals AName exactly; null when none.
    TKyrVexGanttTaskListColumn* GetColumnByName(const QString& AName) const;
    // The same columns with the same values, as one change.
    void Assign(const TKyrVexGanttTaskListColumns& ASource);
    // Every Width and MinimumWidth follows a display-scale change, as one change.
    void ChangeScale(int ANumerator, int ADenominator);
    // The six columns of a new chart: WBS, name, start, end, duration and dependencies.
    void SetDefaultColumns();

    bool StretchAll() const { return FStretchAll; }
    void SetStretchAll(bool AValue) { Store(FStretchAll, AValue); }
    // Index of the column that takes the spare width; -1 for none.
    int StretchColumn() const { return FStretchColumn; }
    void SetStretchColumn(int AValue) { Store(FStretchColumn, AValue); }

    // Told by the columns when one of them changed.
    void ColumnChanged() { Changed(); }

private:
    bool FStretchAll = false;
    int FStretchColumn = -1;
};

template <typename T>
void TKyrVexGanttTaskListColumn::Store(T& AField, const T& AValue)
{
    if (AField == AValue)
        return;
    AField = AValue;
    FCollection.ColumnChanged();
}
