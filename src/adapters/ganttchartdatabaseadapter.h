// The database adapter: keeps a chart's project in step with one table, one record per task.
//
// The WBS field places a record in the task tree, the key field (DBKey) identifies it, and
// optional fields carry name, description, planned start, planned end or duration,
// dependencies, progress and state name. Opening the dataset (or activating the adapter)
// reads every record into the project inside the chart's update bracket; dependencies are
// linked after all records are read, so a dependency on a later record survives. From then
// on every task the chart reports as added, changed or deleted is appended to, written to or
// deleted from the table, and the chart's selection moves the dataset's cursor.
//
// Writes go through the dataset, which writes only the fields that differ from the record it
// holds and refuses to overwrite a record that another program changed first. SaveTasks runs
// as one batch (one transaction), and so do the task changes of one chart write group (a move
// and its re-planned dependants), committed when the group ends. Inside a group a refused
// record does not stop the writes of the others; the group's end, which cannot raise, reports
// "Could not post to dataset." through ErrorReport, and the refused records are read again as
// after a single refused write. Deleting a task deletes the records of its whole sub-tree in
// one batch. Durations and dependency texts are stored in their storage form ("." as the
// decimal separator), so every machine reads back what was written.
//
// Records changed by another program arrive through the dataset: a changed record is read
// again into its task (without moving the user's selection unless SelectOnExternalChange is
// set); inserts, deletes and WBS changes reload the project and keep the selected task
// selected. An edit refused because the record changed elsewhere raises "Could not post to
// dataset." and the task is read again from the table shortly after.
//
// While the item source is updating (one of the adapter's own operations, or a record being
// read again), InsertTask, UpdateTask, DeleteTask, SelectTask and SaveTasks do nothing: the
// chart's echo of what the adapter itself just read is never written back.
//
// Every operation restores the item source's update count, the dataset's controls and
// cursor and the chart's bracket on every path, and cancels a record left pending by a
// failed write. Errors are DatabaseError with a fixed message: "Could not append new record.",
// "Could not put dataset in edit mode." (also when a task's record is gone), "Could not post
// to dataset." (naming the refused records' keys) and "Could not delete record from
// dataset."; a field name that the table lacks raises the dataset's field-lookup error.
#pragma once

// The chart first: the protocol header's inline members need the complete chart type.
#include "chart/ganttchart.h"
#include "chart/ganttchartadapter.h"
#include "core/datetime.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DataSet;
class Field;
class TKyrVexGanttChartDatabaseAdapterItemSource;
class TKyrVexGanttDuration;
class TKyrVexGanttProject;
class TKyrVexGanttTaskDependencies;

enum class TKyrVexGanttChartDatabaseAdapterEndType { aetPlannedEnd, aetDuration };

// Which fields the adapter reads or writes for one record; an event may clear members to keep
// the adapter away from those fields. WBS is never consulted.
struct TKyrVexGanttChartDatabaseAdapterFieldsParams
{
    bool WBS = true;
    bool TaskName = true;
    bool PlannedStart = true;
    bool PlannedEnd = true;
    bool Duration = false;
    bool Description = true;
    bool Dependencies = true;
    bool Progress = true;
    bool StateName = true;
};

