// The command line's project JSON options: --json FILE reads the project that --list
// prints, --save-json FILE writes the project (the sample one with --sample).
#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;
class QTextStream;
class TKyrVexGanttProject;

// Exit code for a file that cannot be read or written.
inline constexpr int KyrVexFileErrorExitCode = 1;

class TKyrVexJsonCommands
{
public:
    TKyrVexJsonCommands();

    void AddTo(QCommandLineParser& AParser) const;
    bool LoadsProject(const QCommandLineParser& AParser) const;
    bool SavesProject(const QCommandLineParser& AParser) const;
    // The usage error of these options in the given combination, or an empty text.
    QString UsageError(const QCommandLineParser& AParser, bool AList, bool ASample) const;

    // Both report a failure on AErr ("kyrvex-gantt: FILE: reason") and return false.
    bool Load(const QCommandLineParser& AParser, TKyrVexGanttProject& AProject, QTextStream& AErr) const;
    bool Save(const QCommandLineParser& AParser, TKyrVexGanttProject& AProject, QTextStream& AErr) const;

private:
    QCommandLineOption FJson;
    QCommandLineOption FSaveJson;
};
