/*
 * Describes the Gantt project to the general persistence layer as class tables and wraps its save
 * and load in project-level functions. Each table is a function-local static built once, on its
 * first call, by a builder lambda; tables that contain others take them by reference from those
 * functions. KyrVexProjectClass builds the root table and registers it, the collection item tables
 * and the non-class type names in the class registry. Saves wrap the project and its frame in a
 * TKyrVexProjectDocument and hand it to the caller's TKyrVexPersistence or a default one. Loads
 * take the whole text in memory and, only after a successful load, link the dependencies.
 */
#include "persistence/projectjson.h"

#include "model/ganttdependencylinker.h"
#include "model/ganttproject.h"
#include "model/textfile.h"
#include "persistence/graphicsvalues.h"
#include "persistence/persistence.h"
#include "persistence/classinfo.h"

#include <QIODevice>

namespace {

using K = TKyrVexPropertyKind;
using L = QLatin1StringView;
using TKind = TKyrVexClassKind;

// The object the project table describes: the project with its framework frame.
struct TKyrVexProjectDocument {
    // Borrowed, not owned: the document lives only for one save or load call and must not outlive
    // the project.
    TKyrVexGanttProject& Project;
    // Held by value; on save it supplies Left, Top and the written type name, while loads pass a
    // default-constructed frame.
    TKyrVexProjectJsonFrame Frame;
};

// A fill, stroke or font member kept as a plain value by the owner: read into a copy,
// stored back through the owner's setter (which reports only a real change).
template <class Value, class T>
void AddValueObject(TKyrVexClassBuilder<T>& ABuilder, const char* AName, const TKyrVexClassInfo& AClass,
                    const Value& (T::*AGet)() const, void (T::*ASet)(const Value&))
{
    // The getter lambda's deduced return type drops the reference, so it hands back a copy of the
    // member, not the owner's stored value.
    ABuilder.template ProxyObject<Value>(
        AName, AClass, [AGet](const T& AOwner) { return (AOwner.*AGet)(); },
        [ASet](T& AOwner, const Value& AValue) { (AOwner.*ASet)(AValue); });
}

// A getter and setter pair for a pointer-sized Tag, widened to qint64 for writing and narrowed
// back to qintptr on reading; the lambdas hold no state, so taking first and second from two
// separate calls is equivalent.
template <class T>
auto Int64Tag()
{
    return std::pair{[](const T& o) { return qint64(o.Tag()); }, [](T& o, qint64 v) { o.SetTag(qintptr(v)); }};
}

// The duration object owned by a dependency (Delay) and by a task (PlannedDuration); it is not
// registered, so it is reached only through those owners.
const TKyrVexClassInfo& DurationClass()
{
    using T = TKyrVexGanttDuration;
    // The static is built on the first call and then shared; every later call returns the same
    // table.
    static const TKyrVexClassInfo cls(L("TKyrVexGanttDuration"), TKind::Persistent, nullptr, [](TKyrVexClassInfo& c) {
        TKyrVexClassBuilder<T>(c)
            .Named("DurationType", K::Enumeration, {L("gdtSeconds"), L("gdtMinutes"), L("gdtHours"), L("gdtWorkDays")},
                   [](const T& d) { return qint64(d.DurationType()); },
                   [](T& d, qint64 v) { d.SetDurationType(TKyrVexGanttDurationType(v)); })
            .Scalar<qint64>("Tag", K::Int64, Int64Tag<T>().first, Int64Tag<T>().second)
            .Scalar<double>("Value", K::Float, [](const T& d) { return d.Value(); }, [](T& d, double v) { d.SetValue(v); });
    });
    // The reference stays valid for the rest of the program, which the tables holding it rely on.
    return cls;
}

// The drawing settings a task owns; its fills, strokes and font are plain values, so they go
// through AddValueObject rather than Object.
const TKyrVexClassInfo& AppearanceClass()
{
    using T = TKyrVexGanttTaskAppearance;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTaskAppearance"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        TKyrVexClassBuilder<T> b(c);
        // The setter masks the read value with gcAllCorners, so any bits beyond the four corners
        // are dropped before the corners are set.
        b.Named("Corners", K::Set, {L("gcTopLeft"), L("gcTopRight"), L("gcBottomLeft"), L("gcBottomRight")},
                [](const T& a) { return qint64(a.Corners().toInt()); },
                [](T& a, qint64 v) { a.SetCorners(TKyrVexGraphicsCorners::fromInt(int(v & gcAllCorners.toInt()))); });
        // Properties are added in alphabetical order, and the writer emits them in table order, so
        // inserting a new one elsewhere changes where it appears in the file.
        AddValueObject(b, "Fill", KyrVexFillClass(), &T::Fill, &T::SetFill);
        AddValueObject(b, "Font", KyrVexFontClass(), &T::Font, &T::SetFont);
        AddValueObject(b, "ProgressFill", KyrVexFillClass(), &T::ProgressFill, &T::SetProgressFill);
        AddValueObject(b, "ProgressStroke", KyrVexStrokeClass(), &T::ProgressStroke, &T::SetProgressStroke);
        // Read as qint64 and narrowed to int for SetRounding.
        b.Scalar<qint64>("Rounding", K::Integer, [](const T& a) { return qint64(a.Rounding()); },
                         [](T& a, qint64 v) { a.SetRounding(int(v)); });
        AddValueObject(b, "Stroke", KyrVexStrokeClass(), &T::Stroke, &T::SetStroke);
    });
    return cls;
}

