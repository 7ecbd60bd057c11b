/*
 * Formats a project's tasks as a column-aligned text table. The TaskTable constructor makes one
 * pass over the tasks in display order, measuring each column's width and storing the computed
 * texts in one shared pool. Write then makes a second pass that formats each line into a buffer
 * and hands the buffer to a sink in pieces. KyrVexFormatTaskTable collects the pieces into one
 * string, and KyrVexWriteTaskTable streams them to a QTextStream. The widths must be known before
 * any line is written, which is why building and writing are separate passes.
 */
#include "app/tasktable.h"

#include "core/datetimeformat.h"
#include "model/ganttproject.h"

#include <QTextStream>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// ColumnCount is the last enumerator, so it equals the number of columns and sizes every
// per-column array.
enum Column { cWBS, cName, cPlannedStart, cDuration, cScheduledStart, cScheduledEnd, cDependencies, ColumnCount };

const std::array<QString, ColumnCount>& Captions()
{
    static const std::array<QString, ColumnCount> captions{
        QStringLiteral("WBS"),      QStringLiteral("Name"),          QStringLiteral("Planned start"),
        QStringLiteral("Duration"), QStringLiteral("Scheduled start"), QStringLiteral("Scheduled end"),
        QStringLiteral("Dependencies")};
    return captions;
}

// The table's rows: the texts that are computed (WBS, duration, dependencies) are kept once,
// side by side in one pool, so a million rows cost no allocation each; names and dates are
// read from the task when the line is written.
class TaskTable
{
public:
    explicit TaskTable(const TKyrVexGanttProject& project)
    {
        // Each column starts as wide as its caption, so the header always fits.
        for (const QString& caption : Captions())
            FWidths.push_back(caption.size());
        const std::vector<TKyrVexGanttTask*> tasks = project.TasksInDisplayOrder();
        FRows.reserve(tasks.size());
        constexpr qsizetype DateWidth = 16; // "dd/mm/yyyy hh:nn"
        for (const TKyrVexGanttTask* task : tasks) {
            Row row{task, {}, {}, {}};
            row.WBS = Keep(task->WBS(), cWBS);
            row.Duration = Keep(task->PlannedDuration().ToString(), cDuration);
            // The dependencies are joined with ", " directly into the pool. Comparing against
            // start rather than zero tells whether this task has already written one, so
            // dependencies 1.1 and 1.2 give the single cell "1.1, 1.2".
            const qsizetype start = FPool.size();
            for (const TKyrVexGanttTaskDependency* dependency : task->TaskDependencies()) {
                if (FPool.size() > start)
                    FPool += QLatin1StringView(", ");
                FPool += dependency->DependsOnWBS();
            }
            // This column is not widened because it is the last one, and the last column gets no
            // padding.
            row.Dependencies = {start, FPool.size() - start};
            Widen(cName, task->Name().size());
            for (const auto& [column, date] : {std::pair{cPlannedStart, task->PlannedStart()},
                                               {cScheduledStart, task->ScheduledStart()},
                                               {cScheduledEnd, task->ScheduledEnd()}})
                Widen(column, TKyrVexDateTime::IsDate(date) ? DateWidth : 0);
            FRows.push_back(row);
        }
    }

    // Hands the text to sink in pieces of about a megabyte, header first.
    template <class Sink>
    void Write(Sink sink) const
    {
        QString text;
        constexpr qsizetype Piece = 1 << 20;
        // The spare 4096 characters let most lines that carry the text past Piece fit without
        // regrowing.
        text.reserve(Piece + 4096);
        std::array<QStringView, ColumnCount> header;
        std::copy(Captions().begin(), Captions().end(), header.begin());
        WriteLine(text, header);
        // The dates of the row being written, formatted in place.
        std::array<QChar, 3 * TKyrVexDateTimeFormat::FixedLength> dates;
        // Each of the three dates has its own slot in the array, so the three views passed to one
        // WriteLine call do not overwrite each other.
        const auto date = [&dates](int AIndex, TDateTime AValue) {
            QChar* const begin = dates.data() + AIndex * TKyrVexDateTimeFormat::FixedLength;
            return QStringView(begin, TKyrVexDateTimeFormat::Fixed(AValue, begin));
        };
        for (const Row& row : FRows) {
            const TKyrVexGanttTask& task = *row.Task;
            WriteLine(text, {Text(row.WBS), task.Name(), date(0, task.PlannedStart()), Text(row.Duration),
                             date(1, task.ScheduledStart()), date(2, task.ScheduledEnd()), Text(row.Dependencies)});
            // Flushing once the buffer reaches Piece, rather than after every line, keeps the
            // number of sink calls small.
            if (text.size() >= Piece) {
                sink(QStringView(text));
                text.resize(0);
            }
        }
        if (!text.isEmpty())
            sink(QStringView(text));
    }

private:
    // Cells are offsets and lengths into FPool rather than views, because later appends can move
    // the pool's characters and would leave views dangling.
    struct Cell
    {
        qsizetype Start;
        qsizetype Length;
    };
    struct Row
    {
        const TKyrVexGanttTask* Task;
        Cell WBS;
        Cell Duration;
        Cell Dependencies;
    };

    Cell Keep(const QString& text, Column column)
    {
        Widen(column, text.size());
        const qsizetype start = FPool.size();
        FPool += text;
        return {start, text.size()};
    }
    void Widen(Column column, qsizetype width) { FWidths[column] = std::max(FWidths[column], width); }
    QStringView Text(Cell cell) const { return QStringView(FPool).mid(cell.Start, cell.Length); }

    // One line: the cells padded to their columns, no blanks at the end. Written in place
    // into room made once, as a million lines of seven cells make many small appends.
    void WriteLine(QString& text, const std::array<QStringView, ColumnCount>& cells) const
    {
        // The room is an upper bound: two blanks for every column, one pair more than is used,
        // plus the wider of column and cell. For example, a 16-wide date column reserves 18.
        qsizetype room = 1; // the line feed
        for (int column = 0; column < ColumnCount; ++column)
            room += 2 + std::max(FWidths[column], cells[column].size());
        const qsizetype lineStart = text.size();
        text.resize(lineStart + room);
        QChar* const begin = text.data() + lineStart;
        QChar* out = begin;
        for (int column = 0; column < ColumnCount; ++column) {
            if (column > 0)
                out = std::fill_n(out, 2, u' ');
            out = std::copy(cells[column].begin(), cells[column].end(), out);
            if (column + 1 < ColumnCount)
                out = std::fill_n(out, FWidths[column] - cells[column].size(), u' ');
        }
        // Empty cells at the end of the line, such as a task without dependencies, leave padding
        // behind, and it is trimmed before the line feed.
        while (out > begin && out[-1] == u' ')
            --out;
        *out++ = u'\n';
        // Shrinks the buffer from the reserved room to what was actually written.
        text.resize(lineStart + (out - begin));
    }

    std::vector<qsizetype> FWidths;
    std::vector<Row> FRows;
    QString FPool;
};

} // namespace

QString KyrVexFormatTaskTable(const TKyrVexGanttProject& project)
{
    QString text;
    // Each piece is appended, so the whole table ends up in one string.
    TaskTable(project).Write([&text](QStringView piece) { text += piece; });
    return text;
}

void KyrVexWriteTaskTable(const TKyrVexGanttProject& project, QTextStream& out)
{
    TaskTable(project).Write([&out](QStringView piece) { out << piece; });
    // Flushing makes the text reach the device before the call returns.
    out.flush();
}
