// The file format behind the chart's JSON entry points. The writer and reader of project
// files live in the persistence layer above the chart, which registers its format here at
// start-up (KyrVexRegisterProjectJsonFormat); without one, the entry points fail with a
// message instead of touching the project.
#pragma once

#include <QString>

class QIODevice;
class TKyrVexGanttProject;

class TKyrVexGanttProjectFormat
{
public:
    virtual ~TKyrVexGanttProjectFormat() = default;
    // Each answers false and leaves the reason in AError; a failed load leaves the project as it was.
    virtual bool LoadFromFile(TKyrVexGanttProject& AProject, const QString& AFileName, QString& AError) = 0;
    virtual bool LoadFromStream(TKyrVexGanttProject& AProject, QIODevice& AStream, QString& AError) = 0;
    virtual bool SaveToFile(TKyrVexGanttProject& AProject, const QString& AFileName, QString& AError) = 0;
    virtual bool SaveToStream(TKyrVexGanttProject& AProject, QIODevice& AStream, QString& AError) = 0;
};

// Not owned; null unregisters.
void KyrVexSetProjectJsonFormat(TKyrVexGanttProjectFormat* AFormat);
TKyrVexGanttProjectFormat* KyrVexProjectJsonFormat();
