#include "chart/gantttaskcsv.h"

#include "chart/csvrecords.h"
#include "chart/fileerror.h"
#include "chart/gantttasktexts.h"
#include "model/ganttdependencylinker.h"
#include "model/ganttproject.h"
#include "model/textfile.h"

#include <QFile>
#include <QHash>
#include <QIODevice>

#include <array>

namespace {

enum Field { fWBS, fName, fDescription, fStart, fDuration, fDependency, fProgress, fState, FieldCount };

const std::array<QString, FieldCount>& Captions()
{
    static const std::array<QString, FieldCount> captions{
        QStringLiteral("WBS"),      QStringLiteral("Name"),       QStringLiteral("Description"),
        QStringLiteral("Start"),    QStringLiteral("Duration"),   QStringLiteral("Dependency"),
        QStringLiteral("Progress"), QStringLiteral("State")};
    return captions;
}

// A quote or a line break cannot separate fields.
bool IsUsableDelimiter(QChar delimiter)
{
    return !delimiter.isNull() && delimiter != u'"' && delimiter != u'\r' && delimiter != u'\n';
}

// The name to write: the state the task resolves to, unless its stored name names no state
// of the project, which is then kept as it is.
QString StateNameOf(const TKyrVexGanttTask& task)
{
    const QString& stored = task.TaskStateName();
    const TKyrVexGanttProject* project = task.OwnerProject();
    if (!stored.isEmpty() && (!project || !project->States().GetStateByName(stored)))
        return stored;
    const TKyrVexGanttTaskState* state = task.TaskState();
    return state ? state->Name() : stored;
}

QString FieldOf(const TKyrVexCSVRecord& record, Field field)
{
    return std::size_t(field) < record.size() ? record[field] : QString();
}

// The parts of a WBS text as numbers; empty when a part is not a number.
std::vector<int> WBSParts(QStringView wbs)
{
    std::vector<int> parts;
    for (const QStringView part : wbs.trimmed().tokenize(u'.', Qt::KeepEmptyParts)) {
        const std::optional<int> value = TKyrVexGanttNumberText::ParseInteger(part);
        if (!value)
            return {};
        parts.push_back(*value);
    }
    return parts;
}

// The file's WBS in one spelling ("01.2" and "1.2" are the same number).
QString WBSKey(const std::vector<int>& parts, QStringView raw)
{
    if (parts.empty())
        return raw.trimmed().toString();
    QString key;
    for (const int part : parts) {
        if (!key.isEmpty())
            key += u'.';
        key += QString::number(part);
    }
    return key;
}

// A record and the line of the file where it began.
struct Row
{
    TKyrVexCSVRecord Fields;
    qsizetype Line;
};

QString LinePlace(qsizetype line)
{
    return QStringLiteral("line %1").arg(line);
}

// The header names the columns when any field is one of the captions; "contains" rather
// than "equals" for the first, so that a byte-order mark read as text still counts.
bool IsTaskHeader(const TKyrVexCSVRecord& header)
{
    for (std::size_t i = 0; i < header.size(); ++i) {
        const QString field = header[i].trimmed();
        for (const QString& caption : Captions()) {
            if (field.compare(caption, Qt::CaseInsensitive) == 0 ||
                (i == 0 && field.endsWith(caption, Qt::CaseInsensitive) && field.size() == caption.size() + 1))
                return true;
        }
    }
    return false;
}

// Builds the tasks of one file: places each line's task, then links them. Every value it
// cannot use is replaced by a task's default and reported.
class TaskCSVLoader
{
public:
    TaskCSVLoader(TKyrVexGanttProject& project, bool wbsMode, TKyrVexLoadWarnings& warnings)
        : FProject(project)
        , FWBSMode(wbsMode)
        , FWarnings(warnings)
    {
    }

