// The command line's CSV steps: reading a project's tasks from a CSV file and writing them
// to one. Failures are told on err and answered with false; nothing is reported as done
// that was not. A load's warnings are printed on err too.
#pragma once

#include <QString>

class QTextStream;
class TKyrVexGanttProject;

// Replaces the project's tasks with those of the file (delimiter and encoding detected).
bool KyrVexLoadTasksFromCSV(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err);
// Writes the tasks with ";" as delimiter in UTF-8; the file is replaced only when complete.
bool KyrVexSaveTasksToCSV(const TKyrVexGanttProject& project, const QString& fileName, QTextStream& err);