// A collection item of a task's TaskDependencies.
const TKyrVexClassInfo& DependencyClass()
{
    using T = TKyrVexGanttTaskDependency;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTaskDependency"), TKind::CollectionItem, nullptr,
                                      [](TKyrVexClassInfo& c) {
        // DependsOnWBS is written from the resolved WBS text but read through SetDependsOnText, so
        // a loaded dependency holds only the text until the dependency linker runs after the load.
        TKyrVexClassBuilder<T>(c)
            .Object<TKyrVexGanttDuration>("Delay", DurationClass(), [](auto& d) -> auto& { return d.Delay(); })
            .Named("DependencyType", K::Enumeration,
                   {L("gtdFinishToStart"), L("gtdFinishToFinish"), L("gtdStartToFinish"), L("gtdStartToStart")},
                   [](const T& d) { return qint64(d.DependencyType()); },
                   [](T& d, qint64 v) { d.SetDependencyType(TKyrVexGanttTaskDependencyType(v)); })
            .Scalar<QString>("DependsOnWBS", K::String, [](const T& d) { return d.DependsOnWBS(); },
                             [](T& d, const QString& v) { d.SetDependsOnText(v); })
            .Scalar<qint64>("Tag", K::Int64, Int64Tag<T>().first, Int64Tag<T>().second);
    });
    return cls;
}