    void CreateTask(const Row& row)
    {
        const TKyrVexCSVRecord& record = row.Fields;
        const QString place = LinePlace(row.Line);
        const QString wbsText = FieldOf(record, fWBS);
        const std::vector<int> parts = FWBSMode ? WBSParts(wbsText) : std::vector<int>();
        if (FWBSMode && parts.empty() && !wbsText.trimmed().isEmpty())
            FWarnings.Add(place, QStringLiteral("WBS \"%1\" is not a number like 1.2; the task was put at the top level")
                                     .arg(wbsText));
        TKyrVexGanttTasks& list = ListFor(parts);

        TKyrVexGanttDurationValue duration{TKyrVexGanttDurationType::gdtWorkDays, 1}; // a new task's own
        const QString durationText = FieldOf(record, fDuration);
        if (const auto parsed = TKyrVexGanttDurationText::Parse(durationText, FLocale))
            duration = *parsed; // an explicit zero is kept
        else if (!durationText.trimmed().isEmpty())
            FWarnings.Add(place, QStringLiteral("duration \"%1\" is not a duration like 2.5h; 1 work day used")
                                     .arg(durationText));
        const QString startText = FieldOf(record, fStart);
        TDateTime start = startText.isEmpty() ? 0 : TKyrVexGanttDateTimeText::Parse(startText);
        if (!TKyrVexDateTime::IsDate(start)) {
            start = 0;
            if (!startText.trimmed().isEmpty())
                FWarnings.Add(place, QStringLiteral("start \"%1\" is not a date-time like 2024-03-20T08:00:00.000Z; "
                                                    "the task has no planned start")
                                         .arg(startText));
        }
        const QString progressText = FieldOf(record, fProgress);
        std::optional<int> progress = TKyrVexGanttNumberText::ParseInteger(progressText);
        if ((!progress || *progress < 0) && !progressText.trimmed().isEmpty())
            FWarnings.Add(place, QStringLiteral("progress \"%1\" is not a whole number from 0; 0 used").arg(progressText));
        const QString stateName = FieldOf(record, fState);
        TKyrVexGanttTaskState* state = stateName.isEmpty() ? nullptr : FProject.States().GetStateByName(stateName);

        TKyrVexGanttTask* task = list.InsertTask(list.Count(), FieldOf(record, fName), FieldOf(record, fDescription),
                                                 start, duration.Value, duration.Type,
                                                 progress && *progress >= 0 ? *progress : 0, state);
        FLineTasks.push_back(task);
        if (FWBSMode) {
            const QString key = WBSKey(parts, wbsText);
            if (!key.isEmpty() && !FTasksByWBS.contains(key))
                FTasksByWBS.insert(key, task);
        }
    }

    // The dependencies of the line's task, each with its text, and the task it names,
    // resolved against the file's WBS numbers first.
    void CollectLinks(const Row& row, std::size_t index)
    {
        const QString text = FieldOf(row.Fields, fDependency);
        if (text.trimmed().isEmpty() || index >= FLineTasks.size())
            return;
        const std::vector<TKyrVexGanttDependencyEntry> entries = TKyrVexGanttDependencyText::Parse(text, FLocale);
        if (entries.empty())
            FWarnings.Add(LinePlace(row.Line),
                          QStringLiteral("dependency \"%1\" names no dependency like 1.2FS; skipped").arg(text));
        TKyrVexGanttTaskDependencies& dependencies = FLineTasks[index]->TaskDependencies();
        for (const TKyrVexGanttDependencyEntry& entry : entries) {
            if (entry.WBS.isEmpty())
                continue;
            const QString key = WBSKey(WBSParts(entry.WBS), entry.WBS);
            TKyrVexGanttTask* target = FTasksByWBS.value(key);
            if (!target)
                target = FProject.GetTaskByWBS(key);
            FTargets.insert(TKyrVexGanttDependencyText::AddUnlinked(dependencies, entry), target);
        }
    }

