/*
 * Backs the --render command: parses the image size, draws a project's chart into a PNG without a
 * window, and tells from the raw arguments whether widgets are needed before any Qt application
 * exists.
 */
#include "app/rendercommand.h"

#include "app/mainform.h"
#include "chart/ganttchart.h"
#include "model/ganttproject.h"

#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstring>

std::optional<QSize> KyrVexParseRenderSize(const QString& text)
{
    // Each side needs three to five digits and then 100 to 10000: "1200x800" gives 1200 by 800,
    // "50x500" fails the pattern and "50000x500" the range.
    static const QRegularExpression form(QStringLiteral("^(\\d{3,5})x(\\d{3,5})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    const auto inRange = [](int side) { return side >= 100 && side <= 10000; };
    if (!inRange(width) || !inRange(height))
        return std::nullopt;
    return QSize(width, height);
}

bool KyrVexRenderChartToPNG(TKyrVexGanttProject& project, const QString& fileName, QSize size, QTextStream& err)
{
    // The chart's clock is the project's Now, so dates drawn relative to today follow the project.
    TKyrVexGanttChart chart(nullptr, [&project] { return project.Now(); });
    // Drawn as the window draws it.
    TKyrVexMainForm::BuiltIn().Chart.Options.ApplyTo(chart);
    chart.resize(size);
    chart.SetProject(&project);
    // grab paints the widget into a pixmap without showing it, after size and options are set.
    const QImage image = chart.grab().toImage();
    QImageWriter writer(fileName, "png");
    if (writer.write(image))
        return true;
    err << "kyrvex-gantt: cannot write the chart to '" << fileName << "': " << writer.errorString() << "\n";
    err.flush();
    return false;
}

bool KyrVexCommandLineNeedsWidgets(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Matches both "--render FILE" and "--render=FILE"; argv[0] is skipped.
        if (std::strcmp(argv[i], "--render") == 0 || std::strncmp(argv[i], "--render=", 9) == 0)
            return true;
    }
    return false;
}
