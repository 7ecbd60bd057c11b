// The project's tasks as a plain-text table, one row per task in display order:
// WBS, name, planned start (dd/mm/yyyy hh:nn, empty for none), duration, scheduled start
// and end (the same form) and dependencies.
#pragma once

#include <QString>

class QTextStream;
class TKyrVexGanttProject;

QString KyrVexFormatTaskTable(const TKyrVexGanttProject& project);
// The same table written to out piece by piece, without holding the whole text.
void KyrVexWriteTaskTable(const TKyrVexGanttProject& project, QTextStream& out);
