/*
 * Adapts the project JSON save and load functions to the chart's project-format interface and
 * installs one adapter. Each override forwards to the file or stream function with the default
 * frame and no persistence object. KyrVexRegisterProjectJsonFormat passes a function-local static,
 * so the registered pointer stays valid for the rest of the program.
 */
#include "persistence/projectjsonformat.h"

#include "chart/ganttprojectformat.h"
#include "persistence/projectjson.h"

namespace {

// Copies the error text on success and on failure alike, so any earlier text in AError is
// overwritten.
bool Outcome(const TKyrVexPersistenceResult& AResult, QString& AError)
{
    AError = AResult.Error;
    return AResult.Ok;
}

class TKyrVexProjectJsonFormat final : public TKyrVexGanttProjectFormat
{
public:
    bool LoadFromFile(TKyrVexGanttProject& AProject, const QString& AFileName, QString& AError) override
    {
        return Outcome(KyrVexLoadProjectFromJSONFile(AProject, AFileName), AError);
    }
    bool LoadFromStream(TKyrVexGanttProject& AProject, QIODevice& AStream, QString& AError) override
    {
        return Outcome(KyrVexLoadProjectFromJSONStream(AProject, AStream), AError);
    }
    bool SaveToFile(TKyrVexGanttProject& AProject, const QString& AFileName, QString& AError) override
    {
        return Outcome(KyrVexSaveProjectToJSONFile(AProject, AFileName), AError);
    }
    bool SaveToStream(TKyrVexGanttProject& AProject, QIODevice& AStream, QString& AError) override
    {
        return Outcome(KyrVexSaveProjectToJSONStream(AProject, AStream), AError);
    }
};

} // namespace

void KyrVexRegisterProjectJsonFormat()
{
    static TKyrVexProjectJsonFormat format;
    KyrVexSetProjectJsonFormat(&format);
}
