// Project JSON files without a chart: the published properties of the project model,
// the class registry entries for "$type", and the save and load entry points.
//
// A load validates the whole input first and changes nothing when it fails. It then
// reads every item in place (so flags such as IsEventMarker, Locked, TaskId and Tag
// survive, and a locked task keeps its scheduled dates), inside one project update, and
// links every dependency's DependsOnWBS against the loaded tree before the update closes,
// by the rule every reader follows (TKyrVexGanttDependencyLinker). What was skipped or
// not linked is in the result's warnings; the file variants name the file in the error
// and the warnings.
#pragma once

#include "persistence/jsonerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

class QIODevice;
class TKyrVexClassInfo;
class TKyrVexGanttProject;
class TKyrVexPersistence;

// The framework members of the project object: its "$type" and its position.
struct TKyrVexProjectJsonFrame {
    QLatin1StringView TypeName = QLatin1StringView("TKyrVexGanttProject");
    int Left = 0;
    int Top = 0;
};

// The class table of the project (registers the project's item classes on first use).
const TKyrVexClassInfo& KyrVexProjectClass();

// APersistence supplies the property veto events; null uses none.
TKyrVexPersistenceResult KyrVexSaveProjectToJSON(TKyrVexGanttProject& AProject, QByteArray& AOut,
                                                 const TKyrVexProjectJsonFrame& AFrame = {},
                                                 const TKyrVexPersistence* APersistence = nullptr);
TKyrVexPersistenceResult KyrVexSaveProjectToJSONStream(TKyrVexGanttProject& AProject, QIODevice& AStream,
                                                       const TKyrVexProjectJsonFrame& AFrame = {},
                                                       const TKyrVexPersistence* APersistence = nullptr);
TKyrVexPersistenceResult KyrVexSaveProjectToJSONFile(TKyrVexGanttProject& AProject, const QString& AFileName,
                                                     const TKyrVexProjectJsonFrame& AFrame = {},
                                                     const TKyrVexPersistence* APersistence = nullptr);

TKyrVexPersistenceResult KyrVexLoadProjectFromJSON(TKyrVexGanttProject& AProject, QByteArrayView AText,
                                                   const TKyrVexPersistence* APersistence = nullptr);
TKyrVexPersistenceResult KyrVexLoadProjectFromJSONStream(TKyrVexGanttProject& AProject, QIODevice& AStream,
                                                         const TKyrVexPersistence* APersistence = nullptr);
TKyrVexPersistenceResult KyrVexLoadProjectFromJSONFile(TKyrVexGanttProject& AProject, const QString& AFileName,
                                                       const TKyrVexPersistence* APersistence = nullptr);
