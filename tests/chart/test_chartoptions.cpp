// The chart's option and appearance objects: defaults, which changes report, copying
// and rescaling.
#include "chart/ganttchartappearance.h"
#include "chart/ganttchartinteraction.h"
#include "chart/gantttasklistoptions.h"
#include "chart/gantttimelineoptions.h"
#include "model/gantttaskappearance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <functional>

namespace {

// Prints the low byte first, then the next two. For example, gcBlue prints as "0,0,255" and gcRed
// as "255,0,0" in the checks below. gcNull prints as "null" rather than its bytes.
QString Rgb(TColor c)
{
    if (c == gcNull)
        return QStringLiteral("null");
    return QStringLiteral("%1,%2,%3").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

// Kind() indexes the name table directly, so it must be in 0..3. The result reads "kind colour to
// colourTo", for example "solid 168,188,240 to 128,128,128".
QString Describe(const TKyrVexCustomGraphicsFill& f)
{
    static const char* const kinds[] = {"none", "solid", "gradient", "texture"};
    return QStringLiteral("%1 %2 to %3").arg(QLatin1String(kinds[f.Kind()]), Rgb(f.Color()), Rgb(f.ColorTo()));
}

// Kind() must be in 0..5 to index the name table. The result reads "kind colour wWidth", for
// example "dash 0,0,255 w2".
QString Describe(const TKyrVexCustomGraphicsStroke& s)
{
    static const char* const kinds[] = {"none", "solid", "dash", "dot", "dashdot", "dashdotdot"};
    return QStringLiteral("%1 %2 w%3").arg(QLatin1String(kinds[s.Kind()]), Rgb(s.Color())).arg(s.Width());
}

// Only colour and height are shown; name and style are checked separately where they matter. For
// example "69,69,69 h-11".
QString Describe(const TKyrVexGraphicsFont& f)
{
    return QStringLiteral("%1 h%2").arg(Rgb(f.Color())).arg(f.Height());
}

QString Describe(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString Describe(int v) { return QString::number(v); }
QString Describe(double v) { return QString::number(v); }

// Everything the chart owns in a fresh state.
struct Options {
    TKyrVexGanttChartAppearance Appearance;
    TKyrVexGanttTimelineOptions TimeLine;
    TKyrVexGanttTaskListOptions TaskList;
    TKyrVexGanttChartInteraction Interaction;
};

// One checked default: a name that is printed on mismatch, a lambda that renders the value from a
// fresh Options as text, and the expected text in the Describe formats above.
struct DefaultRow {
    const char* Name;
    std::function<QString(const Options&)> Actual;
    const char* Expected;
};

// Counts the notifications of one object.
struct Counter {
    // The handler keeps a pointer to this Counter, so the Counter must stay alive for as long as
    // the object it is attached to may call the handler.
    int Count = 0;
    TKyrVexNotifyEvent Handler() { return [this](QObject*) { ++Count; }; }
};

} // namespace

// Renders every default as text and compares strings, so one failure names the property and shows
// both values in one line.
TEST(GanttChartOptions, EveryDefaultIsAsDocumented)
{
    const QString solidGrey = QStringLiteral("solid 128,128,128 w1");
    const DefaultRow rows[] = {
        {"HeaderHeight", [](const Options& o) { return Describe(o.Appearance.HeaderHeight()); }, "52"},
        {"ItemHeight", [](const Options& o) { return Describe(o.Appearance.ItemHeight()); }, "30"},
        {"SplitterWidth", [](const Options& o) { return Describe(o.Appearance.SplitterWidth()); }, "6"},
        {"TaskListWidth", [](const Options& o) { return Describe(o.Appearance.TaskListWidth()); }, "300"},
        {"DependencyLine", [](const Options& o) { return Describe(o.Appearance.DependencyLine()); },
         "solid 46,95,223 w1"},
        // Item looks.
        {"Default.Fill", [](const Options& o) { return Describe(o.Appearance.DefaultItemAppearance().Fill()); },
         "solid 168,188,240 to 128,128,128"},
        {"Default.Stroke", [](const Options& o) { return Describe(o.Appearance.DefaultItemAppearance().Stroke()); },
         "solid 168,188,240 w1"},
        {"Default.ProgressFill",
         [](const Options& o) { return Describe(o.Appearance.DefaultItemAppearance().ProgressFill()); },
         "solid 103,138,229 to 128,128,128"},
        {"Default.ProgressStroke",
         [](const Options& o) { return Describe(o.Appearance.DefaultItemAppearance().ProgressStroke()); },
         "solid 103,138,229 w1"},
        {"Default.Rounding", [](const Options& o) { return Describe(o.Appearance.DefaultItemAppearance().Rounding()); },
         "6"},
        {"Default.Corners",
         [](const Options& o) { return Describe(int(o.Appearance.DefaultItemAppearance().Corners().toInt())); },
         "15"},
        {"Default.Font", [](const Options& o) { return Describe(o.Appearance.DefaultItemAppearance().Font()); },
         "69,69,69 h-11"},
        {"Unscheduled.Fill",
         [](const Options& o) { return Describe(o.Appearance.UnscheduledItemAppearance().Fill()); },
         "solid 203,204,205 to 128,128,128"},
        {"Unscheduled.Stroke",
         [](const Options& o) { return Describe(o.Appearance.UnscheduledItemAppearance().Stroke()); },
         "solid 203,204,205 w1"},
        {"Unscheduled.ProgressFill",
         [](const Options& o) { return Describe(o.Appearance.UnscheduledItemAppearance().ProgressFill()); },
         "solid 103,138,229 to 128,128,128"},
        {"Parent.Fill", [](const Options& o) { return Describe(o.Appearance.DefaultParentAppearance().Fill()); },
         "solid null to 128,128,128"},
        {"Parent.Stroke", [](const Options& o) { return Describe(o.Appearance.DefaultParentAppearance().Stroke()); },
         "solid 90,129,230 w1"},
        {"Parent.Font", [](const Options& o) { return Describe(o.Appearance.DefaultParentAppearance().Font()); },
         "69,69,69 h-11"},
        // Drawing switches.
        {"DrawParentTasks", [](const Options& o) { return Describe(o.Appearance.Options().DrawParentTasks()); },
         "true"},
        {"UseDefaultAppearance",
         [](const Options& o) { return Describe(o.Appearance.Options().UseDefaultAppearance()); }, "true"},
        {"UseParentAppearance", [](const Options& o) { return Describe(o.Appearance.Options().UseParentAppearance()); },
         "true"},
        {"DrawUnscheduledTasks",
         [](const Options& o) { return Describe(o.Appearance.Options().DrawUnscheduledTasks()); }, "true"},
        {"ShowProgress", [](const Options& o) { return Describe(o.Appearance.Options().ShowProgress()); }, "true"},
        {"DrawTaskName", [](const Options& o) { return Describe(o.Appearance.Options().DrawTaskName()); }, "true"},
        {"DrawTasksByState", [](const Options& o) { return Describe(o.Appearance.Options().DrawTasksByState()); },
         "false"},
        {"DrawSelectionGrip", [](const Options& o) { return Describe(o.Appearance.Options().DrawSelectionGrip()); },
         "true"},
        {"DrawHoverItem", [](const Options& o) { return Describe(o.Appearance.Options().DrawHoverItem()); }, "false"},
        // Timeline look.
        {"TL.Fill", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().Fill()); },
         "solid 255,255,255 to 128,128,128"},
        {"TL.Stroke", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().Stroke()); },
         "solid 169,169,169 w1"},
        {"TL.HeaderFill", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().HeaderFill()); },
         "solid 255,255,255 to 128,128,128"},
        {"TL.HeaderStroke", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().HeaderStroke()); },
         "solid 169,169,169 w1"},
        {"TL.VerticalStroke",
         [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().VerticalStroke()); },
         "solid 212,212,211 w1"},
        {"TL.HorizontalStroke",
         [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().HorizontalStroke()); },
         "solid 212,212,211 w1"},
        {"TL.VerticalSubStroke",
         [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().VerticalSubStroke()); },
         "solid 220,220,245 w1"},
        {"TL.InActiveFill", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().InActiveFill()); },
         "solid 230,230,240 to 128,128,128"},
        {"TL.ActiveFill", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().ActiveFill()); },
         "none 255,255,255 to 128,128,128"},
        {"TL.SelectedFill", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().SelectedFill()); },
         "solid 149,213,246 to 128,128,128"},
        {"TL.SelectedStroke",
         [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().SelectedStroke()); },
         "solid 48,155,239 w1"},
        {"TL.HoverFill", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().HoverFill()); },
         "solid 225,245,255 to 128,128,128"},
        {"TL.HoverStroke", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().HoverStroke()); },
         "solid 48,155,239 w1"},
        {"TL.HolidayFill", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().HolidayFill()); },
         "solid 230,230,240 to 128,128,128"},
        // Size 12 is 16 px, size 14 is 19 px.
        {"TL.HolidayFont", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().HolidayFont()); },
         "69,69,69 h-16"},
        {"TL.TimeFont", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().TimeFont()); },
         "69,69,69 h-16"},
        {"TL.TimeGroupFont",
         [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().TimeGroupFont()); },
         "69,69,69 h-19"},
        {"TL.GroupHeight", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().GroupHeight()); },
         "-1"},
        {"TL.Grip.Fill",
         [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().SelectionGripAppearance().Fill()); },
         "solid 255,255,255 to 128,128,128"},
        {"TL.Grip.Stroke",
         [](const Options& o) {
             // The grip look sits inside the timeline look, so it is reached through
             // TimeLineAppearance.
             return Describe(o.Appearance.TimeLineAppearance().SelectionGripAppearance().Stroke());
         },
         "solid 128,128,128 w1"},
        {"TL.Grip.DrawShape",
         [](const Options& o) {
             // Enum values are compared as integers, so the expected text is the enumerator's
             // number.
             return Describe(int(o.Appearance.TimeLineAppearance().SelectionGripAppearance().DrawShape()));
         },
         "0"},
        {"TL.TimeLineUnitWidth",
         [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().TimeLineUnitWidth()); }, "25"},
        {"TL.SizeAreaWidth", [](const Options& o) { return Describe(o.Appearance.TimeLineAppearance().SizeAreaWidth()); },
         "8"},
        {"TL.CurrentTimeLineColor",
         [](const Options& o) { return Rgb(o.Appearance.TimeLineAppearance().CurrentTimeLineColor()); },
         "255,165,0"},
        // Task list look.
        {"List.Fill", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().Fill()); },
         "solid 255,255,255 to 128,128,128"},
        {"List.Stroke", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().Stroke()); },
         "solid 169,169,169 w1"},
        {"List.HeaderFill", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().HeaderFill()); },
         "solid 255,255,255 to 128,128,128"},
        {"List.HeaderStroke",
         [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().HeaderStroke()); },
         "solid 169,169,169 w1"},
        {"List.SelectedFill",
         [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().SelectedFill()); },
         "solid 149,213,246 to 128,128,128"},
        {"List.SelectedStroke",
         [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().SelectedStroke()); },
         "solid 48,155,239 w1"},
        {"List.HoverFill", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().HoverFill()); },
         "solid 238,242,249 to 128,128,128"},
        {"List.HoverStroke", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().HoverStroke()); },
         "solid 48,155,239 w1"},
        {"List.Font", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().Font()); },
         "122,122,122 h-11"},
        {"List.SelectedFontColor",
         [](const Options& o) { return Rgb(o.Appearance.TaskListAppearance().SelectedFontColor()); }, "69,69,69"},
        {"List.HoverFontColor", [](const Options& o) { return Rgb(o.Appearance.TaskListAppearance().HoverFontColor()); },
         "0,0,0"},
        {"List.HeaderFont", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().HeaderFont()); },
         "69,69,69 h-19"},
        {"List.LineStroke", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().LineStroke()); },
         "dot null w1"},
        {"List.LevelIndent", [](const Options& o) { return Describe(o.Appearance.TaskListAppearance().LevelIndent()); },
         "20"},
        {"List.ExpandIcon",
         [](const Options& o) {
             const TKyrVexGraphicsPicture& p = o.Appearance.TaskListAppearance().ExpandIcon();
             // A picture is summed up as its vector flag and its size, not its content; the
             // drawing is checked in DefaultIconsRenderAsRingsWithChevrons.
             return QStringLiteral("%1 %2x%3").arg(Describe(p.IsVector())).arg(p.Width()).arg(p.Height());
         },
         "true 50x50"},
        {"List.CollapseIcon",
         [](const Options& o) {
             const TKyrVexGraphicsPicture& p = o.Appearance.TaskListAppearance().CollapseIcon();
             return QStringLiteral("%1 %2x%3").arg(Describe(p.IsVector())).arg(p.Width()).arg(p.Height());
         },
         "true 50x50"},
        // Splitter look.
        {"Split.Fill", [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().Fill()); },
         "solid 255,255,255 to 128,128,128"},
        {"Split.Stroke", [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().Stroke()); },
         "none 211,211,211 w1"},
        {"Split.DownFill", [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().DownFill()); },
         "solid 149,213,246 to 128,128,128"},
        {"Split.DownStroke", [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().DownStroke()); },
         "solid 48,155,239 w1"},
        {"Split.HoverFill", [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().HoverFill()); },
         "solid 238,242,249 to 128,128,128"},
        {"Split.HoverStroke", [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().HoverStroke()); },
         "solid 48,155,239 w1"},
        {"Split.ShowIndicator",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().ShowIndicator()); }, "false"},
        {"Split.Indicator", [](const Options& o) { return Describe(int(o.Appearance.SplitterAppearance().Indicator())); },
         "0"},
        {"Split.IndicatorMargin",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().IndicatorMargin()); }, "1"},
        {"Split.IndicatorFill",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().IndicatorFill()); },
         "solid 255,255,255 to 128,128,128"},
        {"Split.IndicatorStroke",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().IndicatorStroke()); },
         "solid 128,128,128 w1"},
        {"Split.IndicatorHoverFill",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().IndicatorHoverFill()); },
         "solid 255,255,255 to 128,128,128"},
        {"Split.IndicatorHoverStroke",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().IndicatorHoverStroke()); },
         "solid 128,128,128 w1"},
        {"Split.IndicatorDownFill",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().IndicatorDownFill()); },
         "solid 27,173,248 to 128,128,128"},
        {"Split.IndicatorDownStroke",
         [](const Options& o) { return Describe(o.Appearance.SplitterAppearance().IndicatorDownStroke()); },
         "solid 128,128,128 w1"},
        // Time axis.
        {"TimeLine.IsVisible", [](const Options& o) { return Describe(o.TimeLine.IsVisible()); }, "true"},
        {"TimeLine.TimeLineUnit", [](const Options& o) { return Describe(int(o.TimeLine.TimeLineUnit())); }, "1"},
        {"TimeLine.TimeLineFormat", [](const Options& o) { return o.TimeLine.TimeLineFormat(); }, "d"},
        {"TimeLine.TimeLineSpan", [](const Options& o) { return Describe(o.TimeLine.TimeLineSpan()); }, "1"},
        {"TimeLine.GroupUnit", [](const Options& o) { return Describe(int(o.TimeLine.GroupUnit())); }, "2"},
        {"TimeLine.GroupFormat", [](const Options& o) { return o.TimeLine.GroupFormat(); }, "mmm d"},
        {"TimeLine.GroupSpan", [](const Options& o) { return Describe(o.TimeLine.GroupSpan()); }, "1"},
        {"TimeLine.ShowGroup", [](const Options& o) { return Describe(o.TimeLine.ShowGroup()); }, "true"},
        {"TimeLine.StartOfWeekDay", [](const Options& o) { return Describe(int(o.TimeLine.StartOfWeekDay())); }, "0"},
        {"TimeLine.ShowTrackLine", [](const Options& o) { return Describe(o.TimeLine.ShowTrackLine()); }, "true"},
        {"TimeLine.ViewDateStart", [](const Options& o) { return Describe(o.TimeLine.ViewDateStart()); }, "0"},
        {"TimeLine.ViewDateEnd", [](const Options& o) { return Describe(o.TimeLine.ViewDateEnd()); }, "0"},
        // Task list options.
        {"TaskList.IsVisible", [](const Options& o) { return Describe(o.TaskList.IsVisible()); }, "true"},
        {"TaskList.SizeableColumns", [](const Options& o) { return Describe(o.TaskList.SizeableColumns()); }, "false"},
        {"TaskList.Columns",
         [](const Options& o) {
             // Each column is rendered as name/header/width/minimum width/alignment and the list
             // is joined in collection order, so the expected text also fixes the column order:
             // wbs is at index 0 and duration at index 4.
             QStringList columns;
             for (const TKyrVexGanttTaskListColumn* c : o.TaskList.Columns())
                 columns << QStringLiteral("%1/%2/%3/%4/%5")
                                .arg(c->Name(), c->HeaderText())
                                .arg(c->Width())
                                .arg(c->MinimumWidth())
                                .arg(int(c->HorizontalTextAlign()));
             return columns.join(u' ');
         },
         "wbs/WBS/100/0/1 taskname/Name/140/0/1 startdate/Start Date/80/0/1 enddate/End Date/80/0/1 "
         "duration/Duration/70/0/1 dependencies/Dependencies/80/0/1"},
        // Interaction.
        {"SelectItemOnRowClick", [](const Options& o) { return Describe(o.Interaction.SelectItemOnRowClick()); },
         "true"},
        {"ShowEditorOnDoubleClick", [](const Options& o) { return Describe(o.Interaction.ShowEditorOnDoubleClick()); },
         "true"},
        {"ShowEditorOnF2Press", [](const Options& o) { return Describe(o.Interaction.ShowEditorOnF2Press()); }, "true"},
        {"ShowEditorLockedProperty",
         [](const Options& o) { return Describe(o.Interaction.ShowEditorLockedProperty()); }, "true"},
        {"EnableMoveTasks", [](const Options& o) { return Describe(o.Interaction.EnableMoveTasks()); }, "true"},
        {"EnableSizeTasks", [](const Options& o) { return Describe(o.Interaction.EnableSizeTasks()); }, "true"},
        {"JumpToSelectedItemStartDate",
         [](const Options& o) { return Describe(o.Interaction.JumpToSelectedItemStartDate()); }, "true"},
    };
    // One fresh, const Options is shared by all rows; the lambdas take it by const reference and
    // so cannot change it.
    const Options options;
    for (const DefaultRow& row : rows)
        EXPECT_EQ(row.Actual(options), QString::fromUtf8(row.Expected)) << row.Name;
}

