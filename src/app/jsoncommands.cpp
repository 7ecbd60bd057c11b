#include "app/jsoncommands.h"

#include "persistence/kyrvexprojectjson.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

bool Report(const TKyrVexPersistenceResult& AResult, const QString& AFileName, QTextStream& AErr)
{
    if (AResult)
        return true;
    AErr << "kyrvex-gantt: " << AFileName << ": " << AResult.Error << "\n";
    AErr.flush();
    return false;
}

} // namespace

TKyrVexJsonCommands::TKyrVexJsonCommands()
    : FJson(QStringLiteral("json"), QStringLiteral("With --list: read the project from the JSON file <file>."),
            QStringLiteral("file"))
    , FSaveJson(QStringLiteral("save-json"),
                QStringLiteral("Write the default project (the sample project with --sample) to the JSON file <file>."),
                QStringLiteral("file"))
{
}

void TKyrVexJsonCommands::AddTo(QCommandLineParser& AParser) const
{
    AParser.addOption(FJson);
    AParser.addOption(FSaveJson);
}

bool TKyrVexJsonCommands::LoadsProject(const QCommandLineParser& AParser) const
{
    return AParser.isSet(FJson);
}

bool TKyrVexJsonCommands::SavesProject(const QCommandLineParser& AParser) const
{
    return AParser.isSet(FSaveJson);
}

QString TKyrVexJsonCommands::UsageError(const QCommandLineParser& AParser, bool AList, bool ASample) const
{
    if (LoadsProject(AParser) && !AList)
        return QStringLiteral("--json goes with --list.");
    if (LoadsProject(AParser) && ASample)
        return QStringLiteral("--json and --sample exclude each other.");
    return {};
}

bool TKyrVexJsonCommands::Load(const QCommandLineParser& AParser, TKyrVexGanttProject& AProject,
                               QTextStream& AErr) const
{
    const QString fileName = AParser.value(FJson);
    // A file that does not read leaves the project as it was.
    return Report(KyrVexLoadProjectFromJSONFile(AProject, fileName), fileName, AErr);
}

bool TKyrVexJsonCommands::Save(const QCommandLineParser& AParser, TKyrVexGanttProject& AProject,
                               QTextStream& AErr) const
{
    const QString fileName = AParser.value(FSaveJson);
    return Report(KyrVexSaveProjectToJSONFile(AProject, fileName), fileName, AErr);
}
