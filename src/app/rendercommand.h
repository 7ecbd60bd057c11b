// --render: the chart of a project drawn headless into a PNG file, for scripts and for
// the README.
#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QTextStream;
class TKyrVexGanttProject;

// The chart's size when --size is not given.
inline constexpr QSize KyrVexDefaultRenderSize{1400, 500};

// "WxH" with both sides from 100 to 10000 pixels; nothing for any other text.
std::optional<QSize> KyrVexParseRenderSize(const QString& text);

// Shows the project in a chart of the given size, with the appearance and options of the
// window's built-in form, and writes it as PNG. False, with a
// message naming the file, when the file cannot be written. Needs a QApplication.
bool KyrVexRenderChartToPNG(TKyrVexGanttProject& project, const QString& fileName, QSize size, QTextStream& err);

// The arguments ask for a drawing, so the program needs a QApplication, not only a core one.
bool KyrVexCommandLineNeedsWidgets(int argc, char** argv);