TEST(GanttChartOptions, DateFormatDefaultsToTheLocalesShortDatePattern)
{
    // A default-constructed QLocale holds the current default, which is restored after both
    // objects are built. This keeps later tests from running under en_US.
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The date format is taken from the default locale when the options are constructed, so each
    // object must be built while its locale is the default.
    const TKyrVexGanttTaskListOptions german;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const TKyrVexGanttTaskListOptions american;
    QLocale::setDefault(previous);
    // The expected strings show the locale patterns in the lower-case d/m/y letters that the task
    // list uses.
    EXPECT_EQ(german.DateFormat(), "dd.mm.yy");
    EXPECT_EQ(american.DateFormat(), "m/d/yy");
}

TEST(GanttChartOptions, AppearanceReportsSizesAndNestedChangesButNotTheDependencyLine)
{
    // Changed counts OnChanged and WidthSet counts OnTaskListWidthSet for one change applied to a
    // fresh appearance.
    struct Row {
        const char* Name;
        std::function<void(TKyrVexGanttChartAppearance&)> Change;
        int Changed;
        int WidthSet;
    };
    // Setting HeaderHeight to its default of 52 reports nothing, and TaskListWidth reports only
    // through the width event. The hover switch and the dependency line report nothing. Assigning
    // a default-constructed set of switches still reports once, even though it leaves
    // DrawHoverItem at its default.
    const Row rows[] = {
        {"HeaderHeight", [](auto& a) { a.SetHeaderHeight(40); }, 1, 0},
        {"same HeaderHeight", [](auto& a) { a.SetHeaderHeight(52); }, 0, 0},
        {"ItemHeight", [](auto& a) { a.SetItemHeight(20); }, 1, 0},
        {"SplitterWidth", [](auto& a) { a.SetSplitterWidth(8); }, 1, 0},
        {"TaskListWidth", [](auto& a) { a.SetTaskListWidth(250); }, 0, 1},
        {"bar fill colour", [](auto& a) { a.DefaultItemAppearance().Fill().SetColor(gcRed); }, 1, 0},
        {"parent font", [](auto& a) { a.DefaultParentAppearance().Font().SetHeight(-20); }, 1, 0},
        {"bar rounding", [](auto& a) { a.UnscheduledItemAppearance().SetRounding(2); }, 1, 0},
        {"switch", [](auto& a) { a.Options().SetShowProgress(false); }, 1, 0},
        {"hover switch", [](auto& a) { a.Options().SetDrawHoverItem(true); }, 0, 0},
        {"timeline grip", [](auto& a) { a.TimeLineAppearance().SelectionGripAppearance().Fill().SetColor(gcRed); }, 1,
         0},
        {"timeline unit width", [](auto& a) { a.TimeLineAppearance().SetTimeLineUnitWidth(30); }, 1, 0},
        {"list icon", [](auto& a) { a.TaskListAppearance().SetExpandIcon({}); }, 1, 0},
        {"list hover colour", [](auto& a) { a.TaskListAppearance().SetHoverFontColor(gcNull); }, 1, 0},
        {"splitter indicator", [](auto& a) { a.SplitterAppearance().SetIndicator(siLine); }, 1, 0},
        {"splitter fill", [](auto& a) { a.SplitterAppearance().Fill().SetColor(gcRed); }, 1, 0},
        {"dependency line", [](auto& a) { a.DependencyLine().SetColor(gcRed); }, 0, 0},
        {"setting the switches", [](auto& a) { a.SetOptions(TKyrVexGanttChartAppearanceOptions()); }, 1, 0},
    };
    // Each row builds its own appearance and counters, so one row's change cannot add to another
    // row's count.
    for (const Row& row : rows) {
        TKyrVexGanttChartAppearance appearance;
        Counter changed;
        int widthSet = 0;
        // Both handlers are attached before the change, since only later notifications reach them.
        appearance.OnChanged = changed.Handler();
        appearance.OnTaskListWidthSet = [&](QObject*, int) { ++widthSet; };
        row.Change(appearance);
        EXPECT_EQ(changed.Count, row.Changed) << row.Name;
        EXPECT_EQ(widthSet, row.WidthSet) << row.Name;
    }
}

