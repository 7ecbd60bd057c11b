// The program's headless face: options, their help and the task listings.
#pragma once

#include <QStringList>

#include <functional>

class QTextStream;
struct TKyrVexMainForm;

// Opens the main window on the form and returns the exit code when it closes.
using KyrVexWindowRunner = std::function<int(const TKyrVexMainForm& form)>;

// Exit code for a command line that cannot be understood.
inline constexpr int KyrVexUsageExitCode = 2;
// Exit code for a file that cannot be read or written.
inline constexpr int KyrVexFileErrorExitCode = 1;

// Runs the command line (arguments include the program name) and returns the exit code.
// Without a terminal option the window opens through `runWindow`; without one, the help
// is printed instead.
int KyrVexRunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                         const KyrVexWindowRunner& runWindow = {});
