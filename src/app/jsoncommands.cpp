/*
 * Passes the results of the project JSON reader and writer to err, with the same prefix as the
 * other command-line steps.
 */
#include "app/jsoncommands.h"

#include "app/warningsreport.h"
#include "persistence/projectjson.h"

#include <QTextStream>

namespace {

// The result's error and warnings already name the file.
bool Report(const TKyrVexPersistenceResult& result, QTextStream& err)
{
    // A failed result prints only its error; warnings are printed just on success and stop
    // nothing.
    if (!result) {
        err << "kyrvex-gantt: " << result.Error << "\n";
        err.flush();
        return false;
    }
    KyrVexPrintLoadWarnings(result.Warnings, err);
    return true;
}

} // namespace

bool KyrVexLoadProjectFromJSON(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err)
{
    return Report(KyrVexLoadProjectFromJSONFile(project, fileName), err);
}

bool KyrVexSaveProjectToJSON(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err)
{
    return Report(KyrVexSaveProjectToJSONFile(project, fileName), err);
}