// Assign copies sizes, item, timeline and list looks, switches and the dependency line as one
// change, but leaves the target's splitter look.
TEST(GanttChartOptions, CopyingAnAppearanceReportsOnceAndLeavesTheSplitterLook)
{
    TKyrVexGanttChartAppearance source;
    source.SetItemHeight(22);
    source.SetTaskListWidth(410);
    source.DefaultItemAppearance().Fill().SetKind(gfkGradient);
    source.DefaultItemAppearance().Font().SetStyle(fsBold);
    source.TimeLineAppearance().SetGroupHeight(20);
    source.TaskListAppearance().SetLevelIndent(12);
    source.Options().SetDrawTaskName(false);
    source.SplitterAppearance().SetShowIndicator(true);
    source.DependencyLine().SetWidth(2);

    TKyrVexGanttChartAppearance target;
    Counter changed;
    target.OnChanged = changed.Handler();
    // The nine changed members of source arrive through a single Assign call, and the check below
    // requires exactly one OnChanged for all of them.
    target.Assign(source);

    EXPECT_EQ(changed.Count, 1);
    EXPECT_EQ(target.ItemHeight(), 22);
    EXPECT_EQ(target.TaskListWidth(), 410);
    EXPECT_EQ(target.DefaultItemAppearance().Fill().Kind(), gfkGradient);
    EXPECT_EQ(target.DefaultItemAppearance().Font().Style(), TKyrVexFontStyles(fsBold));
    EXPECT_EQ(target.TimeLineAppearance().GroupHeight(), 20);
    EXPECT_EQ(target.TaskListAppearance().LevelIndent(), 12);
    EXPECT_FALSE(target.Options().DrawTaskName());
    EXPECT_EQ(target.DependencyLine().Width(), 2);
    EXPECT_FALSE(target.SplitterAppearance().ShowIndicator());
}