class TKyrVexGanttChartDatabaseAdapter : public TKyrVexGanttChartAdapter
{
    Q_OBJECT
public:
    using Adapter = TKyrVexGanttChartDatabaseAdapter;
    using Params = TKyrVexGanttChartDatabaseAdapterFieldsParams;
    using TaskToFieldsEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task, const QList<Field*>& fields, Params& defaultSet)>;
    using FieldsToTaskEvent = std::function<void(Adapter* sender, const QList<Field*>& fields, TKyrVexGanttTask* task, Params& defaultSet)>;
    // The handler positions the dataset; clearing `found` means the task has no record.
    using TaskLocateEvent = std::function<void(TKyrVexGanttChartDatabaseAdapterItemSource* sender, TKyrVexGanttTask* task, bool& found)>;
    using TaskCreateDBKeyEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task, QString& dbKey)>;
    using TaskEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task)>;
    using NotifyEvent = std::function<void(Adapter* sender)>;
    using FieldToDurationEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task, TKyrVexGanttDuration& duration, Field* field, bool& defaultSet)>;
    using FieldToDependenciesEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task, TKyrVexGanttTaskDependencies& dependencies, Field* field, bool& defaultSet)>;
    using FieldToDateTimeEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task, Field* field, bool& defaultSet)>;
    using DateTimeToFieldEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task, Field* field, TDateTime& dateTime, bool& defaultSet)>;
    using StringToFieldEvent = std::function<void(Adapter* sender, TKyrVexGanttTask* task, Field* field, QString& text, bool& defaultSet)>;
    using FieldsToStringEvent = std::function<void(Adapter* sender, const QList<Field*>& fields, QString& text)>;

    explicit TKyrVexGanttChartDatabaseAdapter(QObject* owner = nullptr);
    ~TKyrVexGanttChartDatabaseAdapter() override;

    static QString Version() { return QStringLiteral("1.0.0.0"); }
    TKyrVexGanttChartDatabaseAdapterItemSource* Item() const { return FItem.get(); }
    // Copies the settings of another item source, active or not.
    void SetItem(const TKyrVexGanttChartDatabaseAdapterItemSource& value);
    TKyrVexGanttChartDatabaseAdapterEndType EndTimeType() const { return FEndTimeType; }
    // Ignored while the adapter is active.
    void SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType value);
    // A record changed by another program selects its task too (off: the selection stays).
    bool SelectOnExternalChange = false;
    // Copies the item source's settings from another database adapter.
    void Assign(const TKyrVexGanttChartDatabaseAdapter& source);

    // --- the protocol ---
    // Empties the project and, while active, reads the table into it; the selected task stays
    // selected when its record is still there.
    void LoadTasks() override;
    void GetTasks() override;
    // Deletes the records of the task and of its whole sub-tree in one batch; true when the
    // task's own record was deleted (also by the deletion of an ancestor a moment before).
    bool DeleteTask(TKyrVexGanttTask* task) override;
    void InsertTask(TKyrVexGanttTask* task) override;
    // A task without a record gets one; a record that is gone raises.
    void UpdateTask(TKyrVexGanttTask* task) override;
    void AfterUpdateTask(TKyrVexGanttTask*) override {}
    void SelectTask(TKyrVexGanttTask* task) override;
    // Every task in display order, in one batch; only changed records are written.
    void SaveTasks() override;
    // The task changes between these go into one batch, committed at the outermost end.
    void BeginTaskWrites() override;
    void EndTaskWrites() override;
    // While a task editor is open, changes from other clients and re-reads after a refused
    // write wait for it to close.
    void BeginTaskEditing() override;
    void EndTaskEditing() override;

    // --- reading and writing records ---
    // The current record into the project (its dependencies are linked at once).
    virtual void ReadCurrentRecord();
    // The current record into the given task.
    virtual void ReadTaskFromRecord(TKyrVexGanttTask* task);
    // The task into the current record, which must be in edit or insert state.
    virtual void WriteTaskToFields(TKyrVexGanttTask* task);
    // Reads the task's record again; nothing when it has none.
    void ReadTask(TKyrVexGanttTask* task);
    // A new key: a GUID text of 38 characters, braces and upper-case hexadecimal digits.
    virtual QString CreateDBKey();

    // Reactions of the data link.
    void DataSetActiveChanged();
    void DataSetRecordChanged(Field* field);

    // --- events ---
    TaskToFieldsEvent OnTaskToFields;
    FieldsToTaskEvent OnFieldsToTask;
    TaskLocateEvent OnTaskLocate;
    TaskCreateDBKeyEvent OnTaskCreateDBKey;
    TaskEvent OnTaskInserted;
    TaskEvent OnTaskUpdated;
    TaskEvent OnTaskRead;
    NotifyEvent OnTasksLoaded;
    FieldToDurationEvent OnSetTaskDurationFromField;
    FieldToDependenciesEvent OnSetTaskDependenciesFromField;
    FieldToDateTimeEvent OnSetTaskPlannedStartFromField;
    FieldToDateTimeEvent OnSetTaskPlannedEndFromField;
    FieldToDurationEvent OnSetFieldFromTaskDuration;
    FieldToDependenciesEvent OnSetFieldFromTaskDependencies;
    DateTimeToFieldEvent OnSetFieldFromTaskPlannedStart;
    DateTimeToFieldEvent OnSetFieldFromTaskPlannedEnd;
    StringToFieldEvent OnSetFieldFromTaskWBS;
    FieldsToStringEvent OnSetWBSFromFields;

