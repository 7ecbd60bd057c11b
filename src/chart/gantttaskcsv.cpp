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
#include <QVarLengthArray>

#include <array>
#include <functional>
#include <limits>

namespace {

enum Field { fWBS, fName, fDescription, fStart, fDuration, fDependency, fProgress, fState, FieldCount };

// Characters a save collects before they are encoded and written: about a megabyte.
constexpr qsizetype SavePiece = qsizetype(1) << 19;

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

QStringView FieldOf(const TKyrVexCSVFieldViews& record, Field field)
{
    return std::size_t(field) < record.size() ? record[field] : QStringView();
}

// A field's text to keep; an empty one is the null string, as a task's own default is.
QString TextOf(const TKyrVexCSVFieldViews& record, Field field)
{
    const QStringView text = FieldOf(record, field);
    return text.isEmpty() ? QString() : text.toString();
}

// A WBS text as numbers; no numbers when a part is not one.
class WBSNumber
{
public:
    explicit WBSNumber(QStringView wbs)
        : FTrimmed(wbs.trimmed())
    {
        for (const QStringView part : FTrimmed.tokenize(u'.', Qt::KeepEmptyParts)) {
            const std::optional<int> value = TKyrVexGanttNumberText::ParseInteger(part);
            if (!value) {
                FParts.clear();
                return;
            }
            FParts.append(*value);
        }
    }

    const QVarLengthArray<int, 16>& Parts() const { return FParts; }
    // The text as the file has it, for a WBS that is not a number.
    QStringView Trimmed() const { return FTrimmed; }

    // The first levels of the number in one spelling ("01.2" and "1.2" are the same).
    QString Spelled(qsizetype levels) const
    {
        QString text;
        for (qsizetype i = 0; i < levels; ++i) {
            if (i > 0)
                text += u'.';
            text += QString::number(FParts[i]);
        }
        return text;
    }

    // The first levels of the number in one 64-bit word when they fit: each part plus one
    // in 7-bit groups, the high bit marking that a group follows. No byte is zero and no
    // part's bytes begin another's, so no two numbers give the same word.
    std::optional<quint64> Packed(qsizetype levels) const
    {
        quint64 packed = 0;
        int shift = 0;
        for (qsizetype i = 0; i < levels; ++i) {
            if (FParts[i] < 0)
                return std::nullopt;
            quint64 value = quint64(FParts[i]) + 1;
            do {
                if (shift == 64)
                    return std::nullopt;
                const quint64 group = value & 0x7f;
                value >>= 7;
                packed |= (value ? group | 0x80 : group) << shift;
                shift += 8;
            } while (value);
        }
        return packed;
    }

private:
    QStringView FTrimmed;
    QVarLengthArray<int, 16> FParts;
};

// Tasks by a nonzero 64-bit word in one flat array, sized once for what it will hold, so
// that a look-up in a plan of a million tasks mostly costs one probe of one cache line.
class TasksByWord
{
public:
    void Reserve(qsizetype count)
    {
        qsizetype capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        if (capacity > qsizetype(FSlots.size()))
            Rehash(capacity);
    }

    TKyrVexGanttTask* Value(quint64 word) const
    {
        if (FSlots.empty())
            return nullptr;
        const Slot& slot = FSlots[Find(word)];
        return slot.Word == word ? slot.Task : nullptr;
    }

    // The task of word, null when new.
    TKyrVexGanttTask*& operator[](quint64 word)
    {
        if (2 * (FCount + 1) > qsizetype(FSlots.size()))
            Reserve(FCount + 1);
        Slot& slot = FSlots[Find(word)];
        if (slot.Word == 0) {
            slot.Word = word;
            ++FCount;
        }
        return slot.Task;
    }

private:
    struct Slot
    {
        quint64 Word = 0; // 0: empty
        TKyrVexGanttTask* Task = nullptr;
    };

    // The slot holding word, or the empty one where it belongs. Qt's seeded hash keeps a
    // file from choosing words that all fall on one slot.
    std::size_t Find(quint64 word) const
    {
        const std::size_t mask = FSlots.size() - 1;
        std::size_t index = qHash(word, QHashSeed::globalSeed()) & mask;
        while (FSlots[index].Word != 0 && FSlots[index].Word != word)
            index = (index + 1) & mask;
        return index;
    }

