/*
 * Wraps the CSV reader and writer for the command line, turning a file error into a message on err
 * and false.
 */
#include "app/csvcommands.h"

#include "app/warningsreport.h"
#include "chart/fileerror.h"
#include "chart/gantttaskcsv.h"

#include <QTextStream>

namespace {

bool Report(QTextStream& err, const EKyrVexFileError& error)
{
    err << "kyrvex-gantt: " << error.Message() << '\n';
    err.flush();
    // Always false, so a caller can return it directly as the step's result.
    return false;
}

} // namespace

bool KyrVexLoadTasksFromCSV(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err)
{
    try {
        // Warnings are printed only when the whole load succeeded; a file error skips them.
        KyrVexPrintLoadWarnings(
            TKyrVexGanttTaskCSV::LoadCSVFromFile(project, fileName, TKyrVexCSVEncoding::Ansi(), QChar()), err);
    } catch (const EKyrVexFileError& error) {
        return Report(err, error);
    }
    return true;
}

bool KyrVexSaveTasksToCSV(const TKyrVexGanttProject& project, const QString& fileName, QTextStream& err)
{
    try {
        TKyrVexGanttTaskCSV::SaveCSVToFile(project, fileName, TKyrVexCSVEncoding::Ansi(), QChar());
    } catch (const EKyrVexFileError& error) {
        return Report(err, error);
    }
    return true;
}