// Copies a task's own appearance, made of plain values, onto an item look whose members are
// graphics objects, with one notification in all.
TEST(GanttChartOptions, ItemLookCopiesEveryMemberOfATasksOwnAppearance)
{
    TKyrVexGanttTaskAppearance task;
    TKyrVexFillValue fill = task.Fill();
    fill.Kind = gfkGradient;
    fill.Color = gcRed;
    fill.ColorTo = gcBlue;
    fill.Orientation = gfoHorizontal;
    fill.TextureMode = gtmTile;
    task.SetFill(fill);
    task.SetStroke({.Color = gcBlue, .Kind = gskDash, .Width = 2});
    task.SetProgressFillColor(gcGreen);
    task.SetProgressStrokeColor(gcSilver);
    TKyrVexFontValue font = task.Font();
    font.Name = QStringLiteral("DejaVu Serif");
    font.Style = fsItalic;
    font.Color = gcWhite;
    task.SetFont(font);
    // A positive font height of 14 on the task arrives as -14 on the item, as "h-14" shows below.
    task.SetFontHeight(14);
    task.SetCorners(gcTopLeft);
    task.SetRounding(3);

    TKyrVexGanttItemAppearance item;
    Counter changed;
    item.OnChanged = changed.Handler();
    item.Assign(task);
    EXPECT_EQ(changed.Count, 1);
    EXPECT_EQ(Describe(item.Fill()), "gradient 255,0,0 to 0,0,255");
    EXPECT_EQ(item.Fill().Orientation(), gfoHorizontal);
    EXPECT_EQ(item.Fill().TextureMode(), gtmTile);
    EXPECT_EQ(Describe(item.Stroke()), "dash 0,0,255 w2");
    EXPECT_EQ(item.ProgressFill().Color(), gcGreen);
    EXPECT_EQ(item.ProgressStroke().Color(), gcSilver);
    EXPECT_EQ(Describe(item.Font()), "255,255,255 h-14");
    EXPECT_EQ(item.Font().Name(), "DejaVu Serif");
    EXPECT_EQ(item.Font().Style(), TKyrVexFontStyles(fsItalic));
    EXPECT_EQ(item.Corners(), TKyrVexGraphicsCorners(gcTopLeft));
    EXPECT_EQ(item.Rounding(), 3);
}

