// The program's headless face: options, their help and the task listings.
#pragma once

#include <QStringList>

class QTextStream;

// Exit code for a command line that cannot be understood.
inline constexpr int KyrVexUsageExitCode = 2;
// Exit code for a file that cannot be read or written.
inline constexpr int KyrVexFileErrorExitCode = 1;

// Runs the command line (arguments include the program name) and returns the exit code.
int KyrVexRunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);