    void Rehash(qsizetype capacity)
    {
        std::vector<Slot> old(static_cast<std::size_t>(capacity));
        old.swap(FSlots);
        for (const Slot& slot : old)
            if (slot.Word != 0)
                FSlots[Find(slot.Word)] = slot;
    }

    std::vector<Slot> FSlots;
    qsizetype FCount = 0;
};

// The tasks of one file by the WBS numbers it gave them, the first task of a number kept.
// Numbers that fit in a word are looked up by it, so the common look-up hashes no text.
class TasksByWBS
{
public:
    void Reserve(qsizetype count) { FByWord.Reserve(count); }

    // The task numbered by the first levels of wbs (all of them for a WBS that is not a
    // number); null for none.
    TKyrVexGanttTask* Find(const WBSNumber& wbs, qsizetype levels) const
    {
        if (wbs.Parts().isEmpty())
            return FByText.value(wbs.Trimmed().toString());
        if (const std::optional<quint64> word = wbs.Packed(levels))
            return FByWord.Value(*word);
        return FByText.value(wbs.Spelled(levels));
    }
    TKyrVexGanttTask* Find(const WBSNumber& wbs) const { return Find(wbs, wbs.Parts().size()); }

    void AddFirst(const WBSNumber& wbs, TKyrVexGanttTask* task)
    {
        const qsizetype levels = wbs.Parts().size();
        if (levels == 0 && wbs.Trimmed().isEmpty())
            return;
        const std::optional<quint64> word = levels > 0 ? wbs.Packed(levels) : std::nullopt;
        TKyrVexGanttTask*& entry = word ? FByWord[*word]
                                        : FByText[levels > 0 ? wbs.Spelled(levels) : wbs.Trimmed().toString()];
        if (!entry)
            entry = task;
    }

private:
    TasksByWord FByWord;
    QHash<QString, TKyrVexGanttTask*> FByText;
};

QString LinePlace(qsizetype line)
{
    return QStringLiteral("line %1").arg(line);
}

// The header names the columns when any field is one of the captions; "contains" rather
// than "equals" for the first, so that a byte-order mark read as text still counts.
bool IsTaskHeader(const TKyrVexCSVFieldViews& header)
{
    for (std::size_t i = 0; i < header.size(); ++i) {
        const QStringView field = header[i].trimmed();
        for (const QString& caption : Captions()) {
            if (field.compare(caption, Qt::CaseInsensitive) == 0 ||
                (i == 0 && field.endsWith(caption, Qt::CaseInsensitive) && field.size() == caption.size() + 1))
                return true;
        }
    }
    return false;
}

// Calls visit(fields, reader) for each record after the header. A load reads the text once
// per step instead of keeping every record of a large file in memory.
template <class Visit>
void ForEachRow(QStringView text, QChar delimiter, Visit visit)
{
    TKyrVexCSVRecordReader reader(text, delimiter);
    TKyrVexCSVFieldViews fields;
    reader.ReadRecord(fields); // the header
    while (reader.ReadRecord(fields))
        visit(fields, reader);
}

// Builds the tasks of one file: places each line's task, then links them. Every value it
// cannot use is replaced by a task's default and reported.
class TaskCSVLoader
{
public:
    TaskCSVLoader(TKyrVexGanttProject& project, bool wbsMode, qsizetype rows,
                  TKyrVexLoadWarnings& warnings)
        : FProject(project)
        , FWBSMode(wbsMode)
        , FWarnings(warnings)
    {
        FLineTasks.reserve(rows);
        if (FWBSMode)
            FTasksByWBS.Reserve(rows);
    }