// The task table is also the item table of its own SubTasks collection.
const TKyrVexClassInfo& TaskClass()
{
    using T = TKyrVexGanttTask;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTask"), TKind::CollectionItem, nullptr, [](TKyrVexClassInfo& c) {
        // SubTasks is given c, the table still being built, so subtasks nest to any depth using
        // this same table; WBS is ReadOnly, written out but never read back.
        TKyrVexClassBuilder<T>(c)
            .Scalar<double>("Cost", K::Float, [](const T& t) { return t.Cost(); }, [](T& t, double v) { t.SetCost(v); })
            .Scalar<QString>("Description", K::String, [](const T& t) { return t.Description(); },
                             [](T& t, const QString& v) { t.SetDescription(v); })
            .Scalar<bool>("IsEventMarker", K::Boolean, [](const T& t) { return t.IsEventMarker(); },
                          [](T& t, bool v) { t.SetIsEventMarker(v); })
            .Scalar<bool>("Locked", K::Boolean, [](const T& t) { return t.Locked(); },
                          [](T& t, bool v) { t.SetLocked(v); })
            .Scalar<QString>("Name", K::String, [](const T& t) { return t.Name(); },
                             [](T& t, const QString& v) { t.SetName(v); })
            .Object<TKyrVexGanttDuration>("PlannedDuration", DurationClass(),
                                          [](auto& t) -> auto& { return t.PlannedDuration(); })
            .Scalar<double>("PlannedStart", K::Float, [](const T& t) { return t.PlannedStart(); },
                            [](T& t, double v) { t.SetPlannedStart(v); })
            .Scalar<qint64>("Progress", K::Integer, [](const T& t) { return qint64(t.Progress()); },
                            [](T& t, qint64 v) { t.SetProgress(int(v)); })
            // Read back so that a locked task keeps its dates; any other task recomputes them.
            .Scalar<double>("ScheduledEnd", K::Float, [](const T& t) { return t.ScheduledEnd(); },
                            [](T& t, double v) { t.RestoreScheduledEnd(v); })
            .Scalar<double>("ScheduledStart", K::Float, [](const T& t) { return t.ScheduledStart(); },
                            [](T& t, double v) { t.RestoreScheduledStart(v); })
            .Collection<T>("SubTasks", c, [](auto& t) -> auto& { return t.SubTasks(); },
                           [](TKyrVexGanttTasks& l) { return l.Add(); })
            .Scalar<qint64>("Tag", K::Int64, Int64Tag<T>().first, Int64Tag<T>().second)
            .Object<TKyrVexGanttTaskAppearance>("TaskAppearance", AppearanceClass(),
                                                [](auto& t) -> auto& { return t.TaskAppearance(); })
            .Collection<TKyrVexGanttTaskDependency>("TaskDependencies", DependencyClass(),
                                                    [](auto& t) -> auto& { return t.TaskDependencies(); },
                                                    [](TKyrVexGanttTaskDependencies& l) { return l.Add(); })
            .Scalar<QString>("TaskId", K::String, [](const T& t) { return t.TaskId(); },
                             [](T& t, const QString& v) { t.SetTaskId(v); })
            .Scalar<QString>("TaskStateName", K::String, [](const T& t) { return t.TaskStateName(); },
                             [](T& t, const QString& v) { t.SetTaskStateName(v); })
            .ReadOnly<QString>("WBS", K::String, [](const T& t) { return t.WBS(); });
    });
    return cls;
}

// A collection item of the project's States; its members follow the same alphabetical order as the
// other tables.
const TKyrVexClassInfo& StateClass()
{
    using T = TKyrVexGanttTaskState;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTaskState"), TKind::CollectionItem, nullptr,
                                      [](TKyrVexClassInfo& c) {
        TKyrVexClassBuilder<T> b(c);
        AddValueObject(b, "Fill", KyrVexFillClass(), &T::Fill, &T::SetFill);
        AddValueObject(b, "Font", KyrVexFontClass(), &T::Font, &T::SetFont);
        // Name and PriorityLevel sit between Font and ProgressFill to keep the alphabetical order
        // of the written properties.
        b.Scalar<QString>("Name", K::String, [](const T& s) { return s.Name(); },
                          [](T& s, const QString& v) { s.SetName(v); })
            .Scalar<qint64>("PriorityLevel", K::Integer, [](const T& s) { return qint64(s.PriorityLevel()); },
                            [](T& s, qint64 v) { s.SetPriorityLevel(int(v)); });
        AddValueObject(b, "ProgressFill", KyrVexFillClass(), &T::ProgressFill, &T::SetProgressFill);
        AddValueObject(b, "ProgressStroke", KyrVexStrokeClass(), &T::ProgressStroke, &T::SetProgressStroke);
        AddValueObject(b, "Stroke", KyrVexStrokeClass(), &T::Stroke, &T::SetStroke);
        // Unlike the Int64 tags elsewhere, this Tag is an Integer and is narrowed to int when
        // read.
        b.Scalar<qint64>("Tag", K::Integer, [](const T& s) { return qint64(s.Tag()); },
                         [](T& s, qint64 v) { s.SetTag(int(v)); });
    });
    return cls;
}

// A collection item of the work time's WorkingHours.
const TKyrVexClassInfo& TimeSpanClass()
{
    using T = TKyrVexGanttTimeSpan;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTimeSpan"), TKind::CollectionItem, nullptr,
                                      [](TKyrVexClassInfo& c) {
        TKyrVexClassBuilder<T>(c)
            .Scalar<double>("EndTime", K::Float, [](const T& s) { return s.EndTime(); },
                            [](T& s, double v) { s.SetEndTime(v); })
            .Scalar<double>("StartTime", K::Float, [](const T& s) { return s.StartTime(); },
                            [](T& s, double v) { s.SetStartTime(v); })
            .Scalar<qint64>("Tag", K::Int64, Int64Tag<T>().first, Int64Tag<T>().second);
    });
    return cls;
}

