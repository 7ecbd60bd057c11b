/*
 * Keeps a Gantt chart's project and a DataSet in step, mapping each task to one record through the
 * column names held by the item source. Loading walks every record, finds or creates each task by
 * WBS, fills it from the mapped fields, and links dependencies in a second pass once all tasks
 * exist. Writing locates a task's record or appends one, writes the fields and posts. A failure
 * cancels the pending record, schedules re-reads by key and raises a generic DatabaseError. Scope
 * guards wrap each operation, and while the item source is updating, the dataset's notifications
 * and the chart's calls back into the adapter return early. Counters for grouped writes and for
 * task editing share one batch and defer reloads and re-reads until the outermost call ends.
 */
#include "adapters/ganttchartdatabaseadapter.h"

#include "adapters/databaseerror.h"
#include "adapters/dataset.h"
#include "adapters/errorreport.h"
#include "adapters/field.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "chart/ganttchart.h"
#include "chart/gantttasktexts.h"
#include "model/ganttdependencylinker.h"
#include "model/ganttproject.h"
#include "model/loadwarnings.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

#include <algorithm>

// Every warning in this file is logged under this category, including errors swallowed by the
// deferred reloads and re-reads.
Q_LOGGING_CATEGORY(lcDatabaseAdapter, "kyrvex.adapters.database")

