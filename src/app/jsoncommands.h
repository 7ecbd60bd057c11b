// The command line's project JSON steps: reading a whole project from a JSON file and
// writing one. Failures are told on err ("kyrvex-gantt: FILE: reason") and answered with
// false; a file that does not read leaves the project as it was. A load's warnings are
// printed on err too.
#pragma once

#include <QString>

class QTextStream;
class TKyrVexGanttProject;

bool KyrVexLoadProjectFromJSON(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err);
// The file is replaced only when the whole text has been written.
bool KyrVexSaveProjectToJSON(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err);