// An item's default stroke uses the fill colour and its progress stroke uses the progress colour.
// Setting strokes equal to those reports nothing; only the dash stroke, which differs in kind,
// reports once.
TEST(GanttChartOptions, AnEqualStrokeIsNotCopied)
{
    TKyrVexGanttItemAppearance item;
    Counter changed;
    item.OnChanged = changed.Handler();
    item.SetStroke(TKyrVexGraphicsStroke(gskSolid, TKyrVexGanttItemAppearance::DefaultFillColor));
    item.SetProgressStroke(TKyrVexGraphicsStroke(gskSolid, TKyrVexGanttItemAppearance::DefaultProgressColor));
    EXPECT_EQ(changed.Count, 0);
    item.SetStroke(TKyrVexGraphicsStroke(gskDash, TKyrVexGanttItemAppearance::DefaultFillColor));
    EXPECT_EQ(changed.Count, 1);
    EXPECT_EQ(item.Stroke().Kind(), gskDash);
}

// The timeline and list looks share fills and strokes, and map fonts one to one: list Font to
// timeline TimeFont, and list HeaderFont to timeline TimeGroupFont.
TEST(GanttChartOptions, TimelineAndListLooksCopyEachOthersSharedPartAndFonts)
{
    TKyrVexGanttTaskListAppearance list;
    list.HoverFill().SetColor(gcRed);
    list.Font().SetHeight(-9);
    list.HeaderFont().SetHeight(-21);
    TKyrVexGanttTimeLineAppearance timeline;
    timeline.Assign(list);
    EXPECT_EQ(timeline.HoverFill().Color(), gcRed);
    EXPECT_EQ(timeline.TimeFont().Height(), -9);
    EXPECT_EQ(timeline.TimeGroupFont().Height(), -21);
    // HolidayFont has no list counterpart, so it keeps its default of -16.
    EXPECT_EQ(timeline.HolidayFont().Height(), -16);

    timeline.SelectedStroke().SetColor(gcBlue);
    timeline.TimeFont().SetHeight(-30);
    TKyrVexGanttTaskListAppearance back;
    back.SetHoverFontColor(gcNull);
    // The copy back maps TimeFont (-30) to Font, and TimeGroupFont, which still holds -21 from the
    // first copy, to HeaderFont.
    back.Assign(timeline);
    EXPECT_EQ(back.SelectedStroke().Color(), gcBlue);
    EXPECT_EQ(back.Font().Height(), -30);
    EXPECT_EQ(back.HeaderFont().Height(), -21);

    // A list look from a list look leaves the hover text colour.
    TKyrVexGanttTaskListAppearance copy;
    copy.SetHoverFontColor(gcBlue);
    copy.Assign(back);
    EXPECT_EQ(copy.HoverFontColor(), gcBlue);
    EXPECT_EQ(copy.Font().Height(), -30);
}

