/*
 * Holds the registered JSON project format in a file-local pointer; setting it replaces the
 * previous one, and null leaves none registered.
 */
#include "chart/ganttprojectformat.h"

namespace {
TKyrVexGanttProjectFormat* GProjectJsonFormat = nullptr;
}

void KyrVexSetProjectJsonFormat(TKyrVexGanttProjectFormat* AFormat)
{
    GProjectJsonFormat = AFormat;
}

TKyrVexGanttProjectFormat* KyrVexProjectJsonFormat()
{
    return GProjectJsonFormat;
}