    void CreateTask(const TKyrVexCSVFieldViews& record, qsizetype line)
    {
        const QStringView wbsText = FieldOf(record, fWBS);
        const WBSNumber wbs(FWBSMode ? wbsText : QStringView());
        if (FWBSMode && wbs.Parts().isEmpty() && !wbsText.trimmed().isEmpty())
            Warn(line, QStringLiteral("WBS \"%1\" is not a number like 1.2; the task was put at the top level")
                           .arg(wbsText));
        TKyrVexGanttTasks& list = ListFor(wbs);

        TKyrVexGanttDurationValue duration{TKyrVexGanttDurationType::gdtWorkDays, 1}; // a new task's own
        const QStringView durationText = FieldOf(record, fDuration);
        if (const auto parsed = TKyrVexGanttDurationText::Parse(durationText, FLocale))
            duration = *parsed; // an explicit zero is kept
        else if (!durationText.trimmed().isEmpty())
            Warn(line, QStringLiteral("duration \"%1\" is not a duration like 2.5h; 1 work day used").arg(durationText));
        const QStringView startText = FieldOf(record, fStart);
        TDateTime start = startText.isEmpty() ? 0 : TKyrVexGanttDateTimeText::Parse(startText);
        if (!TKyrVexDateTime::IsDate(start)) {
            start = 0;
            if (!startText.trimmed().isEmpty())
                Warn(line, QStringLiteral("start \"%1\" is not a date-time like 2024-03-20T08:00:00.000Z; "
                                          "the task has no planned start")
                               .arg(startText));
        }
        const QStringView progressText = FieldOf(record, fProgress);
        std::optional<int> progress = TKyrVexGanttNumberText::ParseInteger(progressText);
        if ((!progress || *progress < 0) && !progressText.trimmed().isEmpty())
            Warn(line, QStringLiteral("progress \"%1\" is not a whole number from 0; 0 used").arg(progressText));
        const QStringView stateName = FieldOf(record, fState);
        TKyrVexGanttTaskState* state =
            stateName.isEmpty() ? nullptr : FProject.States().GetStateByName(stateName.toString());

        TKyrVexGanttTask* task =
            list.InsertTask(list.Count(), TextOf(record, fName), TextOf(record, fDescription),
                            start, duration.Value, duration.Type, progress && *progress >= 0 ? *progress : 0, state);
        FLineTasks.push_back(task);
        if (FWBSMode)
            FTasksByWBS.AddFirst(wbs, task);
    }

    // Called once every line's task exists, before the first CollectLinks.
    void StartLinks()
    {
        // A file in display order, as every file written here is, hands its links to the
        // linker as they come; any other order goes through the plan's order afterwards.
        FLinesInDisplayOrder = FProject.TasksInDisplayOrder() == FLineTasks;
        if (!FLinesInDisplayOrder)
            FTargets.reserve(FLineTasks.size());
    }

    // The dependencies of the next line's task, each with its text, and the task it names,
    // resolved against the file's WBS numbers first.
    void CollectLinks(const TKyrVexCSVFieldViews& record, qsizetype line)
    {
        TKyrVexGanttTask* task = FLineTasks[FNextLine++];
        const QStringView text = FieldOf(record, fDependency);
        if (text.trimmed().isEmpty())
            return;
        const std::vector<TKyrVexGanttDependencyEntry> entries = TKyrVexGanttDependencyText::Parse(text, FLocale);
        if (entries.empty())
            Warn(line, QStringLiteral("dependency \"%1\" names no dependency like 1.2FS; skipped").arg(text));
        TKyrVexGanttTaskDependencies& dependencies = task->TaskDependencies();
        for (const TKyrVexGanttDependencyEntry& entry : entries) {
            if (entry.WBS.isEmpty())
                continue;
            const WBSNumber wbs(entry.WBS);
            TKyrVexGanttTask* target = FTasksByWBS.Find(wbs);
            if (!target)
                target = FProject.GetTaskByWBS(wbs.Parts().isEmpty() ? wbs.Trimmed().toString()
                                                                     : wbs.Spelled(wbs.Parts().size()));
            TKyrVexGanttTaskDependency* dependency = TKyrVexGanttDependencyText::AddUnlinked(dependencies, entry);
            if (FLinesInDisplayOrder)
                FLinker.Add(*dependency, target);
            else
                FTargets.insert(dependency, target);
        }
    }

