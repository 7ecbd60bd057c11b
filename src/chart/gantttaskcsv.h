// Task CSV exchange: writing a project's tasks to delimited text and reading them back,
// replacing all tasks.
//
// One line per task in display order, after a header line:
//   WBS;Name;Description;Start;Duration;Dependency;Progress;State
// The hierarchy travels in the WBS numbers, the dependencies in the dependency text
// ("1.1FS-1.2SS2d"; joined by "|" when the delimiter is "-"). Starts are date-time texts,
// durations storage texts ("0s" for a zero duration, "." as decimal separator). Fields are
// quoted only where they must be, so a plain file stays plain.
//
// Reading maps the file's own WBS numbers to the tasks it creates, so gaps and lines out of
// order place every task under the parent its number names; a one-part WBS is always a
// top-level task. Dependencies are linked after all tasks exist, by the rule every reader
// follows (TKyrVexGanttDependencyLinker): a self or cyclic link, or one naming no task,
// keeps its text unlinked. Content never makes a load fail: an unreadable field gives the
// task's default and a load warning naming the line. The one exception is a hierarchy
// deeper than a plan holds, refused before anything is cleared. UTF-8 input follows the
// readers' decoding rule (TKyrVexTextDecoding); input larger than TKyrVexTextFile::MaxSize
// is refused.
//
// These operations work on a project alone. The chart's entry points call them inside the
// chart's own update bracket, so that the load reaches the views and any adapter once, at
// its end; what an attached database does with an import is the chart's decision.
#pragma once

#include "chart/csvencoding.h"
#include "model/loadwarnings.h"

#include <QByteArray>
#include <QChar>
#include <QString>

class QIODevice;
class TKyrVexGanttProject;

class TKyrVexGanttTaskCSV
{
public:
    static constexpr QChar DefaultDelimiter = u';';

    // --- writing (delimiter 0: ";") ---
    static QString SaveCSVToText(const TKyrVexGanttProject& project, QChar delimiter);
    // Writes at the stream's current position, encoded piece by piece as the lines are made,
    // so that a large plan never sits in memory as one text; raises EKyrVexFileError when it
    // cannot.
    static void SaveCSVToStream(const TKyrVexGanttProject& project, QIODevice& stream,
                                const TKyrVexCSVEncoding& encoding, QChar delimiter);
    // Replaces the file only once the whole text is written (a pipe or a device is written
    // in place, see TKyrVexTextFile). An empty name means the
    // project's name (or "KyrVexGanttChart"), "_", the date-time text and ".csv" in the
    // current folder. Returns the name written; raises EKyrVexFileError on failure.
    static QString SaveCSVToFile(const TKyrVexGanttProject& project, const QString& fileName,
                                 const TKyrVexCSVEncoding& encoding, QChar delimiter);
    static QString DefaultFileName(const TKyrVexGanttProject& project);

    // --- reading (delimiter 0: detected from the first two lines) ---
    // Each returns what was skipped or replaced. EKyrVexFileError is raised, before any task
    // is removed, for an unreadable or too large input and a hierarchy too deep.
    static TKyrVexLoadWarnings LoadCSVFromText(TKyrVexGanttProject& project, const QString& text, QChar delimiter);
    // Reads from the stream's current position to its end.
    static TKyrVexLoadWarnings LoadCSVFromStream(TKyrVexGanttProject& project, QIODevice& stream,
                                                 const TKyrVexCSVEncoding& encoding, QChar delimiter);
    // Messages and warnings name the file.
    static TKyrVexLoadWarnings LoadCSVFromFile(TKyrVexGanttProject& project, const QString& fileName,
                                               const TKyrVexCSVEncoding& encoding, QChar delimiter);

private:
    static TKyrVexLoadWarnings LoadFromDevice(TKyrVexGanttProject& project, QIODevice& device, const QString& source,
                                              const TKyrVexCSVEncoding& encoding, QChar delimiter);
    static void Load(TKyrVexGanttProject& project, const QString& text, QChar delimiter,
                     TKyrVexLoadWarnings& warnings);
};
