// How the command line tells what a load skipped or replaced: on the error stream, at most a
// screenful, then how many more there were. A warning never changes the exit code.
#pragma once

class QTextStream;
class TKyrVexLoadWarnings;

// Lines of warnings printed before the rest is only counted.
inline constexpr int KyrVexWarningLinesShown = 20;

void KyrVexPrintLoadWarnings(const TKyrVexLoadWarnings& warnings, QTextStream& err);