// Assign copies the fill and stroke but not the shape, so the target keeps its default shape
// igsCircles.
TEST(GanttChartOptions, GripLookCopiesFillAndStrokeButNotTheShape)
{
    TKyrVexGanttItemGripAppearance source;
    source.Fill().SetColor(gcRed);
    source.Stroke().SetColor(gcBlue);
    source.SetDrawShape(igsLine);
    TKyrVexGanttItemGripAppearance target;
    target.Assign(source);
    EXPECT_EQ(target.Fill().Color(), gcRed);
    EXPECT_EQ(target.Stroke().Color(), gcBlue);
    EXPECT_EQ(target.DrawShape(), igsCircles);
    // Assign also takes a single fill, which replaces only the grip's fill.
    target.Assign(TKyrVexGraphicsFill(gfkSolid, gcGreen));
    EXPECT_EQ(target.Fill().Color(), gcGreen);
}

// ChangeScale(3, 2) scales by 1.5 and rounds halves away from zero. For example: unit width 25 →
// 37.5 → 38, item height 30 → 45, header 52 → 78, splitter 6 → 9, list width 300 → 450 (through
// the width event), size area 8 → 12, time font -16 → -24, rounding 6 → 9. All of this is one
// notification.
TEST(GanttChartOptions, RescalingRoundsHalfAwayFromZeroAndKeepsTheAutomaticGroupHeight)
{
    TKyrVexGanttChartAppearance appearance;
    int listWidth = 0;
    Counter changed;
    appearance.OnChanged = changed.Handler();
    appearance.OnTaskListWidthSet = [&](QObject*, int AWidth) { listWidth = AWidth; };
    appearance.ChangeScale(3, 2);
    EXPECT_EQ(changed.Count, 1);
    EXPECT_EQ(appearance.TimeLineAppearance().TimeLineUnitWidth(), 38);
    EXPECT_EQ(appearance.ItemHeight(), 45);
    EXPECT_EQ(appearance.HeaderHeight(), 78);
    EXPECT_EQ(appearance.SplitterWidth(), 9);
    EXPECT_EQ(listWidth, 450);
    // A group height of -1 is left unscaled rather than becoming -1.5 → -2.
    EXPECT_EQ(appearance.TimeLineAppearance().GroupHeight(), -1);
    EXPECT_EQ(appearance.TimeLineAppearance().SizeAreaWidth(), 12);
    EXPECT_EQ(appearance.TimeLineAppearance().TimeFont().Height(), -24);
    EXPECT_EQ(appearance.TimeLineAppearance().HolidayFont().Height(), -16); // not scaled
    EXPECT_EQ(appearance.DefaultItemAppearance().Rounding(), 9);
    EXPECT_EQ(appearance.DefaultItemAppearance().Font().Height(), -17); // -16.5
    EXPECT_EQ(appearance.TaskListAppearance().HeaderFont().Height(), -29); // -28.5

    // Once set, the group height scales like other sizes: 25 → 37.5 → 38.
    appearance.TimeLineAppearance().SetGroupHeight(25);
    appearance.ChangeScale(3, 2);
    EXPECT_EQ(appearance.TimeLineAppearance().GroupHeight(), 38);

    TKyrVexGanttTaskListOptions list;
    // Column widths scale too: taskname (index 1) 140 → 210 and duration (index 4) 70 → 105.
    list.ChangeScale(3, 2);
    EXPECT_EQ(list.Columns().Items(1)->Width(), 210);
    EXPECT_EQ(list.Columns().Items(4)->Width(), 105);
}

