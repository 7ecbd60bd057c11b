/*
 * Prints the warnings' lines, as many as KyrVexWarningLinesShown allows, each with the program's
 * prefix, then flushes.
 */
#include "app/warningsreport.h"

#include "model/loadwarnings.h"

#include <QTextStream>

void KyrVexPrintLoadWarnings(const TKyrVexLoadWarnings& warnings, QTextStream& err)
{
    for (const QString& line : warnings.Lines(KyrVexWarningLinesShown))
        err << "kyrvex-gantt: warning: " << line << '\n';
    err.flush();
}
