// Where the database adapter's tasks live: the data source of the table and which field holds
// which task property. An empty field name leaves that property unmapped; the key field
// (DBKey) is required.
//
// The item source also holds the adapter's re-entrancy guard: every dataset operation of the
// adapter runs inside BeginUpdate/EndUpdate, and the adapter's reactions to the dataset's own
// notifications do nothing while it is above 0, so that its own edits and cursor moves never
// come back to it as changes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class DataSet;
class DataSource;
class TKyrVexGanttChartDatabaseAdapter;
class TKyrVexGanttChartDatabaseAdapterTaskDataLink;
class TKyrVexGanttTask;

class TKyrVexGanttChartDatabaseAdapterItemSource : public QObject
{
    Q_OBJECT
public:
    explicit TKyrVexGanttChartDatabaseAdapterItemSource(TKyrVexGanttChartDatabaseAdapter* adapter);
    ~TKyrVexGanttChartDatabaseAdapterItemSource() override;

    TKyrVexGanttChartDatabaseAdapter* Adapter() const { return FAdapter; }
    // The data link's source; linking to a source whose dataset is open loads the project.
    ::DataSource* DataSource() const;
    void SetDataSource(::DataSource* value);
    // The source's dataset, or null.
    ::DataSet* DataSet() const;

    // Field names, matched case-insensitively against the table's columns.
    QString WBS;
    QString TaskName;
    QString PlannedStart;
    QString PlannedEnd;
    QString Duration;
    QString DBKey;
    QString Dependencies;
    QString Progress;
    QString StateName;
    QString Description;
    // The database generates the key of a new record; when false the adapter supplies it.
    bool AutoIncrementDBKey = true;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
    bool IsUpdating() const { return FUpdateCount > 0; }
    // Throws "DBKey is not set ..." without a key field name; otherwise true when a data source
    // with an open dataset is set.
    bool IsConfigured() const;
    // Puts the cursor on the task's record: the adapter's OnTaskLocate handler when assigned,
    // else an exact search of the key field. An empty key is never found.
    bool LocateTask(TKyrVexGanttTask* task);
    // Copies the data source, every field name and AutoIncrementDBKey.
    void Assign(const TKyrVexGanttChartDatabaseAdapterItemSource& source);

private:
    TKyrVexGanttChartDatabaseAdapter* FAdapter;
    int FUpdateCount = 0;
    std::unique_ptr<TKyrVexGanttChartDatabaseAdapterTaskDataLink> FDataLink;
};

// Scoped item update: the adapter's re-entrancy guard held for one operation.
class TKyrVexGanttChartDatabaseAdapterItemUpdate
{
public:
    explicit TKyrVexGanttChartDatabaseAdapterItemUpdate(TKyrVexGanttChartDatabaseAdapterItemSource& item) : FItem(item)
    {
        FItem.BeginUpdate();
    }
    ~TKyrVexGanttChartDatabaseAdapterItemUpdate() { FItem.EndUpdate(); }
    TKyrVexGanttChartDatabaseAdapterItemUpdate(const TKyrVexGanttChartDatabaseAdapterItemUpdate&) = delete;
    TKyrVexGanttChartDatabaseAdapterItemUpdate& operator=(const TKyrVexGanttChartDatabaseAdapterItemUpdate&) = delete;

private:
    TKyrVexGanttChartDatabaseAdapterItemSource& FItem;
};