// A collection item of the work time's Holidays.
const TKyrVexClassInfo& HolidayClass()
{
    using T = TKyrVexGanttHoliday;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttHoliday"), TKind::CollectionItem, nullptr,
                                      [](TKyrVexClassInfo& c) {
        TKyrVexClassBuilder<T>(c)
            .Scalar<double>("EndDate", K::Float, [](const T& h) { return h.EndDate(); },
                            [](T& h, double v) { h.SetEndDate(v); })
            .Scalar<QString>("Name", K::String, [](const T& h) { return h.Name(); },
                             [](T& h, const QString& v) { h.SetName(v); })
            .Scalar<double>("StartDate", K::Float, [](const T& h) { return h.StartDate(); },
                            [](T& h, double v) { h.SetStartDate(v); })
            .Scalar<qint64>("Tag", K::Int64, Int64Tag<T>().first, Int64Tag<T>().second)
            .Scalar<bool>("UseTime", K::Boolean, [](const T& h) { return h.UseTime(); },
                          [](T& h, bool v) { h.SetUseTime(v); });
    });
    return cls;
}

// The project's calendar, owned by the project and reached only through its WorkTime property.
const TKyrVexClassInfo& WorkTimeClass()
{
    using T = TKyrVexGanttWorkTime;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttWorkTime"), TKind::Persistent, nullptr, [](TKyrVexClassInfo& c) {
        // The setter keeps only the low eight bits of WorkingDays: a read value of 0x17F becomes
        // 0x7F before FromBits.
        TKyrVexClassBuilder<T>(c)
            .Collection<TKyrVexGanttHoliday>("Holidays", HolidayClass(), [](auto& w) -> auto& { return w.Holidays(); },
                                             [](TKyrVexGanttHolidays& l) { return l.Add(); })
            .Named("WorkingDays", K::Set,
                   {L("gdSunday"), L("gdMonday"), L("gdTuesday"), L("gdWednesday"), L("gdThursday"), L("gdFriday"),
                    L("gdSaturday")},
                   [](const T& w) { return qint64(w.WorkingDays().Bits()); },
                   [](T& w, qint64 v) { w.SetWorkingDays(TKyrVexGanttDays::FromBits(quint8(v))); })
            .Collection<TKyrVexGanttTimeSpan>("WorkingHours", TimeSpanClass(),
                                              [](auto& w) -> auto& { return w.WorkingHours(); },
                                              [](TKyrVexGanttTimeSpans& l) { return l.Add(); });
    });
    return cls;
}