protected:
    virtual void DoTaskToFields(TKyrVexGanttTask* task, Params& defaultSet);
    virtual void DoFieldsToTask(TKyrVexGanttTask* task, Params& defaultSet);
    virtual void DoSetTaskDurationFromField(TKyrVexGanttTask* task, Field* field, bool& defaultSet);
    virtual void DoSetTaskDependenciesFromField(TKyrVexGanttTask* task, Field* field, bool& defaultSet);
    virtual void DoSetTaskPlannedStartFromField(TKyrVexGanttTask* task, Field* field, bool& defaultSet);
    virtual void DoSetTaskPlannedEndFromField(TKyrVexGanttTask* task, Field* field, bool& defaultSet);
    virtual void DoSetWBSFromFields(QString& text);
    virtual void DoSetFieldFromTaskDependencies(TKyrVexGanttTask* task, Field* field, bool& defaultSet);
    virtual void DoSetFieldFromTaskDuration(TKyrVexGanttTask* task, Field* field, bool& defaultSet);
    virtual void DoSetFieldFromTaskPlannedStart(TKyrVexGanttTask* task, Field* field, TDateTime& dateTime, bool& defaultSet);
    virtual void DoSetFieldFromTaskPlannedEnd(TKyrVexGanttTask* task, Field* field, TDateTime& dateTime, bool& defaultSet);
    virtual void DoSetFieldFromTaskWBS(TKyrVexGanttTask* task, Field* field, QString& text, bool& defaultSet);
    virtual void DoTaskCreateDBKey(TKyrVexGanttTask* task, QString& dbKey);
    virtual void DoTaskInserted(TKyrVexGanttTask* task);
    virtual void DoTaskUpdated(TKyrVexGanttTask* task);
    virtual void DoTaskRead(TKyrVexGanttTask* task);
    virtual void DoTasksLoaded();

private:
    struct MappedFields;
    struct PendingDependencies;

    TKyrVexGanttProject* ChartProject() const;
    DataSet& DataSetOf() const;
    MappedFields ResolveFields() const;
    Params PresetParams() const;
    // Reads the current record into `task`, or into the task its WBS places when none is given;
    // its dependency texts are kept in `pending`, to be linked once every record they may name
    // has been read.
    void ReadRecord(const MappedFields& fields, PendingDependencies& pending, TKyrVexGanttTask* task = nullptr);
    void LinkDependencies(PendingDependencies& pending);
    // UpdateTask without the checks of the protocol call.
    void UpdateRecordOf(TKyrVexGanttTask* task);
    // UpdateRecordOf inside a write group: a failure is kept for the group's end, and the
    // writes go on.
    void UpdateRecordInGroup(TKyrVexGanttTask* task);
    // Ends the group's batch; raises "Could not post to dataset." when the commit refuses
    // records (read again) or fails (the project is read again).
    void CommitGroup(DataSet& set);
    // Writes the task into the record in edit or insert state and posts; a refused write
    // cancels the record and raises "Could not post to dataset.".
    void WriteAndPost(TKyrVexGanttTask* task);
    void AppendRecord(TKyrVexGanttTask* task);
    void EditRecord(TKyrVexGanttTask* task);
    // The outermost task of the sub-tree whose deletion is being announced.
    static TKyrVexGanttTask* DeletionRoot(TKyrVexGanttTask* task);
    // Reads the record of `key` again, or reloads when it no longer places its task; later,
    // from the event loop, after a refused write.
    void ResyncLater(const QString& key);
    void Resync(const QString& key);
    void ReReadInPlace(TKyrVexGanttTask* task, bool select);
    // A reload from the event loop, for reactions that run inside the dataset's notifications.
    void LoadLater();
    void SelectRemembered();
    void RememberSelection();

    std::unique_ptr<TKyrVexGanttChartDatabaseAdapterItemSource> FItem;
    TKyrVexGanttChartDatabaseAdapterEndType FEndTimeType = TKyrVexGanttChartDatabaseAdapterEndType::aetPlannedEnd;
    // The selected task's key while a reload runs (the dataset closes, then opens again).
    QString FSelectedKey;
    // The sub-tree whose deletion is being announced, and its tasks whose records are gone.
    TKyrVexGanttTask* FDeletionRoot = nullptr;
    std::vector<const TKyrVexGanttTask*> FDeletedTasks;
    bool FLoadQueued = false;
    // Open write groups, the dataset whose batch holds their writes, and the first failure.
    int FTaskWrites = 0;
    QPointer<DataSet> FGroupDataSet;
    QString FGroupError;
    // Open task editors, the dataset held for them, and what waits for them to close.
    int FTaskEditing = 0;
    QPointer<DataSet> FHeldDataSet;
    bool FLoadDeferred = false;
    QSet<QString> FResyncsDeferred;
};