    // Links in the plan's display order, as every reader does.
    void Link()
    {
        TKyrVexGanttDependencyLinker linker;
        for (TKyrVexGanttTask* task : FProject.TasksInDisplayOrder()) {
            for (TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
                linker.Add(*dependency, FTargets.value(dependency));
        }
        linker.Apply(FWarnings);
    }

private:
    // The parent list for a WBS: the task the file numbered as its parent, else the task
    // reached by walking the project's current numbering, else the top level.
    TKyrVexGanttTasks& ListFor(const std::vector<int>& parts)
    {
        TKyrVexGanttTasks& top = FProject.Tasks();
        if (parts.size() < 2)
            return top;
        const std::vector<int> parentParts(parts.begin(), parts.end() - 1);
        if (TKyrVexGanttTask* parent = FTasksByWBS.value(WBSKey(parentParts, {})))
            return parent->SubTasks();
        if (parts.front() < 1 || parts.front() > top.Count())
            return top;
        TKyrVexGanttTask* current = top.Items(parts.front() - 1);
        for (std::size_t i = 1; i + 1 < parts.size(); ++i)
            if (parts[i] >= 1 && parts[i] <= current->SubTasks().Count())
                current = current->SubTasks().Items(parts[i] - 1);
        return current->SubTasks();
    }

    TKyrVexGanttProject& FProject;
    const bool FWBSMode;
    TKyrVexLoadWarnings& FWarnings;
    const QLocale FLocale;
    std::vector<TKyrVexGanttTask*> FLineTasks;
    QHash<QString, TKyrVexGanttTask*> FTasksByWBS;
    QHash<const TKyrVexGanttTaskDependency*, TKyrVexGanttTask*> FTargets;
};

// Refuses, before anything is touched, a file whose hierarchy is deeper than a plan holds:
// flattening the deeper rows would change the plan without a word.
void CheckDepth(const std::vector<Row>& rows, const TKyrVexLoadWarnings& warnings)
{
    for (const Row& row : rows) {
        const QString wbs = FieldOf(row.Fields, fWBS);
        const qsizetype levels = wbs.count(u'.') + 1;
        if (levels > TKyrVexGanttProject::MaxWBSDepth && int(WBSParts(wbs).size()) == levels)
            throw EKyrVexFileError(warnings.Text(
                {LinePlace(row.Line), QStringLiteral("the WBS number has %1 levels, more than the %2 a plan can "
                                                     "hold; nothing was loaded")
                                          .arg(levels)
                                          .arg(TKyrVexGanttProject::MaxWBSDepth)}));
    }
}

void WriteAll(QIODevice& device, const QByteArray& data)
{
    if (device.write(data) != data.size())
        throw EKyrVexFileError(QStringLiteral("Could not write the CSV data: %1").arg(device.errorString()));
}

} // namespace

QString TKyrVexGanttTaskCSV::SaveCSVToText(const TKyrVexGanttProject& project, QChar delimiter)
{
    const QChar d = IsUsableDelimiter(delimiter) ? delimiter : DefaultDelimiter;
    const QChar dependencySeparator = d == u'-' ? u'|' : u'-';
    const QLatin1String lineEnd("\r\n");
    const QLocale storage = TKyrVexGanttNumberText::StorageLocale();

    QString text;
    text.reserve(64 * (project.GetTasksCount() + 1));
    auto field = [&text, d](QStringView value) {
        TKyrVexCSVRecordWriter::AppendField(text, value, d);
        text += d;
    };
    for (const QString& caption : Captions())
        field(caption);
    text.chop(1); // the last caption's delimiter
    text += lineEnd;
    KyrVexForEachTask(project.Tasks(), [&](const TKyrVexGanttTask* task) {
        field(task->WBS());
        field(task->Name());
        field(task->Description());
        field(TKyrVexDateTime::IsDate(task->PlannedStart()) ? TKyrVexGanttDateTimeText::ToText(task->PlannedStart())
                                                           : QString());
        field(TKyrVexGanttDurationText::ToStorageText(task->PlannedDuration()));
        field(TKyrVexGanttDependencyText::ToText(task->TaskDependencies(), dependencySeparator, storage));
        text += QString::number(task->Progress()); // digits only: never quoted
        text += d;
        TKyrVexCSVRecordWriter::AppendField(text, StateNameOf(*task), d);
        text += lineEnd;
    });
    return text;
}

void TKyrVexGanttTaskCSV::SaveCSVToStream(const TKyrVexGanttProject& project, QIODevice& stream,
                                          const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    WriteAll(stream, encoding.Encode(SaveCSVToText(project, delimiter)));
}

QString TKyrVexGanttTaskCSV::DefaultFileName(const TKyrVexGanttProject& project)
{
    const QString base = project.ProjectName().isEmpty() ? QStringLiteral("KyrVexGanttChart") : project.ProjectName();
    return base + u'_' + TKyrVexGanttDateTimeText::ToText(project.Now()) + QStringLiteral(".csv");
}

QString TKyrVexGanttTaskCSV::SaveCSVToFile(const TKyrVexGanttProject& project, const QString& fileName,
                                           const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    const QByteArray data = encoding.Encode(SaveCSVToText(project, delimiter));
    const QString name = fileName.isEmpty() ? DefaultFileName(project) : fileName;
    if (const QString error = TKyrVexTextFile::WriteFile(name, data); !error.isEmpty())
        throw EKyrVexFileError(error);
    return name;
}

TKyrVexLoadWarnings TKyrVexGanttTaskCSV::LoadCSVFromText(TKyrVexGanttProject& project, const QString& text,
                                                         QChar delimiter)
{
    TKyrVexLoadWarnings warnings;
    Load(project, text, delimiter, warnings);
    return warnings;
}

void TKyrVexGanttTaskCSV::Load(TKyrVexGanttProject& project, const QString& text, QChar delimiter,
                               TKyrVexLoadWarnings& warnings)
{
    const std::vector<QStringView> firstLines = TKyrVexCSVRecordReader::FirstLines(text, 2);
    if (firstLines.empty()) {
        TKyrVexGanttProjectUpdate update(&project);
        project.ClearTasks();
        return;
    }
    const QChar d = IsUsableDelimiter(delimiter)
                        ? delimiter
                        : TKyrVexCSVDelimiter::GetBestDelimiter(
                              firstLines[0],
                              firstLines.size() > 1 ? std::optional<QStringView>(firstLines[1]) : std::nullopt, true);

    TKyrVexCSVRecordReader reader(text, d);
    auto readRow = [&reader, &warnings](Row& row) {
        if (!reader.ReadRecord(row.Fields))
            return false;
        row.Line = reader.RecordLine();
        if (reader.RecordHadUnclosedQuote())
            warnings.Add(LinePlace(row.Line),
                         QStringLiteral("a quote that never closes was read as a plain character up to the line's end"));
        return true;
    };
    Row header;
    readRow(header);
    if (!IsTaskHeader(header.Fields))
        warnings.Add(LinePlace(header.Line),
                     QStringLiteral("no task header (%1); the line was skipped and the columns read in that order")
                         .arg(QStringList(Captions().begin(), Captions().end()).join(d)));
    const bool wbsMode = !header.Fields.empty() && header.Fields.front().toLower().contains(QLatin1String("wbs"));

    std::vector<Row> rows;
    for (Row row; readRow(row);)
        rows.push_back(std::move(row));
    if (wbsMode)
        CheckDepth(rows, warnings);

    TKyrVexGanttProjectUpdate update(&project);
    project.ClearTasks();
    TaskCSVLoader loader(project, wbsMode, warnings);
    for (const Row& row : rows)
        loader.CreateTask(row);
    for (std::size_t index = 0; index < rows.size(); ++index)
        loader.CollectLinks(rows[index], index);
    loader.Link();
}

TKyrVexLoadWarnings TKyrVexGanttTaskCSV::LoadCSVFromStream(TKyrVexGanttProject& project, QIODevice& stream,
                                                           const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    return LoadFromDevice(project, stream, {}, encoding, delimiter);
}

TKyrVexLoadWarnings TKyrVexGanttTaskCSV::LoadCSVFromFile(TKyrVexGanttProject& project, const QString& fileName,
                                                         const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKyrVexFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return LoadFromDevice(project, file, fileName, encoding, delimiter);
}

TKyrVexLoadWarnings TKyrVexGanttTaskCSV::LoadFromDevice(TKyrVexGanttProject& project, QIODevice& device,
                                                        const QString& source, const TKyrVexCSVEncoding& encoding,
                                                        QChar delimiter)
{
    QByteArray data;
    if (const QString error = TKyrVexTextFile::ReadAll(device, source, data); !error.isEmpty())
        throw EKyrVexFileError(error);
    TKyrVexLoadWarnings warnings;
    warnings.SetSource(source);
    const QString text = encoding.Decode(data, warnings);
    data.clear(); // the bytes are not needed any more; a large file needs the room
    Load(project, text, delimiter, warnings);
    return warnings;
}