// The root table describes the document, not the project itself, yet writes the type name
// TKyrVexGanttProject unless the frame's TypeName overrides it.
const TKyrVexClassInfo& BuildProjectClass()
{
    using T = TKyrVexProjectDocument;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttProject"), TKind::Component, nullptr, [](TKyrVexClassInfo& c) {
        // The ReadOnly framework properties write fixed values (AlignWithMargins false, Cursor 0,
        // HelpType 1), and Left and Top come from the frame; none of them is read back. The three
        // events are entered by name only, with no accessors.
        TKyrVexClassBuilder<T>(c)
            .ReadOnly<bool>("AlignWithMargins", K::Boolean, [](const T&) { return false; })
            .ReadOnly<qint64>("Cursor", K::Integer, [](const T&) { return qint64(0); })
            .ReadOnly<QString>("CustomHint", K::Reference, [](const T&) { return QString(); })
            .Scalar<qint64>("DefaultPriorityLevel", K::Integer,
                            [](const T& d) { return qint64(d.Project.DefaultPriorityLevel()); },
                            [](T& d, qint64 v) { d.Project.SetDefaultPriorityLevel(int(v)); })
            .Scalar<QString>("Description", K::String, [](const T& d) { return d.Project.Description(); },
                             [](T& d, const QString& v) { d.Project.SetDescription(v); })
            .ReadOnly<qint64>("HelpContext", K::Integer, [](const T&) { return qint64(0); })
            .ReadOnly<QString>("HelpKeyword", K::String, [](const T&) { return QString(); })
            .ReadOnly<qint64>("HelpType", K::Enumeration, [](const T&) { return qint64(1); })
            .ReadOnly<qint64>("Left", K::Integer, [](const T& d) { return qint64(d.Frame.Left); })
            .Event("OnCanLoadProperty")
            .Event("OnCanSaveProperty")
            .Event("OnChanged")
            .ReadOnly<bool>("ParentCustomHint", K::Boolean, [](const T&) { return true; })
            .Scalar<QString>("ProjectName", K::String, [](const T& d) { return d.Project.ProjectName(); },
                             [](T& d, const QString& v) { d.Project.SetProjectName(v); })
            .Collection<TKyrVexGanttTaskState>("States", StateClass(),
                                               [](auto& d) -> auto& { return d.Project.States(); },
                                               [](TKyrVexGanttTaskStates& l) { return l.Add(); })
            .Collection<TKyrVexGanttTask>("Tasks", TaskClass(), [](auto& d) -> auto& { return d.Project.Tasks(); },
                                          [](TKyrVexGanttTasks& l) { return l.Add(); })
            .ReadOnly<qint64>("Top", K::Integer, [](const T& d) { return qint64(d.Frame.Top); })
            .Object<TKyrVexGanttWorkTime>("WorkTime", WorkTimeClass(),
                                          [](auto& d) -> auto& { return d.Project.WorkTime(); });
    });
    return cls;
}

// Type names that name no class, so that a "$type" naming one is reported as such.
const TKyrVexClassInfo& NonClassEntry(int AIndex)
{
    // Registered with the NonClass kind, these names resolve in the registry but are not classes,
    // so a "$type" naming one is reported as such.
    static const TKyrVexClassInfo entries[] = {
        {L("TKyrVexGanttDurationType"), TKind::NonClass},
        {L("TKyrVexGanttTaskDependencyType"), TKind::NonClass},
        {L("TKyrVexGanttDay"), TKind::NonClass},
        {L("TKyrVexGanttDays"), TKind::NonClass},
        {L("TKyrVexGraphicsCorners"), TKind::NonClass},
    };
    // AIndex must lie in 0 to 4; the loop in KyrVexProjectClass counts to 5 and must match the
    // size of this array.
    return entries[AIndex];
}

// Lets every public function take a null persistence.
const TKyrVexPersistence& PersistenceOrDefault(const TKyrVexPersistence* APersistence)
{
    // A default instance with no veto handlers set, so only the exclusion list can skip a
    // property.
    static const TKyrVexPersistence plain;
    // With a caller's instance its OnCanSaveProperty and OnCanLoadProperty handlers apply.
    return APersistence ? *APersistence : plain;
}

} // namespace

// Builds the root table and fills the registry exactly once, on the first call; each save and load
// calls this while building its object reference, so the registry is ready before any "$type"
// lookup.
const TKyrVexClassInfo& KyrVexProjectClass()
{
    static const TKyrVexClassInfo& project = [] () -> const TKyrVexClassInfo& {
        const TKyrVexClassInfo& cls = BuildProjectClass();
        TKyrVexClassRegistry& registry = KyrVexClassRegistry();
        // The root, state, task, dependency, time span and holiday tables are registered; the
        // duration, appearance and work time tables are not, and are reached only through the
        // properties that own them.
        for (const TKyrVexClassInfo* item :
             {&cls, &StateClass(), &TaskClass(), &DependencyClass(), &TimeSpanClass(), &HolidayClass()})
            registry.Register(*item);
        for (int i = 0; i < 5; ++i)
            registry.Register(NonClassEntry(i));
        return cls;
    }();
    return project;
}

TKyrVexPersistenceResult KyrVexSaveProjectToJSON(TKyrVexGanttProject& AProject, QByteArray& AOut,
                                                 const TKyrVexProjectJsonFrame& AFrame,
                                                 const TKyrVexPersistence* APersistence)
{
    // The update object lives until the function returns, so it spans the whole write.
    TKyrVexGanttProjectUpdate update(&AProject);
    TKyrVexProjectDocument document{AProject, AFrame};
    // About 1.3 KB per task with its appearance; the states and calendar add a little.
    const qsizetype expected = 16384 + qsizetype(AProject.GetTasksCount()) * 1400;
    // For 100 tasks the reserve is 16384 + 100 * 1400 = 156384 bytes.
    return PersistenceOrDefault(APersistence)
        .SaveToBytes({&KyrVexProjectClass(), &document, AFrame.TypeName}, AOut, expected);
}

