#include "app/jsoncommands.h"

#include "persistence/projectjson.h"

#include <QTextStream>

namespace {

bool Report(const TKyrVexPersistenceResult& result, const QString& fileName, QTextStream& err)
{
    if (result)
        return true;
    err << "kyrvex-gantt: " << fileName << ": " << result.Error << "\n";
    err.flush();
    return false;
}

} // namespace

bool KyrVexLoadProjectFromJSON(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err)
{
    return Report(KyrVexLoadProjectFromJSONFile(project, fileName), fileName, err);
}

bool KyrVexSaveProjectToJSON(TKyrVexGanttProject& project, const QString& fileName, QTextStream& err)
{
    return Report(KyrVexSaveProjectToJSONFile(project, fileName), fileName, err);
}