// Spans below one, 0 or -3, are stored as 1.
TEST(GanttChartOptions, TimelineOptionsStoreSpansOfAtLeastOneAndCopyWithoutViewDates)
{
    TKyrVexGanttTimelineOptions options;
    for (const int span : {0, -3}) {
        options.SetTimeLineSpan(span);
        options.SetGroupSpan(span);
        EXPECT_EQ(options.TimeLineSpan(), 1);
        EXPECT_EQ(options.GroupSpan(), 1);
    }
    Counter changed;
    options.OnChanged = changed.Handler();
    options.SetGroupFormat(QStringLiteral("mmmm"));
    options.SetViewDateStart(45000);
    // SetGroupFormat and SetViewDateStart each report once.
    EXPECT_EQ(changed.Count, 2);

    TKyrVexGanttTimelineOptions source;
    source.SetTimeLineUnit(gtuHour);
    source.SetTimeLineSpan(4);
    source.SetStartOfWeekDay(TKyrVexGanttDay::gdMonday);
    source.SetViewDateStart(46000);
    source.SetViewDateEnd(46100);
    // Assign writes values without notifying. The view dates are not copied, so ViewDateStart
    // keeps 45000 and ViewDateEnd keeps 0. GroupFormat is copied from source, so "mmmm" becomes
    // source's default "mmm d".
    options.Assign(source);
    EXPECT_EQ(changed.Count, 2) << "copying writes the values directly";
    EXPECT_EQ(options.TimeLineUnit(), gtuHour);
    EXPECT_EQ(options.TimeLineSpan(), 4);
    EXPECT_EQ(options.GroupFormat(), "mmm d");
    EXPECT_EQ(options.StartOfWeekDay(), TKyrVexGanttDay::gdMonday);
    EXPECT_EQ(options.ViewDateStart(), 45000);
    EXPECT_EQ(options.ViewDateEnd(), 0);
}