namespace {

// Callers see these texts in place of the dataset's own message, which is only logged. The post
// errors keep the record keys of the error they replace.
const QString CouldNotAppend = QStringLiteral("Could not append new record.");
const QString CouldNotEdit = QStringLiteral("Could not put dataset in edit mode.");
const QString CouldNotPost = QStringLiteral("Could not post to dataset.");
const QString CouldNotDelete = QStringLiteral("Could not delete record from dataset.");

// Runs a closing step from a destructor: an error there must not replace the one in flight.
template <class Step>
void CloseQuietly(const char* what, Step step)
{
    // The failure is logged and swallowed, so the destructor that runs the step returns normally.
    try {
        step();
    } catch (const std::exception& error) {
        qCWarning(lcDatabaseAdapter) << what << "failed:" << error.what();
    }
}

// DisableControls now, EnableControls when it goes out of scope.
class ControlsDisabled
{
public:
    // Each instance pairs exactly one disableControls with one enableControls, so these guards can
    // nest with the dataset's own counting.
    explicit ControlsDisabled(DataSet& set) : FSet(set) { FSet.disableControls(); }
    ~ControlsDisabled() { CloseQuietly("Enabling the dataset's controls", [this] { FSet.enableControls(); }); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet& FSet;
};

// Bookmarks the current record; at the end cancels a record left pending by a failed write
// (so that no later write lands in it) and returns to the bookmark when it is still valid.
class CursorKeeper
{
public:
    // The bookmark is taken at construction and freed in the destructor on every path, whether or
    // not the cursor goes back to it.
    explicit CursorKeeper(DataSet& set) : FSet(set), FBookmark(set.getBookmark()) {}
    ~CursorKeeper()
    {
        CloseQuietly("Restoring the dataset's cursor", [this] {
            // Cancelling comes first so that a record left in Edit or Insert is back in Browse
            // when the bookmark check runs. A dataset in none of these states only has its
            // bookmark freed.
            if (FSet.state() == DataSet::State::Edit || FSet.state() == DataSet::State::Insert)
                FSet.cancel();
            if (FSet.state() == DataSet::State::Browse && FSet.bookmarkValid(FBookmark))
                FSet.gotoBookmark(FBookmark);
            // Freed last and unconditionally, to balance the getBookmark taken in the constructor.
            FSet.freeBookmark(FBookmark);
        });
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    DataSet& FSet;
    DataSet::Bookmark FBookmark;
};

// One transaction; Commit ends it and raises what the end raises. Left by an error, the
// writes done so far are committed quietly.
class Batch
{
public:
    // Opens the batch at construction. Until Commit runs, the destructor ends it without raising.
    explicit Batch(DataSet& set) : FSet(set) { FSet.beginBatch(); }
    ~Batch()
    {
        // Only a batch that Commit has not ended is ended here. This is the path taken when an
        // exception leaves the scope.
        if (FOpen)
            CloseQuietly("Ending the dataset batch", [this] { FSet.endBatch(); });
    }
    void Commit()
    {
        // Cleared before endBatch, so that an endBatch that throws is not run a second time by the
        // destructor.
        FOpen = false;
        FSet.endBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    DataSet& FSet;
    bool FOpen = true;
};

// Both states mean a pending record that must be posted or cancelled before the cursor can move.
bool Editing(const DataSet& set)
{
    return set.state() == DataSet::State::Edit || set.state() == DataSet::State::Insert;
}

// An unmapped column (null) and a read-only one are skipped alike by every write.
bool Writable(const Field* field)
{
    return field && !field->isReadOnly();
}

// Durations as older versions stored them ("1d 02h 30m"): days are 24 hours; the result is in
// work days when a day part is present, else in the smallest unit present.
std::optional<TKyrVexGanttDurationValue> ParseMultiPartDuration(const QString& text)
{
    // The whole text must be one or more number-and-unit parts, so text such as "2 weeks" or "1d
    // x" gives nullopt before anything is summed. Example: "1d 02h 30m" gives 86400 + 7200 + 1800
    // = 95400 seconds. It contains a 'd', so the result is 95400 / 86400 ≈ 1.1042 work days.
    static const QRegularExpression whole(QStringLiteral("^\\s*(\\d+(\\.\\d+)?\\s*[dhms]\\s*)+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression part(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*([dhms])"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    double seconds = 0;
    std::optional<TKyrVexGanttDurationType> smallest;
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QChar unit = match.captured(2).at(0).toLower();
        const TKyrVexGanttDurationType type = unit == u'd'   ? TKyrVexGanttDurationType::gdtWorkDays
                                              : unit == u'h' ? TKyrVexGanttDurationType::gdtHours
                                              : unit == u'm' ? TKyrVexGanttDurationType::gdtMinutes
                                                             : TKyrVexGanttDurationType::gdtSeconds;
        // A day counts as 86400 seconds here, not whatever length the duration unit table gives
        // work days.
        const double unitSeconds = type == TKyrVexGanttDurationType::gdtWorkDays
                                       ? 86400.0
                                       : double(KyrVexDurationUnitSeconds(type));
        seconds += match.captured(1).toDouble() * unitSeconds;
        // Keeps the part type with the lowest numeric value. This decides the unit of the result
        // when there is no day part.
        if (!smallest || int(type) < int(*smallest))
            smallest = type;
    }
    if (!smallest)
        return std::nullopt;
    // The whole-text pattern allows only digits, dots, blanks and the four unit letters, so a 'd'
    // anywhere can only be a day unit.
    if (text.contains(QLatin1Char('d'), Qt::CaseInsensitive))
        return TKyrVexGanttDurationValue{TKyrVexGanttDurationType::gdtWorkDays, seconds / 86400.0};
    // The summed seconds are divided back into the chosen unit, so mixed parts become one value in
    // that unit.
    return TKyrVexGanttDurationValue{*smallest, seconds / double(KyrVexDurationUnitSeconds(*smallest))};
}

// A stored duration text: the exact single-part form, or an older multi-part one. Anything
// else leaves the duration as it was.
void ApplyStoredDuration(const QString& text, TKyrVexGanttDuration& duration)
{
    // The current single-part form is tried first, with the storage locale used on writing. The
    // older multi-part form is the fallback.
    std::optional<TKyrVexGanttDurationValue> value =
        TKyrVexGanttDurationText::Parse(text, TKyrVexGanttNumberText::StorageLocale());
    if (!value)
        value = ParseMultiPartDuration(text);
    // When neither form parses, SetDuration is not called and the task keeps its previous
    // duration.
    if (value)
        duration.SetDuration(value->Type, value->Value);
}

// The same text is written to the Dependencies column and compared against on reading. The
// separator and locale here must match what Parse is given in ReadRecord.
QString StoredDependencyText(const TKyrVexGanttTask& task)
{
    return TKyrVexGanttDependencyText::ToText(task.TaskDependencies(), QLatin1Char('-'),
                                              TKyrVexGanttNumberText::StorageLocale());
}

} // namespace

// Each pointer is null when its column name in the item source is empty, so a null field means the
// column is not mapped.
struct TKyrVexGanttChartDatabaseAdapter::MappedFields
{
    Field* Key = nullptr;
    Field* WBS = nullptr;
    Field* TaskName = nullptr;
    Field* Description = nullptr;
    Field* PlannedStart = nullptr;
    Field* PlannedEnd = nullptr;
    Field* Duration = nullptr;
    Field* Dependencies = nullptr;
    Field* Progress = nullptr;
    Field* StateName = nullptr;
};

// Dependencies are collected while records are read and linked only afterwards, because an entry
// can name by WBS a task whose record comes later.
struct TKyrVexGanttChartDatabaseAdapter::PendingDependencies
{
    struct Entry
    {
        TKyrVexGanttTask* Task;
        std::vector<TKyrVexGanttDependencyEntry> Entries;
    };
    std::vector<Entry> Entries;
};

// The item source is created with this adapter as its argument and lives as long as the adapter.
TKyrVexGanttChartDatabaseAdapter::TKyrVexGanttChartDatabaseAdapter(QObject* owner)
    : TKyrVexGanttChartAdapter(owner), FItem(std::make_unique<TKyrVexGanttChartDatabaseAdapterItemSource>(this))
{
}

TKyrVexGanttChartDatabaseAdapter::~TKyrVexGanttChartDatabaseAdapter() = default;

// Copies the settings into the adapter's own item source. The owned object is kept, not replaced.
void TKyrVexGanttChartDatabaseAdapter::SetItem(const TKyrVexGanttChartDatabaseAdapterItemSource& value)
{
    FItem->Assign(value);
}

// Ignored while active, because the end type decides which of the end and duration columns are
// read and written.
void TKyrVexGanttChartDatabaseAdapter::SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType value)
{
    if (!Active())
        FEndTimeType = value;
}

// Only the item source settings are copied. The end type and the handlers stay as they are.
void TKyrVexGanttChartDatabaseAdapter::Assign(const TKyrVexGanttChartDatabaseAdapter& source)
{
    FItem->Assign(*source.Item());
}

// ---------------------------------------------------------------------------------------
// Helpers

TKyrVexGanttProject* TKyrVexGanttChartDatabaseAdapter::ChartProject() const
{
    // Null when no chart is attached. Most entry points return early in that case.
    return GanttChart() ? GanttChart()->Project() : nullptr;
}

DataSet& TKyrVexGanttChartDatabaseAdapter::DataSetOf() const
{
    // Dereferences without a check, so callers must first test FItem->DataSet() or IsConfigured.
    return *FItem->DataSet();
}

TKyrVexGanttChartDatabaseAdapter::MappedFields TKyrVexGanttChartDatabaseAdapter::ResolveFields() const
{
    const DataSet& set = DataSetOf();
    // An empty name gives null without asking the dataset.
    auto lookUp = [&set](const QString& name) { return name.isEmpty() ? nullptr : set.fieldByName(name); };
    MappedFields fields;
    fields.Key = lookUp(FItem->DBKey);
    fields.WBS = lookUp(FItem->WBS);
    fields.TaskName = lookUp(FItem->TaskName);
    fields.Description = lookUp(FItem->Description);
    fields.PlannedStart = lookUp(FItem->PlannedStart);
    fields.PlannedEnd = lookUp(FItem->PlannedEnd);
    fields.Duration = lookUp(FItem->Duration);
    fields.Dependencies = lookUp(FItem->Dependencies);
    fields.Progress = lookUp(FItem->Progress);
    fields.StateName = lookUp(FItem->StateName);
    return fields;
}

TKyrVexGanttChartDatabaseAdapter::Params TKyrVexGanttChartDatabaseAdapter::PresetParams() const
{
    Params params;
    // At most one of PlannedEnd and Duration is switched on by the end type. The other Params
    // members keep the defaults Params gives them, and the handlers can change any of them.
    params.PlannedEnd = FEndTimeType == TKyrVexGanttChartDatabaseAdapterEndType::aetPlannedEnd;
    params.Duration = FEndTimeType == TKyrVexGanttChartDatabaseAdapterEndType::aetDuration;
    return params;
}

// Climbs while the parent is also being deleted. Example: when deleting A, whose child is B, whose
// child is C, a call for C returns A when A and B are both deleting.
TKyrVexGanttTask* TKyrVexGanttChartDatabaseAdapter::DeletionRoot(TKyrVexGanttTask* task)
{
    TKyrVexGanttTask* root = task;
    while (root->ParentTask() && root->ParentTask()->IsDeleting())
        root = root->ParentTask();
    return root;
}

// ---------------------------------------------------------------------------------------
// Loading

void TKyrVexGanttChartDatabaseAdapter::RememberSelection()
{
    // With nothing selected, FSelectedKey keeps any key remembered earlier.
    if (const TKyrVexGanttTask* selected = GanttChart() ? GanttChart()->SelectedTask() : nullptr)
        FSelectedKey = selected->DBKey();
}

void TKyrVexGanttChartDatabaseAdapter::SelectRemembered()
{
    TKyrVexGanttProject* project = ChartProject();
    if (FSelectedKey.isEmpty() || !project || !FItem->DataSet() || !FItem->DataSet()->isActive())
        return;
    // The key is taken and cleared in one step, so a remembered selection is restored at most
    // once.
    TKyrVexGanttTask* task = project->GetTaskByDBKey(std::exchange(FSelectedKey, {}));
    if (!task)
        return;
    // The chart passes the selection on to SelectTask, which stays put while updating.
    const TKyrVexGanttChartDatabaseAdapterItemUpdate update(*FItem);
    GanttChart()->SelectTask(task);
}

void TKyrVexGanttChartDatabaseAdapter::LoadTasks()
{
    TKyrVexGanttProject* project = ChartProject();
    if (!project)
        return;
    // Remembered by key before ClearTasks, which replaces every task object the selection could
    // point at.
    RememberSelection();
    {
        // The clear and the reload happen inside one chart update bracket.
        const TKyrVexGanttChartUpdate update(*GanttChart());
        project->ClearTasks();
        // An inactive dataset leaves the project empty.
        if (Active())
            GetTasks();
    }
    SelectRemembered();
}

void TKyrVexGanttChartDatabaseAdapter::LoadLater()
{
    // A timer already queued takes this request too, so any number of calls before it fires cause
    // one reload.
    if (std::exchange(FLoadQueued, true))
        return;
    // The zero-delay timer runs after the current call chain returns, outside any adapter
    // operation. With this as the context object, it does not run once the adapter is destroyed.
    QTimer::singleShot(0, this, [this] {
        FLoadQueued = false;
        // While a task is being edited the reload waits. EndTaskEditing queues it again.
        if (FTaskEditing > 0) {
            FLoadDeferred = true;
            return;
        }
        // There is no caller left to receive an error here, so it is only logged.
        CloseQuietly("Reloading the tasks", [this] { LoadTasks(); });
    });
}

void TKyrVexGanttChartDatabaseAdapter::BeginTaskEditing()
{
    // Nested calls only count. The outermost call holds the dataset's remote changes.
    if (FTaskEditing++ > 0)
        return;
    // The dataset is remembered so that EndTaskEditing releases the same one it held.
    FHeldDataSet = FItem->DataSet();
    if (FHeldDataSet)
        FHeldDataSet->holdRemoteChanges();
}

void TKyrVexGanttChartDatabaseAdapter::EndTaskEditing()
{
    // An End with no matching Begin is ignored, and only the outermost End goes on.
    if (FTaskEditing == 0 || --FTaskEditing > 0)
        return;
    if (FHeldDataSet)
        FHeldDataSet->releaseRemoteChanges();
    FHeldDataSet = nullptr;
    // A reload reads every record again: the deferred re-reads are part of it.
    if (std::exchange(FLoadDeferred, false)) {
        // The pending re-reads are dropped because the reload covers them.
        FResyncsDeferred.clear();
        LoadLater();
        return;
    }
    // The container is emptied before rescheduling, and each key gets its own deferred re-read.
    for (const QString& key : std::exchange(FResyncsDeferred, {}))
        ResyncLater(key);
}

void TKyrVexGanttChartDatabaseAdapter::GetTasks()
{
    // The updating check keeps a load from starting inside one of the adapter's own operations.
    if (!ChartProject() || !FItem->IsConfigured() || FItem->IsUpdating())
        return;
    {
        DataSet& set = DataSetOf();
        const TKyrVexGanttChartDatabaseAdapterItemUpdate itemUpdate(*FItem);
        const TKyrVexGanttChartUpdate chartUpdate(*GanttChart());
        // The guards end in reverse order: the cursor is restored first, then the controls are
        // enabled, then the chart and item updates end. DoTasksLoaded runs after all of them.
        const ControlsDisabled controls(set);
        const CursorKeeper cursor(set);
        const MappedFields fields = ResolveFields();
        PendingDependencies pending;
        // Records are read in dataset order. Without a WBS column, that order numbers the tasks.
        for (set.first(); !set.eof(); set.next())
            ReadRecord(fields, pending);
        // Linking only after the loop lets a dependency reach a task read from a later record.
        LinkDependencies(pending);
    }
    DoTasksLoaded();
}

// Reads the record the cursor is on, without moving or restoring the cursor, and places it by WBS
// as a load does.
void TKyrVexGanttChartDatabaseAdapter::ReadCurrentRecord()
{
    if (!FItem->DataSet() || !ChartProject())
        return;
    const TKyrVexGanttChartUpdate update(*GanttChart());
    PendingDependencies pending;
    ReadRecord(ResolveFields(), pending);
    LinkDependencies(pending);
}

void TKyrVexGanttChartDatabaseAdapter::ReadTaskFromRecord(TKyrVexGanttTask* task)
{
    // Into the task itself: placing the record by its WBS would hand a record renumbered
    // elsewhere to another task.
    if (!task || !FItem->DataSet() || !ChartProject())
        return;
    const TKyrVexGanttChartUpdate update(*GanttChart());
    PendingDependencies pending;
    ReadRecord(ResolveFields(), pending, task);
    LinkDependencies(pending);
}

void TKyrVexGanttChartDatabaseAdapter::ReadRecord(const MappedFields& fields, PendingDependencies& pending,
                                                  TKyrVexGanttTask* task)
{
    TKyrVexGanttProject* project = ChartProject();
    // Without a key column, no record can be tied to a task, so nothing is read.
    if (!fields.Key || !project)
        return;
    if (!task) {
        // Without a WBS column, the next number is used. Example: with 3 tasks in the project, the
        // record gets WBS "4".
        QString wbs = fields.WBS ? fields.WBS->asString() : QString::number(project->Tasks().Count() + 1);
        // The handler can change the WBS before the task is looked up or created by it.
        DoSetWBSFromFields(wbs);
        task = project->GetOrCreateTaskByWBS(wbs);
        if (!task)
            return;
    }
    // The key is set before DoFieldsToTask, so the handler already sees it on the task.
    task->SetDBKey(fields.Key->asString());
    Params params = PresetParams();
    // The handler can clear any Params flag, and that column is then not read below.
    DoFieldsToTask(task, params);

    if (fields.TaskName && params.TaskName)
        task->SetName(fields.TaskName->asString());
    if (fields.Description && params.Description)
        task->SetDescription(fields.Description->asString());
    if (fields.PlannedStart && params.PlannedStart) {
        // The handler clears defaultSet when it has set the start itself. A NULL start reads as 0
        // and is set as 0.
        bool defaultSet = true;
        DoSetTaskPlannedStartFromField(task, fields.PlannedStart, defaultSet);
        if (defaultSet)
            task->SetPlannedStart(fields.PlannedStart->asDateTime());
    }
    if (fields.PlannedEnd && params.PlannedEnd) {
        bool defaultSet = true;
        DoSetTaskPlannedEndFromField(task, fields.PlannedEnd, defaultSet);
        // No end, or no start to measure it from, leaves the task as it is: an unscheduled
        // task must not become one that starts in 1900.
        const TDateTime end = fields.PlannedEnd->asDateTime();
        // The start is read above before this check, so the test uses the start just taken from
        // the record.
        if (defaultSet && end > 0 && task->PlannedStart() > 0)
            task->SetPlannedEnd(end);
    }
    if (fields.Progress && params.Progress)
        task->SetProgress(int(std::clamp<qint64>(fields.Progress->asInteger(), 0, 100)));
    if (fields.StateName && params.StateName)
        task->SetTaskStateName(fields.StateName->asString());
    // Duration is also read when no end column is mapped at all, so the task still gets a length.
    // WriteTaskToFields uses the same condition.
    if (fields.Duration && (params.Duration || !fields.PlannedEnd)) {
        bool defaultSet = true;
        DoSetTaskDurationFromField(task, fields.Duration, defaultSet);
        if (defaultSet)
            ApplyStoredDuration(fields.Duration->asString(), task->PlannedDuration());
    }
    if (fields.Dependencies && params.Dependencies) {
        bool defaultSet = true;
        DoSetTaskDependenciesFromField(task, fields.Dependencies, defaultSet);
        // Relinking what is linked already would recalculate and redraw for nothing.
        const QString text = fields.Dependencies->asString();
        // Equal text means the task already holds these dependencies, so they stay linked.
        // Otherwise they are cleared and the parsed entries wait for LinkDependencies.
        if (defaultSet && text != StoredDependencyText(*task)) {
            task->TaskDependencies().Clear();
            pending.Entries.push_back(
                {task, TKyrVexGanttDependencyText::Parse(text, TKyrVexGanttNumberText::StorageLocale())});
        }
    }
    DoTaskRead(task);
}

// Takes the entries collected by ReadRecord, after every task of the read exists.
void TKyrVexGanttChartDatabaseAdapter::LinkDependencies(PendingDependencies& pending)
{
    const TKyrVexGanttProject* project = ChartProject();
    if (!project)
        return;
    // Every text is kept, linked or not, so that the next write stores what was read.
    TKyrVexGanttDependencyLinker linker;
    for (const PendingDependencies::Entry& entry : pending.Entries) {
        for (const TKyrVexGanttDependencyEntry& dependency : entry.Entries) {
            // An entry without a WBS names no task and is not added.
            if (dependency.WBS.isEmpty())
                continue;
            // The entry is added to the task's list first. GetTaskByWBS may give null for a WBS no
            // task has, and the entry stays in the list either way.
            linker.Add(*TKyrVexGanttDependencyText::AddUnlinked(entry.Task->TaskDependencies(), dependency),
                       project->GetTaskByWBS(dependency.WBS));
        }
    }
    // Cleared so that the same entries cannot be linked twice.
    pending.Entries.clear();
    TKyrVexLoadWarnings warnings;
    linker.Apply(warnings);
    // Link warnings are logged, never raised, so one bad reference does not stop a load.
    for (const QString& line : warnings.Lines(warnings.Count()))
        qCWarning(lcDatabaseAdapter).noquote() << line;
}

// ---------------------------------------------------------------------------------------
// Writing

void TKyrVexGanttChartDatabaseAdapter::WriteTaskToFields(TKyrVexGanttTask* task)
{
    // Callers must have the dataset in edit or insert state: Field writes raise otherwise.
    if (!task || !FItem->DataSet())
        return;
    const MappedFields fields = ResolveFields();
    if (!fields.Key)
        return;
    Params params = PresetParams();
    DoTaskToFields(task, params);

    // The WBS column has no Params flag and is written whenever it is writable, subject only to
    // its handler.
    if (Writable(fields.WBS)) {
        QString text = task->WBS();
        bool defaultSet = true;
        DoSetFieldFromTaskWBS(task, fields.WBS, text, defaultSet);
        if (defaultSet)
            fields.WBS->setAsString(text);
    }
    if (Writable(fields.TaskName) && params.TaskName)
        fields.TaskName->setAsString(task->Name());
    if (Writable(fields.Description) && params.Description)
        fields.Description->setAsString(task->Description());
    if (Writable(fields.PlannedStart) && params.PlannedStart) {
        TDateTime start = task->PlannedStart();
        bool defaultSet = true;
        DoSetFieldFromTaskPlannedStart(task, fields.PlannedStart, start, defaultSet);
        if (defaultSet)
            fields.PlannedStart->setAsDateTime(start);
    }
    if (Writable(fields.PlannedEnd) && params.PlannedEnd) {
        // An unscheduled task has no end (NULL), not the length of its duration after 1899.
        TDateTime end = task->PlannedStart() > 0 ? task->PlannedEnd() : 0;
        bool defaultSet = true;
        DoSetFieldFromTaskPlannedEnd(task, fields.PlannedEnd, end, defaultSet);
        if (defaultSet)
            fields.PlannedEnd->setAsDateTime(end);
    }
    // The same condition as on reading, so a duration column is kept current when no end column is
    // mapped.
    if (Writable(fields.Duration) && (params.Duration || !fields.PlannedEnd)) {
        bool defaultSet = true;
        DoSetFieldFromTaskDuration(task, fields.Duration, defaultSet);
        if (defaultSet)
            fields.Duration->setAsString(TKyrVexGanttDurationText::ToStorageText(task->PlannedDuration()));
    }
    if (Writable(fields.Dependencies) && params.Dependencies) {
        bool defaultSet = true;
        DoSetFieldFromTaskDependencies(task, fields.Dependencies, defaultSet);
        if (defaultSet)
            fields.Dependencies->setAsString(StoredDependencyText(*task));
    }
    if (Writable(fields.StateName) && params.StateName)
        fields.StateName->setAsString(task->TaskStateName());
    // Progress is stored as an integer, and the range 0 to 100 is applied again when it is read
    // back.
    if (Writable(fields.Progress) && params.Progress)
        fields.Progress->setAsInteger(task->Progress());
}

void TKyrVexGanttChartDatabaseAdapter::WriteAndPost(TKyrVexGanttTask* task)
{
    DataSet& set = DataSetOf();
    ResolveFields(); // a field the table lacks is raised as it is
    // Failures of the writes and of the post are caught together, since both leave a pending
    // record.
    try {
        WriteTaskToFields(task);
        set.post();
    } catch (const DatabaseError& error) {
        qCWarning(lcDatabaseAdapter) << "Writing task" << task->WBS() << "failed:" << error.message();
        // The state is read before cancel changes it, because the recovery below differs for
        // inserts.
        const bool inserting = set.state() == DataSet::State::Insert;
        if (Editing(set)) // a lost connection may have closed the dataset
            set.cancel();
        // The failed insert never reached the table, so the key is cleared. A later UpdateRecordOf
        // then appends the record again.
        if (inserting)
            task->SetDBKey(QString());
        else
            ResyncLater(task->DBKey());
        for (const QString& key : error.recordKeys())
            ResyncLater(key);
        // The record keys are passed on so that UpdateRecordInGroup can tell whether its own
        // record was refused.
        throw DatabaseError(CouldNotPost, error.recordKeys());
    }
}

void TKyrVexGanttChartDatabaseAdapter::InsertTask(TKyrVexGanttTask* task)
{
    // Ignored while the item source is updating, as it is during the adapter's own reads.
    if (!task || !FItem->IsConfigured() || FItem->IsUpdating())
        return;
    AppendRecord(task);
}

void TKyrVexGanttChartDatabaseAdapter::AppendRecord(TKyrVexGanttTask* task)
{
    {
        DataSet& set = DataSetOf();
        const TKyrVexGanttChartDatabaseAdapterItemUpdate update(*FItem);
        const ControlsDisabled controls(set);
        // Block-scoped guards: the cursor is restored and the controls are enabled before
        // DoTaskInserted runs.
        const CursorKeeper cursor(set);
        Field* key = ResolveFields().Key;
        try {
            // The dataset's message is only logged. The caller gets CouldNotAppend with no record
            // keys.
            set.append();
        } catch (const DatabaseError& error) {
            qCWarning(lcDatabaseAdapter) << "Appending a record failed:" << error.message();
            throw DatabaseError(CouldNotAppend);
        }
        // When the database assigns keys, nothing is written to the key column. Otherwise the
        // handler or a new UUID provides the key, and a read-only key column is left alone.
        if (!FItem->AutoIncrementDBKey) {
            QString dbKey = task->DBKey();
            DoTaskCreateDBKey(task, dbKey);
            if (!key->isReadOnly())
                key->setAsString(dbKey);
        }
        // The task carries the record's key while the fields are written and posted. If the post
        // fails for this insert, WriteAndPost clears it and this method stops there.
        task->SetDBKey(key->asString());
        WriteAndPost(task);
        task->SetDBKey(key->asString()); // the key the database gave the record
    }
    // When this runs inside another item update, the inserted notification is skipped.
    if (!FItem->IsUpdating())
        DoTaskInserted(task);
}

void TKyrVexGanttChartDatabaseAdapter::UpdateTask(TKyrVexGanttTask* task)
{
    if (!task || !FItem->IsConfigured() || !Active() || FItem->IsUpdating())
        return;
    // Inside a write group, errors are collected and reported once when the group ends instead of
    // being raised for each task.
    if (FTaskWrites > 0)
        UpdateRecordInGroup(task);
    else
        UpdateRecordOf(task);
}

void TKyrVexGanttChartDatabaseAdapter::BeginTaskWrites()
{
    // Nested calls only count. The outermost call opens the batch.
    if (FTaskWrites++ > 0)
        return;
    // The transaction opens at the first write and takes every write until the group ends.
    FGroupDataSet = FItem->DataSet();
    if (FGroupDataSet)
        FGroupDataSet->beginBatch();
}

void TKyrVexGanttChartDatabaseAdapter::EndTaskWrites()
{
    // An End with no matching Begin is ignored.
    if (FTaskWrites == 0 || --FTaskWrites > 0)
        return;
    // The first error collected during the group is taken and cleared. An error from the commit
    // replaces it.
    QString error = std::exchange(FGroupError, {});
    // The end comes from the chart's scope guard: an error is told, never raised.
    try {
        if (const QPointer<DataSet> set = std::exchange(FGroupDataSet, nullptr))
            CommitGroup(*set);
    } catch (const DatabaseError& commitError) {
        error = commitError.message();
    } catch (const std::exception& commitError) {
        error = QString::fromLocal8Bit(commitError.what());
    }
    if (!error.isEmpty())
        ErrorReport::report(error);
}

void TKyrVexGanttChartDatabaseAdapter::UpdateRecordInGroup(TKyrVexGanttTask* task)
{
    // Edits queued before this one may be refused when it is posted, which leaves it unposted:
    // posting again proceeds (the re-read its failure asked for then finds it written).
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            UpdateRecordOf(task);
            return;
        } catch (const DatabaseError& error) {
            // Only the first message of the group is kept.
            if (FGroupError.isEmpty())
                FGroupError = error.message();
            if (error.recordKeys().isEmpty() || error.recordKeys().contains(task->DBKey()))
                return;
        }
    }
}

// Ends the group's batch. Failures are turned into re-reads or a reload before being raised to
// EndTaskWrites.
void TKyrVexGanttChartDatabaseAdapter::CommitGroup(DataSet& set)
{
    try {
        set.endBatch();
    } catch (const DatabaseError& error) {
        qCWarning(lcDatabaseAdapter) << "Writing the changed tasks failed:" << error.message();
        // Each record the commit names is re-read on its own.
        for (const QString& key : error.recordKeys())
            ResyncLater(key);
        // A failed commit took every write of the group with it: show what the table holds.
        if (error.recordKeys().isEmpty()) {
            RememberSelection();
            LoadLater();
        }
        // Raised with the keys, which EndTaskWrites turns into a single report.
        throw DatabaseError(CouldNotPost, error.recordKeys());
    }
}

void TKyrVexGanttChartDatabaseAdapter::EditRecord(TKyrVexGanttTask* task)
{
    DataSet& set = DataSetOf();
    bool found = false;
    try {
        // LocateTask moves the cursor to the task's record. Edit runs only when the record was
        // found.
        found = FItem->LocateTask(task);
        if (found)
            set.edit();
    } catch (const DatabaseError& error) {
        qCWarning(lcDatabaseAdapter) << "Editing the record of task" << task->WBS() << "failed:" << error.message();
        throw DatabaseError(CouldNotEdit);
    }
    // A handler may say the task has no record; the built-in search not finding a key means
    // the record went elsewhere, which must not pass silently.
    if (!found && !OnTaskLocate) {
        // The record is re-read by key, which can lead Resync to a full reload.
        ResyncLater(task->DBKey());
        throw DatabaseError(CouldNotEdit);
    }
}

void TKyrVexGanttChartDatabaseAdapter::UpdateRecordOf(TKyrVexGanttTask* task)
{
    // A task with no key has no record yet, so an update becomes an append.
    if (task->DBKey().isEmpty()) {
        // Added where nothing announced it: it gets its record now rather than never.
        AppendRecord(task);
        return;
    }
    {
        DataSet& set = DataSetOf();
        const TKyrVexGanttChartDatabaseAdapterItemUpdate update(*FItem);
        const ControlsDisabled controls(set);
        const CursorKeeper cursor(set);
        // Only Browse leads to a locate and edit. In Edit or Insert, no locate happens and the
        // write goes into the record already pending.
        if (set.state() == DataSet::State::Browse)
            EditRecord(task);
        // False when EditRecord found no record, so the task is not written and no post happens.
        if (Editing(set))
            WriteAndPost(task);
    }
    // Skipped when called inside another item update, as after an append.
    if (!FItem->IsUpdating())
        DoTaskUpdated(task);
}

void TKyrVexGanttChartDatabaseAdapter::SaveTasks()
{
    TKyrVexGanttProject* project = ChartProject();
    if (!Active() || !project || !FItem->IsConfigured() || FItem->IsUpdating())
        return;
    DataSet& set = DataSetOf();
    const ControlsDisabled controls(set);
    // Every task is written in one batch. When an update raises, the Batch destructor ends the
    // batch quietly and the writes made so far are kept.
    Batch batch(set);
    // Written in display order, with each task placed by locating its record.
    for (TKyrVexGanttTask* task : project->TasksInDisplayOrder())
        UpdateRecordOf(task);
    try {
        // A commit failure names the refused records, which are re-read before the error is
        // raised.
        batch.Commit();
    } catch (const DatabaseError& error) {
        qCWarning(lcDatabaseAdapter) << "Saving the tasks failed:" << error.message();
        for (const QString& key : error.recordKeys())
            ResyncLater(key);
        throw DatabaseError(CouldNotPost, error.recordKeys());
    }
}

bool TKyrVexGanttChartDatabaseAdapter::DeleteTask(TKyrVexGanttTask* task)
{
    if (!FItem->IsConfigured() || !task || FItem->IsUpdating())
        return false;
    TKyrVexGanttTask* root = DeletionRoot(task);
    // A new root begins a new sub-tree deletion and forgets the tasks deleted for the previous
    // one.
    if (root != FDeletionRoot) {
        FDeletionRoot = root;
        FDeletedTasks.clear();
    }
    auto deleted = [this](const TKyrVexGanttTask* t) { return std::ranges::find(FDeletedTasks, t) != FDeletedTasks.end(); };
    // Example: A with children B and C, announced B, C, then A. The call for B deletes the records
    // of A, B and C and returns true. The call for C finds C already deleted and returns true. The
    // call for A returns true and resets the state.
    if (!deleted(task)) {
        // The whole sub-tree goes at its first announcement (the deepest task comes first),
        // so that its records leave the table together or not at all.
        DataSet& set = DataSetOf();
        const TKyrVexGanttChartDatabaseAdapterItemUpdate update(*FItem);
        const ControlsDisabled controls(set);
        Batch batch(set);
        std::vector<TKyrVexGanttTask*> subTree{root};
        KyrVexForEachTask(root->SubTasks(), [&subTree](TKyrVexGanttTask* t) { subTree.push_back(t); });
        try {
            for (TKyrVexGanttTask* t : subTree) {
                // A task whose record is not found is not recorded as deleted, so its announcement
                // returns false.
                if (!deleted(t) && FItem->LocateTask(t)) {
                    set.deleteRecord();
                    FDeletedTasks.push_back(t);
                }
            }
            batch.Commit();
        } catch (const DatabaseError& error) {
            qCWarning(lcDatabaseAdapter) << "Deleting the records of task" << root->WBS() << "failed:" << error.message();
            // Forgets the sub-tree and reloads, so the project shows which records remain in the
            // table.
            FDeletedTasks.clear();
            LoadLater();
            throw DatabaseError(CouldNotDelete);
        }
    }
    const bool result = deleted(task);
    // The root is announced last, which ends this sub-tree's deletion.
    if (task == root) {
        FDeletionRoot = nullptr;
        FDeletedTasks.clear();
    }
    return result;
}

void TKyrVexGanttChartDatabaseAdapter::SelectTask(TKyrVexGanttTask* task)
{
    if (!Active() || !task || !FItem->IsConfigured() || FItem->IsUpdating())
        return;
    // The cursor move is made while the item source is updating, so DataSetRecordChanged ignores
    // it.
    const TKyrVexGanttChartDatabaseAdapterItemUpdate update(*FItem);
    FItem->LocateTask(task);
}

void TKyrVexGanttChartDatabaseAdapter::ReadTask(TKyrVexGanttTask* task)
{
    if (!Active() || !GanttChart() || !task || !FItem->IsConfigured())
        return;
    bool found = false;
    {
        DataSet& set = DataSetOf();
        const TKyrVexGanttChartDatabaseAdapterItemUpdate update(*FItem);
        const ControlsDisabled controls(set);
        const CursorKeeper cursor(set);
        // Read only in Browse, where the cursor can move. The cursor is restored afterwards.
        found = set.state() == DataSet::State::Browse && FItem->LocateTask(task);
        if (found)
            ReadTaskFromRecord(task);
    }
    if (found && !FItem->IsUpdating())
        DoTaskRead(task);
}

QString TKyrVexGanttChartDatabaseAdapter::CreateDBKey()
{
    // A new braced, upper-case UUID text of 38 characters.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// ---------------------------------------------------------------------------------------
// The dataset's notifications and changes made elsewhere

void TKyrVexGanttChartDatabaseAdapter::DataSetActiveChanged()
{
    // Without a project, there is nothing to load into.
    if (!ChartProject())
        return;
    // The dataset reopens during one of our own operations (a failed commit reloads it):
    // clearing now would leave the project empty, since a load cannot run inside it.
    if (FItem->IsUpdating()) {
        RememberSelection();
        LoadLater();
        return;
    }
    // Reloads or clears the project to match the dataset's new state.
    LoadTasks();
}

void TKyrVexGanttChartDatabaseAdapter::DataSetRecordChanged(Field* field)
{
    if (!Active() || !FItem->IsConfigured() || FItem->IsUpdating() || !ChartProject())
        return;
    const DataSet& set = DataSetOf();
    // A record being edited or inserted is not read.
    if (set.state() != DataSet::State::Browse)
        return;
    const MappedFields fields = ResolveFields();
    // Finds the task by the key of the record under the cursor.
    TKyrVexGanttTask* task = ChartProject()->GetTaskByDBKey(fields.Key->asString());
    // A record that no longer names its task's place is read by a reload, never into
    // whichever task now holds that place.
    if (!task || (fields.WBS && fields.WBS->asString() != task->WBS())) {
        RememberSelection();
        LoadLater();
        return;
    }
    // A change made elsewhere (no field) leaves the user's selection alone unless asked.
    ReReadInPlace(task, field ? true : SelectOnExternalChange);
}

void TKyrVexGanttChartDatabaseAdapter::ReReadInPlace(TKyrVexGanttTask* task, bool select)
{
    const TKyrVexGanttChartDatabaseAdapterItemUpdate update(*FItem);
    // Outside the chart's bracket, so that only this task's row is refreshed; the chart's
    // calls back into the adapter are ignored while the item source is updating.
    PendingDependencies pending;
    // Reads the record under the cursor into the given task, without placing it by WBS.
    ReadRecord(ResolveFields(), pending, task);
    LinkDependencies(pending);
    if (select && GanttChart())
        GanttChart()->SelectTask(task);
}

void TKyrVexGanttChartDatabaseAdapter::ResyncLater(const QString& key)
{
    // An empty key, such as that of a failed insert, names no record and is ignored.
    if (key.isEmpty())
        return;
    // The key is copied into the timer so that it outlives the caller's string.
    QTimer::singleShot(0, this, [this, key] {
        // Held until EndTaskEditing, which schedules it again.
        if (FTaskEditing > 0) {
            FResyncsDeferred.insert(key);
            return;
        }
        // Errors are only logged, since the caller is gone.
        CloseQuietly("Reading a record again", [this, &key] { Resync(key); });
    });
}

void TKyrVexGanttChartDatabaseAdapter::Resync(const QString& key)
{
    TKyrVexGanttProject* project = ChartProject();
    if (!Active() || !project || !FItem->IsConfigured() || FItem->IsUpdating())
        return;
    DataSet& set = DataSetOf();
    // A pending edit or insert would be lost by moving the cursor, so nothing is read.
    if (set.state() != DataSet::State::Browse)
        return;
    TKyrVexGanttTask* task = project->GetTaskByDBKey(key);
    const MappedFields fields = ResolveFields();
    bool inPlace = false;
    {
        const ControlsDisabled controls(set);
        const CursorKeeper cursor(set);
        // A task that is unknown, cannot be located, or whose record shows another WBS cannot be
        // read in place.
        inPlace = task && FItem->LocateTask(task) && (!fields.WBS || fields.WBS->asString() == task->WBS());
        if (inPlace)
            ReReadInPlace(task, false);
    }
    // The full reload runs after the cursor and controls guards have ended.
    if (!inPlace)
        LoadTasks();
}

// ---------------------------------------------------------------------------------------
// Raisers

void TKyrVexGanttChartDatabaseAdapter::DoTaskToFields(TKyrVexGanttTask* task, Params& defaultSet)
{
    // Each raiser calls its handler only when one is set. Without a handler, the defaults stay in
    // force.
    if (OnTaskToFields)
        OnTaskToFields(this, task, DataSetOf().fields(), defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoFieldsToTask(TKyrVexGanttTask* task, Params& defaultSet)
{
    // The handler gets all fields of the dataset and the task, and can clear flags in Params to
    // take columns over.
    if (OnFieldsToTask)
        OnFieldsToTask(this, DataSetOf().fields(), task, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetTaskDurationFromField(TKyrVexGanttTask* task, Field* field, bool& defaultSet)
{
    // The handler is given the task's own duration object to set directly.
    if (OnSetTaskDurationFromField)
        OnSetTaskDurationFromField(this, task, task->PlannedDuration(), field, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetTaskDependenciesFromField(TKyrVexGanttTask* task, Field* field,
                                                                      bool& defaultSet)
{
    // The handler is given the task's own dependency list to fill.
    if (OnSetTaskDependenciesFromField)
        OnSetTaskDependenciesFromField(this, task, task->TaskDependencies(), field, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetTaskPlannedStartFromField(TKyrVexGanttTask* task, Field* field,
                                                                      bool& defaultSet)
{
    // Clearing defaultSet keeps ReadRecord from setting the start itself.
    if (OnSetTaskPlannedStartFromField)
        OnSetTaskPlannedStartFromField(this, task, field, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetTaskPlannedEndFromField(TKyrVexGanttTask* task, Field* field,
                                                                    bool& defaultSet)
{
    // Clearing defaultSet also skips ReadRecord's checks on the end and the start.
    if (OnSetTaskPlannedEndFromField)
        OnSetTaskPlannedEndFromField(this, task, field, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetWBSFromFields(QString& text)
{
    // The handler can rewrite the WBS text before a task is found or created by it.
    if (OnSetWBSFromFields)
        OnSetWBSFromFields(this, DataSetOf().fields(), text);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetFieldFromTaskDependencies(TKyrVexGanttTask* task, Field* field,
                                                                      bool& defaultSet)
{
    // Clearing defaultSet keeps the stored dependency text from being written.
    if (OnSetFieldFromTaskDependencies)
        OnSetFieldFromTaskDependencies(this, task, task->TaskDependencies(), field, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetFieldFromTaskDuration(TKyrVexGanttTask* task, Field* field, bool& defaultSet)
{
    // Clearing defaultSet keeps the storage text of the duration from being written.
    if (OnSetFieldFromTaskDuration)
        OnSetFieldFromTaskDuration(this, task, task->PlannedDuration(), field, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetFieldFromTaskPlannedStart(TKyrVexGanttTask* task, Field* field,
                                                                      TDateTime& dateTime, bool& defaultSet)
{
    // The handler may change the date that is written, or clear defaultSet to write it itself.
    if (OnSetFieldFromTaskPlannedStart)
        OnSetFieldFromTaskPlannedStart(this, task, field, dateTime, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetFieldFromTaskPlannedEnd(TKyrVexGanttTask* task, Field* field,
                                                                    TDateTime& dateTime, bool& defaultSet)
{
    // The end passed in is already 0 for an unscheduled task.
    if (OnSetFieldFromTaskPlannedEnd)
        OnSetFieldFromTaskPlannedEnd(this, task, field, dateTime, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoSetFieldFromTaskWBS(TKyrVexGanttTask* task, Field* field, QString& text,
                                                             bool& defaultSet)
{
    // The handler may change the WBS text, or write the field itself.
    if (OnSetFieldFromTaskWBS)
        OnSetFieldFromTaskWBS(this, task, field, text, defaultSet);
}

void TKyrVexGanttChartDatabaseAdapter::DoTaskCreateDBKey(TKyrVexGanttTask* task, QString& dbKey)
{
    // With a handler, dbKey starts as the task's current key and the handler decides. Without one,
    // a new UUID always replaces it.
    if (OnTaskCreateDBKey)
        OnTaskCreateDBKey(this, task, dbKey);
    else
        dbKey = CreateDBKey();
}

void TKyrVexGanttChartDatabaseAdapter::DoTaskInserted(TKyrVexGanttTask* task)
{
    // Runs after the insert's guards have ended.
    if (OnTaskInserted)
        OnTaskInserted(this, task);
}

void TKyrVexGanttChartDatabaseAdapter::DoTaskUpdated(TKyrVexGanttTask* task)
{
    // Runs after the update's guards have ended.
    if (OnTaskUpdated)
        OnTaskUpdated(this, task);
}

void TKyrVexGanttChartDatabaseAdapter::DoTaskRead(TKyrVexGanttTask* task)
{
    // Called at the end of each record read.
    if (OnTaskRead)
        OnTaskRead(this, task);
}

void TKyrVexGanttChartDatabaseAdapter::DoTasksLoaded()
{
    // Called once per full load, after every guard of GetTasks has ended.
    if (OnTasksLoaded)
        OnTasksLoaded(this);
}
