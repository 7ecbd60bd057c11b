#include "chart/gantttaskcsv.h"

#include "chart/csvrecords.h"
#include "chart/ganttdependencylinker.h"
#include "chart/fileerror.h"
#include "chart/gantttasktexts.h"
#include "model/ganttproject.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QSaveFile>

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

// Builds the tasks of one file: places each line's task, then links them.
class TaskCSVLoader
{
public:
    TaskCSVLoader(TKyrVexGanttProject& project, bool wbsMode)
        : FProject(project)
        , FWBSMode(wbsMode)
    {
    }

    void CreateTask(const TKyrVexCSVRecord& record)
    {
        const std::vector<int> parts = FWBSMode ? WBSParts(FieldOf(record, fWBS)) : std::vector<int>();
        TKyrVexGanttTasks& list = ListFor(parts);

        TKyrVexGanttDurationValue duration{TKyrVexGanttDurationType::gdtWorkDays, 1}; // a new task's own
        if (const auto parsed = TKyrVexGanttDurationText::Parse(FieldOf(record, fDuration), FLocale))
            duration = *parsed; // an explicit zero is kept
        const QString startText = FieldOf(record, fStart);
        const TDateTime parsedStart = startText.isEmpty() ? 0 : TKyrVexGanttDateTimeText::Parse(startText);
        const std::optional<int> progress = TKyrVexGanttNumberText::ParseInteger(FieldOf(record, fProgress));
        const QString stateName = FieldOf(record, fState);
        TKyrVexGanttTaskState* state = stateName.isEmpty() ? nullptr : FProject.States().GetStateByName(stateName);

        TKyrVexGanttTask* task = list.InsertTask(list.Count(), FieldOf(record, fName), FieldOf(record, fDescription),
                                                 TKyrVexDateTime::IsDate(parsedStart) ? parsedStart : 0,
                                                 duration.Value, duration.Type,
                                                 progress && *progress >= 0 ? *progress : 0, state);
        FLineTasks.push_back(task);
        if (FWBSMode) {
            const QString key = WBSKey(parts, FieldOf(record, fWBS));
            if (!key.isEmpty() && !FTasksByWBS.contains(key))
                FTasksByWBS.insert(key, task);
        }
    }

    // The dependencies of the line's task, resolved against the file's WBS numbers first.
    void CollectLinks(const TKyrVexCSVRecord& record, std::size_t line)
    {
        const QString text = FieldOf(record, fDependency);
        if (text.trimmed().isEmpty() || line >= FLineTasks.size())
            return;
        for (const TKyrVexGanttDependencyEntry& entry : TKyrVexGanttDependencyText::Parse(text, FLocale)) {
            if (entry.WBS.isEmpty())
                continue;
            TKyrVexGanttTask* target = FTasksByWBS.value(WBSKey(WBSParts(entry.WBS), entry.WBS));
            if (!target)
                target = FProject.GetTaskByWBS(entry.WBS);
            if (target)
                FLinker.Add({FLineTasks[line], target, entry.Type, entry.Delay});
        }
    }

    void Link() { FLinker.Apply(); }

private:
    // The parent list for a WBS: the task the file numbered as its parent, else the task
    // reached by walking the project's current numbering, else the top level.
    TKyrVexGanttTasks& ListFor(const std::vector<int>& parts)
    {
        TKyrVexGanttTasks& top = FProject.Tasks();
        if (parts.size() < 2 || int(parts.size()) > TKyrVexGanttProject::MaxWBSDepth)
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
    const QLocale FLocale;
    std::vector<TKyrVexGanttTask*> FLineTasks;
    QHash<QString, TKyrVexGanttTask*> FTasksByWBS;
    TKyrVexGanttDependencyLinker FLinker;
};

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
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw EKyrVexFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, file.errorString()));
    WriteAll(file, data);
    if (!file.commit())
        throw EKyrVexFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(name, file.errorString()));
    return name;
}

void TKyrVexGanttTaskCSV::LoadCSVFromText(TKyrVexGanttProject& project, const QString& text, QChar delimiter)
{
    TKyrVexGanttProjectUpdate update(&project);
    project.ClearTasks();
    const std::vector<QStringView> firstLines = TKyrVexCSVRecordReader::FirstLines(text, 2);
    if (firstLines.empty())
        return;
    const QChar d = IsUsableDelimiter(delimiter)
                        ? delimiter
                        : TKyrVexCSVDelimiter::GetBestDelimiter(
                              firstLines[0],
                              firstLines.size() > 1 ? std::optional<QStringView>(firstLines[1]) : std::nullopt, true);

    TKyrVexCSVRecordReader reader(text, d);
    TKyrVexCSVRecord header;
    reader.ReadRecord(header);
    // "contains" rather than "equals", so that a byte-order mark read as text still counts.
    const bool wbsMode = !header.empty() && header.front().toLower().contains(QLatin1String("wbs"));

    std::vector<TKyrVexCSVRecord> records;
    for (TKyrVexCSVRecord record; reader.ReadRecord(record);)
        records.push_back(std::move(record));

    TaskCSVLoader loader(project, wbsMode);
    for (const TKyrVexCSVRecord& record : records)
        loader.CreateTask(record);
    for (std::size_t line = 0; line < records.size(); ++line)
        loader.CollectLinks(records[line], line);
    loader.Link();
}

void TKyrVexGanttTaskCSV::LoadCSVFromStream(TKyrVexGanttProject& project, QIODevice& stream,
                                            const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    if (!stream.isReadable())
        throw EKyrVexFileError(QStringLiteral("Cannot read the CSV data: %1").arg(stream.errorString()));
    const QByteArray data = stream.readAll();
    LoadCSVFromText(project, encoding.Decode(data), delimiter);
}

void TKyrVexGanttTaskCSV::LoadCSVFromFile(TKyrVexGanttProject& project, const QString& fileName,
                                          const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKyrVexFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    LoadCSVFromStream(project, file, encoding, delimiter);
}