// Only the move and size switches report. The others change silently.
TEST(GanttChartOptions, OnlyTheMoveAndSizeSwitchesReportAndF2IsNotCopied)
{
    TKyrVexGanttChartInteraction interaction;
    Counter changed;
    interaction.OnChanged = changed.Handler();
    interaction.SetSelectItemOnRowClick(false);
    interaction.SetJumpToSelectedItemStartDate(false);
    interaction.SetShowEditorOnDoubleClick(false);
    interaction.SetShowEditorLockedProperty(false);
    interaction.SetShowEditorOnF2Press(false);
    EXPECT_EQ(changed.Count, 0);
    interaction.SetEnableMoveTasks(false);
    interaction.SetEnableSizeTasks(false);
    EXPECT_EQ(changed.Count, 2);

    TKyrVexGanttChartInteraction fresh;
    // Assign copies everything except ShowEditorOnF2Press, so fresh keeps true there although
    // interaction holds false.
    fresh.Assign(interaction);
    EXPECT_TRUE(fresh.ShowEditorOnF2Press());
    EXPECT_FALSE(fresh.SelectItemOnRowClick());
    EXPECT_FALSE(fresh.EnableSizeTasks());
}

// Changes are reported on three channels: OnChanged for visibility and column sizing,
// OnItemOptionsChanged for the date format, and OnColumnsChanged for the columns.
TEST(GanttChartOptions, TaskListOptionsTellHowMuchToRebuild)
{
    TKyrVexGanttTaskListOptions options;
    Counter changed, items, columns;
    options.OnChanged = changed.Handler();
    options.OnItemOptionsChanged = items.Handler();
    options.OnColumnsChanged = columns.Handler();

    options.SetIsVisible(false);
    options.SetSizeableColumns(true);
    options.SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    // Setting the same date format a second time reports nothing, which leaves items.Count at 1.
    options.SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    options.Columns().Items(0)->SetWidth(60);
    options.Columns().Items(0)->SetTag(7);
    // AddColumn takes name, header, width (50) and minimum width (10). This adds a seventh column
    // to the six defaults.
    options.Columns().AddColumn(QStringLiteral("progress"), QStringLiteral("Progress"), 50, 10);
    EXPECT_EQ(changed.Count, 2);
    EXPECT_EQ(items.Count, 1);
    EXPECT_EQ(columns.Count, 2) << "a width, then one added column; the tag reports nothing";

    TKyrVexGanttTaskListOptions copy;
    Counter copyChanged, copyItems, copyColumns;
    copy.OnChanged = copyChanged.Handler();
    copy.OnItemOptionsChanged = copyItems.Handler();
    copy.OnColumnsChanged = copyColumns.Handler();
    // Assign sends no OnChanged, and one notification each for item options and columns, however
    // many columns were copied.
    copy.Assign(options);
    EXPECT_EQ(copyChanged.Count, 0);
    EXPECT_EQ(copyItems.Count, 1);
    EXPECT_EQ(copyColumns.Count, 1);
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_TRUE(copy.SizeableColumns());
    EXPECT_EQ(copy.DateFormat(), "dd/mm/yyyy");
    ASSERT_EQ(copy.Columns().Count(), 7);
    EXPECT_EQ(copy.Columns().Items(0)->Width(), 60);
    EXPECT_EQ(copy.Columns().Items(0)->Tag(), 0) << "the tag is not copied";
    EXPECT_EQ(copy.Columns().Items(6)->MinimumWidth(), 10);
    // The copied column belongs to the copy's own collection, so Assign builds new columns rather
    // than sharing those of options.
    EXPECT_EQ(&copy.Columns().Items(6)->Collection(), &copy.Columns());
}

// Lookup is by exact, case-sensitive name: "Duration" and an empty name both give nullptr. Index
// is zero-based, so duration is 4.
TEST(GanttChartOptions, ColumnsAreFoundByTheirExactName)
{
    const TKyrVexGanttTaskListOptions options;
    const TKyrVexGanttTaskListColumn* column = options.Columns().GetColumnByName(QStringLiteral("duration"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Index(), 4);
    EXPECT_EQ(options.Columns().GetColumnByName(QStringLiteral("Duration")), nullptr);
    EXPECT_EQ(options.Columns().GetColumnByName(QString()), nullptr);
}

TEST(GanttChartOptions, DefaultIconsRenderAsRingsWithChevrons)
{
    const TKyrVexGanttTaskListAppearance look;
    // Each 50×50 icon is drawn 5 pixels in from the top, at x 5 and x 65, on a white image. The
    // PNG is written to the working directory so the result can be looked at.
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        look.ExpandIcon().Draw(painter, QRectF(0, 0, 50, 50), QRectF(5, 5, 50, 50), 1);
        look.CollapseIcon().Draw(painter, QRectF(0, 0, 50, 50), QRectF(65, 5, 50, 50), 1);
    }
    image.save(QDir::current().filePath(QStringLiteral("chart_default_icons.png")));
    // The ring at the left edge; the chevron's upper end lies at (21,15) when it points
    // right and at (15,21) when it points down.
    const auto dark = [&](int AX, int AY) { return qRed(image.pixel(AX + 5, AY + 5)) < 128; };
    // (1, 25) lies on the ring's left edge, at the icon's vertical middle.
    EXPECT_TRUE(dark(1, 25));
    EXPECT_TRUE(dark(21, 15));
    EXPECT_FALSE(dark(15, 21));
    // The collapse icon's coordinates are taken 60 further right, matching its rectangle at x 65.
    EXPECT_TRUE(dark(60 + 15, 21));
    EXPECT_FALSE(dark(60 + 21, 15));
}