    // Links in the plan's display order, as every reader does.
    void Link()
    {
        if (!FLinesInDisplayOrder) {
            for (TKyrVexGanttTask* task : FProject.TasksInDisplayOrder()) {
                for (TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
                    FLinker.Add(*dependency, FTargets.value(dependency));
            }
        }
        FLinker.Apply(FWarnings);
    }

private:
    void Warn(qsizetype line, QString message) { FWarnings.Add(LinePlace(line), std::move(message)); }

    // The parent list for a WBS: the task the file numbered as its parent, else the task
    // reached by walking the project's current numbering, else the top level.
    TKyrVexGanttTasks& ListFor(const WBSNumber& wbs)
    {
        TKyrVexGanttTasks& top = FProject.Tasks();
        const QVarLengthArray<int, 16>& parts = wbs.Parts();
        if (parts.size() < 2)
            return top;
        if (TKyrVexGanttTask* parent = FTasksByWBS.Find(wbs, parts.size() - 1))
            return parent->SubTasks();
        if (parts.front() < 1 || parts.front() > top.Count())
            return top;
        TKyrVexGanttTask* current = top.Items(parts.front() - 1);
        for (qsizetype i = 1; i + 1 < parts.size(); ++i)
            if (parts[i] >= 1 && parts[i] <= current->SubTasks().Count())
                current = current->SubTasks().Items(parts[i] - 1);
        return current->SubTasks();
    }

    TKyrVexGanttProject& FProject;
    const bool FWBSMode;
    TKyrVexLoadWarnings& FWarnings;
    const QLocale FLocale;
    std::vector<TKyrVexGanttTask*> FLineTasks;
    std::size_t FNextLine = 0;
    TasksByWBS FTasksByWBS;
    bool FLinesInDisplayOrder = false;
    TKyrVexGanttDependencyLinker FLinker;
    QHash<const TKyrVexGanttTaskDependency*, TKyrVexGanttTask*> FTargets;
};

// Refuses, before anything is touched, a file whose hierarchy is deeper than a plan holds:
// flattening the deeper rows would change the plan without a word.
void CheckDepth(const TKyrVexCSVFieldViews& record, qsizetype line, const TKyrVexLoadWarnings& warnings)
{
    const QStringView wbs = FieldOf(record, fWBS);
    const qsizetype levels = wbs.count(u'.') + 1;
    if (levels > TKyrVexGanttProject::MaxWBSDepth && WBSNumber(wbs).Parts().size() == levels)
        throw EKyrVexFileError(warnings.Text(
            {LinePlace(line), QStringLiteral("the WBS number has %1 levels, more than the %2 a plan can "
                                             "hold; nothing was loaded")
                                  .arg(levels)
                                  .arg(TKyrVexGanttProject::MaxWBSDepth)}));
}

// Puts the header and a line per task, in display order, into text. Whenever text holds at
// least piece characters at a line's end, it goes to put, which empties it; once put has
// failed, nothing more is written. Lines end in ASCII, so no piece cuts a character in two.
void WriteLines(const TKyrVexGanttProject& project, QChar delimiter, QString& text, qsizetype piece,
                const std::function<bool(QString&)>& put)
{
    const QChar d = IsUsableDelimiter(delimiter) ? delimiter : TKyrVexGanttTaskCSV::DefaultDelimiter;
    const QChar dependencySeparator = d == u'-' ? u'|' : u'-';
    const QLatin1String lineEnd("\r\n");
    const QLocale storage = TKyrVexGanttNumberText::StorageLocale();

    auto field = [&text, d](QStringView value) {
        TKyrVexCSVRecordWriter::AppendField(text, value, d);
        text += d;
    };
    for (const QString& caption : Captions())
        field(caption);
    text.chop(1); // the last caption's delimiter
    text += lineEnd;
    bool failed = false;
    KyrVexForEachTask(project.Tasks(), [&](const TKyrVexGanttTask* task) {
        if (failed)
            return;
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
        if (text.size() >= piece)
            failed = !put(text);
    });
}

// Writes the project's file onto device piece by piece through encoder; returns the
// device's error, or an empty text.
QString WriteEncoded(const TKyrVexGanttProject& project, QIODevice& device, QStringEncoder& encoder,
                     QChar delimiter)
{
    QByteArray bytes;
    QString cause;
    const auto put = [&](QString& text) {
        bytes.resize(encoder.requiredSpace(text.size()));
        const qint64 size = encoder.appendToBuffer(bytes.data(), text) - bytes.data();
        text.resize(0); // keeps its room for the next piece
        if (device.write(bytes.constData(), size) == size)
            return true;
        cause = device.errorString();
        return false;
    };
    QString text;
    text.reserve(SavePiece + 4096);
    WriteLines(project, delimiter, text, SavePiece, put);
    if (cause.isEmpty())
        put(text);
    return cause;
}

} // namespace

QString TKyrVexGanttTaskCSV::SaveCSVToText(const TKyrVexGanttProject& project, QChar delimiter)
{
    QString text;
    text.reserve(64 * (project.GetTasksCount() + 1));
    WriteLines(project, delimiter, text, std::numeric_limits<qsizetype>::max(), [](QString&) { return true; });
    return text;
}

void TKyrVexGanttTaskCSV::SaveCSVToStream(const TKyrVexGanttProject& project, QIODevice& stream,
                                          const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    QStringEncoder encoder = encoding.Encoder();
    if (const QString cause = WriteEncoded(project, stream, encoder, delimiter); !cause.isEmpty())
        throw EKyrVexFileError(QStringLiteral("Could not write the CSV data: %1").arg(cause));
}

QString TKyrVexGanttTaskCSV::DefaultFileName(const TKyrVexGanttProject& project)
{
    const QString base = project.ProjectName().isEmpty() ? QStringLiteral("KyrVexGanttChart") : project.ProjectName();
    return base + u'_' + TKyrVexGanttDateTimeText::ToText(project.Now()) + QStringLiteral(".csv");
}

QString TKyrVexGanttTaskCSV::SaveCSVToFile(const TKyrVexGanttProject& project, const QString& fileName,
                                           const TKyrVexCSVEncoding& encoding, QChar delimiter)
{
    QStringEncoder encoder = encoding.Encoder(); // an unknown encoding touches no file
    const QString name = fileName.isEmpty() ? DefaultFileName(project) : fileName;
    const QString error = TKyrVexTextFile::WriteFile(
        name, [&](QIODevice& device) { return WriteEncoded(project, device, encoder, delimiter); });
    if (!error.isEmpty())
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

    const auto reportUnclosedQuote = [&warnings](const TKyrVexCSVRecordReader& reader) {
        if (reader.RecordHadUnclosedQuote())
            warnings.Add(LinePlace(reader.RecordLine()),
                         QStringLiteral("a quote that never closes was read as a plain character up to the line's end"));
    };
    TKyrVexCSVRecordReader headerReader(text, d);
    TKyrVexCSVFieldViews header;
    headerReader.ReadRecord(header);
    reportUnclosedQuote(headerReader);
    if (!IsTaskHeader(header))
        warnings.Add(LinePlace(headerReader.RecordLine()),
                     QStringLiteral("no task header (%1); the line was skipped and the columns read in that order")
                         .arg(QStringList(Captions().begin(), Captions().end()).join(d)));
    const bool wbsMode = !header.empty() && header.front().toString().toLower().contains(QLatin1String("wbs"));

    // Everything that refuses the file or is said about its lines as read comes before the
    // plan is touched.
    qsizetype rows = 0;
    ForEachRow(text, d, [&](const TKyrVexCSVFieldViews& fields, const TKyrVexCSVRecordReader& reader) {
        reportUnclosedQuote(reader);
        if (wbsMode)
            CheckDepth(fields, reader.RecordLine(), warnings);
        ++rows;
    });

    TKyrVexGanttProjectUpdate update(&project);
    project.ClearTasks();
    TaskCSVLoader loader(project, wbsMode, rows, warnings);
    ForEachRow(text, d, [&loader](const TKyrVexCSVFieldViews& fields, const TKyrVexCSVRecordReader& reader) {
        loader.CreateTask(fields, reader.RecordLine());
    });
    loader.StartLinks();
    ForEachRow(text, d, [&loader](const TKyrVexCSVFieldViews& fields, const TKyrVexCSVRecordReader& reader) {
        loader.CollectLinks(fields, reader.RecordLine());
    });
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