TKyrVexPersistenceResult KyrVexSaveProjectToJSONStream(TKyrVexGanttProject& AProject, QIODevice& AStream,
                                                       const TKyrVexProjectJsonFrame& AFrame,
                                                       const TKyrVexPersistence* APersistence)
{
    // As in the in-memory save, the update object spans the whole streamed write.
    TKyrVexGanttProjectUpdate update(&AProject);
    TKyrVexProjectDocument document{AProject, AFrame};
    // No reserve is needed here because the writer sends the text onto the device piece by piece.
    return PersistenceOrDefault(APersistence).SaveToStream({&KyrVexProjectClass(), &document, AFrame.TypeName}, AStream);
}

TKyrVexPersistenceResult KyrVexSaveProjectToJSONFile(TKyrVexGanttProject& AProject, const QString& AFileName,
                                                     const TKyrVexProjectJsonFrame& AFrame,
                                                     const TKyrVexPersistence* APersistence)
{
    // Streamed: a file of a million tasks is written piece by piece, never held whole.
    const QString error = TKyrVexTextFile::WriteFile(AFileName, [&](QIODevice& device) {
        // Only the error text crosses back to WriteFile, which treats an empty text as success.
        return KyrVexSaveProjectToJSONStream(AProject, device, AFrame, APersistence).Error;
    });
    // A device or save error becomes a failure carrying that text.
    if (!error.isEmpty())
        return TKyrVexPersistenceResult::Failure(error);
    // Success with no warnings.
    return {};
}

TKyrVexPersistenceResult KyrVexLoadProjectFromJSON(TKyrVexGanttProject& AProject, QByteArrayView AText,
                                                   const TKyrVexPersistence* APersistence)
{
    // The update object spans both the load and the linking that follows it.
    TKyrVexGanttProjectUpdate update(&AProject);
    // The frame is left default because Left and Top are ReadOnly and nothing is read into them.
    TKyrVexProjectDocument document{AProject, {}};
    TKyrVexPersistenceResult result =
        PersistenceOrDefault(APersistence).LoadFromBytes({&KyrVexProjectClass(), &document, {}}, AText);
    // Linking runs only after a successful load; a failed validation pass has applied nothing, so
    // there is nothing to link.
    if (result) {
        // Resolves the dependency texts stored by SetDependsOnText into links; links that cannot
        // be made are appended to the load's warnings.
        TKyrVexGanttDependencyLinker linker;
        linker.AddUnlinked(AProject);
        linker.Apply(result.Warnings);
    }
    return result;
}

TKyrVexPersistenceResult KyrVexLoadProjectFromJSONStream(TKyrVexGanttProject& AProject, QIODevice& AStream,
                                                         const TKyrVexPersistence* APersistence)
{
    QByteArray bytes;
    // A device error or oversized input is returned as it is, before the project is touched.
    if (TKyrVexPersistenceResult result = TKyrVexPersistence::ReadAll(AStream, bytes); !result)
        return result;
    // bytes outlives the call, so the view passed to the loader stays valid throughout.
    return KyrVexLoadProjectFromJSON(AProject, bytes, APersistence);
}

TKyrVexPersistenceResult KyrVexLoadProjectFromJSONFile(TKyrVexGanttProject& AProject, const QString& AFileName,
                                                       const TKyrVexPersistence* APersistence)
{
    QByteArray bytes;
    // ReadFile's own error already names the file, so it is returned unchanged.
    if (TKyrVexPersistenceResult result = TKyrVexPersistence::ReadFile(AFileName, bytes); !result)
        return result;
    // NameFile adds the file name to a load error or to the warnings, including those added by the
    // linker.
    return TKyrVexPersistence::NameFile(KyrVexLoadProjectFromJSON(AProject, bytes, APersistence), AFileName);
}
