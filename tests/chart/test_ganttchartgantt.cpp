// The Gantt drawing of the timeline, and moving and sizing bars in work time.
#include "charttesting.h"

#include "chart/ganttchartpainter.h"
#include "chart/ganttcharttaskmover.h"
#include "core/datetimeformat.h"
#include "graphics/customcontrol.h"
#include "graphics/graphicscontextrecording.h"
#include "model/gantttaskdependency.h"
#include "model/gantttaskstates.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using enum TKyrVexGanttDurationType;

// A: Monday 4 March, 2 work days, 40 % done; B: after A (finish to start); M: a marker.
struct GanttFixture {
    // A chart 1400 by 300 pixels, wide enough for several weeks of day units.
    std::unique_ptr<TKyrVexGanttChart> Chart = MakeChart(1400, 300);
    TKyrVexGanttTask* A = nullptr;
    TKyrVexGanttTask* B = nullptr;
    TKyrVexGanttTask* M = nullptr;

    GanttFixture()
    {
        TKyrVexGanttProject& project = *Chart->Project();
        // Sample work time: Monday to Friday from 08:00, the calendar the snapping tests below
        // rely on.
        project.WorkTime().SetSampleData();
        // A starts Monday 4 March at 08:00, lasts two work days and is 40 % done.
        A = project.AddTask("A", {}, MarchAt(4, 8), 2, gdtWorkDays, 40, nullptr);
        // B follows A finish to start, lasts one work day and has no delay.
        B = A->AddDependentTask("B", {}, TKyrVexGanttTaskDependencyType::gtdFinishToStart, 1, gdtWorkDays, 0,
                                gdtSeconds, 0, nullptr);
        // M has no length and sits on Wednesday 6 March at 08:00; as an event marker it is drawn
        // as a diamond.
        M = project.AddTask("M", {}, MarchAt(6, 8), 0, gdtSeconds, 0, nullptr);
        M->SetIsEventMarker(true);
        // Rebuilds the rows so that each task has its item before a test looks.
        Chart->UpdateGanttChart();
    }
    TKyrVexGanttTimelineItem& ItemOf(const TKyrVexGanttTask* task)
    {
        // The task must have a row: GetRowByTask gives -1 for a hidden task, which is no valid
        // index.
        return *Chart->Timeline()->Items()[Chart->GetRowByTask(task)];
    }
};

} // namespace

TEST(GanttChartDrawing, BarsProgressMarkersAndArrowsLandWhereTheirTasksAre)
{
    GanttFixture f;
    TKyrVexGanttChartPainter& painter = f.Chart->Painter();
    QHash<const TKyrVexGanttTask*, QRectF> bars, progress, markers;
    QPointF arrowEnd;
    QRectF arrowHead;
    // Each after-draw hook records the rectangle the painter used, keyed by task.
    painter.OnAfterDrawGanttTimeLineItem = [&](auto*, auto&, TKyrVexGanttTask* t, const auto& p) { bars[t] = p.DrawRect; };
    painter.OnAfterDrawGanttTimeLineItemProgress = [&](auto*, auto&, TKyrVexGanttTask* t, const auto& p) {
        progress[t] = p.DrawRect;
    };
    painter.OnAfterDrawGanttTimeLineEventMarker = [&](auto*, auto&, TKyrVexGanttTask* t, const auto& p) {
        markers[t] = p.DrawRect;
    };
    // The only dependency is A to B, so the line end and head recorded are that one's.
    painter.OnAfterDrawGanttTimeLineDependency = [&](auto*, auto&, const auto& p, auto*) { arrowEnd = p.EndPoint; };
    painter.OnAfterDrawGanttTimeLineDependencyArrow = [&](auto*, auto&, const auto& p, auto*) {
        arrowHead = p.DrawRect;
    };
    (void)f.Chart->grab();

    // Grabbing the chart paints it, which fires the hooks.
    ASSERT_TRUE(bars.contains(f.A) && bars.contains(f.B));
    const QRectF itemA = f.ItemOf(f.A).GetFirstRect();
    // The bar sits in its item's row, inset by the margins.
    EXPECT_NEAR(bars[f.A].left(), itemA.left() + 2, 0.01);
    EXPECT_NEAR(bars[f.A].top(), itemA.top() + 1, 0.01);
    // At 40 % done, the progress part is 0.4 of the bar's width.
    EXPECT_NEAR(progress[f.A].width(), 0.4 * bars[f.A].width(), 0.01);
    EXPECT_FALSE(progress.contains(f.B)) << "no progress part at 0 %";
    // The marker is a diamond centred on its moment, and is never drawn as a bar.
    ASSERT_TRUE(markers.contains(f.M));
    EXPECT_FALSE(bars.contains(f.M));
    // Its moment: where a bar starting at the same time would start, within the pixels the
    // timeline rounds item rectangles to.
    const double perDay = f.ItemOf(f.A).GetFirstRect().width() / (f.ItemOf(f.A).EndTime() - f.ItemOf(f.A).StartTime());
    EXPECT_NEAR(markers[f.M].center().x(), itemA.left() + (f.M->ScheduledStart() - f.A->ScheduledStart()) * perDay, 2);
    // Equal width and height make the diamond's bounding square.
    EXPECT_NEAR(markers[f.M].width(), markers[f.M].height(), 0.01);
    // The finish-to-start line enters B's left edge, its head just before it.
    EXPECT_NEAR(arrowEnd.x(), bars[f.B].left(), 0.01);
    EXPECT_GT(arrowEnd.y(), bars[f.B].top());
    EXPECT_LT(arrowEnd.y(), bars[f.B].bottom());
    // The head's right edge touches B's left edge, so the line's last point and the head's tip
    // meet there.
    EXPECT_NEAR(arrowHead.right(), bars[f.B].left(), 0.01);
}

// The fill and outline each task's bar was drawn with, read from the recording backend at
// the moment the bar's after event fires (its round rectangle is the last one recorded).
struct TBarColours {
    TKyrVexRecordedFill Fill;
    TKyrVexRecordedStroke Stroke;
};
// Paints the timeline into a recording context and, each time a bar or marker is finished, reads
// the latest fill and outline from the recording.
QHash<const TKyrVexGanttTask*, TBarColours> RecordBarColours(TKyrVexGanttChart& chart)
{
    auto context = std::make_unique<TKyrVexGraphicsContextRecording>();
    const TKyrVexGraphicsRecording& recording = context->Recording();
    QHash<const TKyrVexGanttTask*, TBarColours> colours;
    chart.Painter().OnAfterDrawGanttTimeLineItem = [&](auto*, auto&, TKyrVexGanttTask* task, const auto&) {
        const auto outlines = recording.Filter(TKyrVexGraphicsOperationKind::DrawRoundRect);
        const auto fills = recording.Filter(TKyrVexGraphicsOperationKind::FillRoundRect);
        // If no round rectangle has been filled yet, the fill is recorded as gfkNone.
        colours[task] = {fills.isEmpty() ? TKyrVexRecordedFill{gfkNone} : fills.last().Fill, outlines.last().Stroke};
    };
    chart.Painter().OnAfterDrawGanttTimeLineEventMarker = [&](auto*, auto&, TKyrVexGanttTask* task, const auto&) {
        const auto paths = recording.Filter(TKyrVexGraphicsOperationKind::DrawPath);
        // A marker is drawn as a path, so both its fill and its outline are read from the last
        // path.
        colours[task] = {paths.last().Fill, paths.last().Stroke};
    };
    // Moving the unique pointer leaves the context object where it is, so the recording reference
    // taken above still names it.
    TKyrVexGraphics graphics(std::move(context));
    chart.Timeline()->PaintTo(graphics);
    // The hooks capture this function's locals by reference, so they are cleared before those
    // locals go.
    chart.Painter().OnAfterDrawGanttTimeLineItem = nullptr;
    chart.Painter().OnAfterDrawGanttTimeLineEventMarker = nullptr;
    return colours;
}

TEST(GanttChartDrawing, BarColoursComeFromTheOptionsTheTasksOwnLookOrItsState)
{
    constexpr TColor own = KyrVexRGB(10, 200, 30);
    constexpr TColor ownParent = KyrVexRGB(200, 10, 30);
    constexpr TColor markerOwn = KyrVexRGB(90, 0, 90);
    constexpr TColor stateFill = KyrVexRGB(250, 120, 0);
    constexpr TColor stateStroke = KyrVexRGB(120, 60, 0);
    auto chart = MakeChart(1400, 300);
    TKyrVexGanttProject& project = *chart->Project();
    project.SetNowFunction(&ChartTestNow);
    TKyrVexGanttTask* parent = AddTaskWithTwoSubTasks(project);
    TKyrVexGanttTask* leaf = parent->SubTasks().Items(0);
    TKyrVexGanttTask* unscheduled = project.AddTask("U", {}, 0, 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* marker = project.AddTask("M", {}, MarchAt(6, 8), 0, gdtSeconds, 0, nullptr);
    marker->SetIsEventMarker(true);
    // Own fills for a leaf, the parent and the marker; the unscheduled task gets none.
    leaf->TaskAppearance().SetFillColor(own);
    parent->TaskAppearance().SetFillColor(ownParent);
    marker->TaskAppearance().SetFillColor(markerOwn);
    // One state, its fill turned into a gradient, is given to every task.
    TKyrVexGanttTaskState* state = project.States().AddStateWithStrokeColor("Hot", stateFill, stateStroke, 7, 0, 0);
    TKyrVexFillValue gradient = state->Fill();
    gradient.Kind = gfkGradient;
    state->SetFill(gradient);
    for (TKyrVexGanttTask* task : {leaf, parent, unscheduled, marker})
        task->SetTaskState(state);
    chart->UpdateGanttChart();

    struct Case {
        const char* name;
        bool useDefault, useParent, byState;
        TColor leafFill, parentStroke, unscheduledFill, markerFill;
    };
    const TKyrVexGanttChartAppearance& a = chart->Appearance();
    const TColor item = a.DefaultItemAppearance().Fill().Color();
    const TColor parentLine = a.DefaultParentAppearance().Stroke().Color();
    const TColor grey = a.UnscheduledItemAppearance().Fill().Color();
    // The parent's own outline colour is read from the task, not set here.
    const TColor ownLine = parent->TaskAppearance().StrokeColor();
    // Each case sets the three options and names the colour each kind of task must get: the
    // default item fill, the task's own fill, or the state's colours, and for the parent's outline
    // its own, the default parent look or the state's.
    const Case cases[] = {
        {"defaults", true, true, false, item, parentLine, grey, item},
        {"the task's own look", false, false, false, own, ownLine, grey, markerOwn},
        {"own look for leaves, the parent look for parents", false, true, false, own, parentLine, grey,
         markerOwn},
        {"by state, over the defaults", true, true, true, stateFill, stateStroke, grey, stateFill},
        {"by state, over the own look", false, false, true, stateFill, stateStroke, grey, stateFill},
    };
    for (const Case& c : cases) {
        TKyrVexGanttChartAppearanceOptions& options = chart->Appearance().Options();
        options.SetUseDefaultAppearance(c.useDefault);
        options.SetUseParentAppearance(c.useParent);
        options.SetDrawTasksByState(c.byState);
        const auto colours = RecordBarColours(*chart);
        ASSERT_TRUE(colours.contains(leaf) && colours.contains(parent) && colours.contains(unscheduled)) << c.name;
        EXPECT_EQ(colours[leaf].Fill.Color, c.leafFill) << c.name;
        // Although the state's fill is a gradient, the leaf's bar stays solid in every case: a
        // state lends its colour only.
        EXPECT_EQ(colours[leaf].Fill.Kind, gfkSolid) << c.name << ": a state's colour keeps the chosen fill kind";
        EXPECT_EQ(colours[parent].Stroke.Color, c.parentStroke) << c.name;
        EXPECT_EQ(colours[unscheduled].Fill.Color, c.unscheduledFill) << c.name << ": unscheduled is always grey";
        EXPECT_EQ(colours[marker].Fill.Color, c.markerFill) << c.name;
    }
}

TEST(GanttChartDrawing, GripsShowOnlyAtFreeEndsAndTheirEventsMayDrawTheOthers)
{
    GanttFixture f;
    f.B->PlannedDuration().SetDuration(gdtWorkDays, 3); // wide enough for two grips and a name
    f.Chart->SelectTask(f.B); // B's start is held by its finish-to-start dependency
    TKyrVexGanttChartPainter& painter = f.Chart->Painter();
    QStringList asked, drawn;
    QRectF text, bar;
    bool forceLeft = false;
    // The before hooks log whether the chart meant to draw each grip; the left one can be forced
    // on through the handler.
    painter.OnBeforeDrawGanttTimeLineItemLeftGrip = [&](auto*, auto&, TKyrVexGanttTask*, auto& params, bool&, bool&) {
        asked << QStringLiteral("left %1").arg(params.DrawGrip);
        params.DrawGrip = params.DrawGrip || forceLeft;
    };
    painter.OnBeforeDrawGanttTimeLineItemRightGrip = [&](auto*, auto&, TKyrVexGanttTask*, auto& params, bool&, bool&) {
        asked << QStringLiteral("right %1").arg(params.DrawGrip);
    };
    painter.OnAfterDrawGanttTimeLineItemLeftGrip = [&](auto*, auto&, auto*, const auto&) { drawn << "left"; };
    painter.OnAfterDrawGanttTimeLineItemRightGrip = [&](auto*, auto&, auto*, const auto& params) {
        drawn << "right";
        EXPECT_EQ(params.DrawShape, igsCircles);
    };
    painter.OnAfterDrawGanttTimeLineItem = [&](auto*, auto&, TKyrVexGanttTask* t, const auto& p) {
        if (t == f.B)
            bar = p.DrawRect;
    };
    painter.OnAfterDrawGanttTimeLineItemText = [&](auto*, auto&, TKyrVexGanttTask* t, const auto& p, const QString&) {
        if (t == f.B)
            text = p.DrawRect;
    };
    const TKyrVexGraphicsRecording recording = KyrVexRecordControl(*f.Chart->Timeline());
    EXPECT_EQ(asked, QStringList({"left 0", "right 1"})) << "only the selected bar has grips";
    // Only the right grip, at B's free end, is drawn.
    EXPECT_EQ(drawn, QStringList({"right"}));
    // Three circles of the grip's colour for the one grip drawn.
    const TColor gripColour = f.Chart->Appearance().TimeLineAppearance().SelectionGripAppearance().Fill().Color();
    int circles = 0;
    // A filled ellipse counts when it has the grip's colour and lies inside B's bar.
    for (const TKyrVexGraphicsOperation& op : recording.Filter(TKyrVexGraphicsOperationKind::FillEllipse))
        circles += op.Fill.Color == gripColour && bar.contains(op.Rect);
    EXPECT_EQ(circles, 3);
    // The name starts after the undrawn left grip's area: margin, grip, margin.
    EXPECT_NEAR(text.left(), bar.left() + 2 + 4 + 2, 0.01);

    forceLeft = true;
    asked.clear();
    drawn.clear();
    (void)KyrVexRecordControl(*f.Chart->Timeline());
    EXPECT_EQ(drawn, QStringList({"left", "right"})) << "a handler may draw a grip the chart leaves out";
}

TEST(GanttChartDrawing, TheSelectedRowIsFramedInsideItsCellsInsteadOfTheGridLines)
{
    GanttFixture f;
    f.Chart->SelectTask(f.B);
    const int row = f.Chart->GetRowByTask(f.B);
    const TColor frame = f.Chart->Appearance().TimeLineAppearance().SelectedStroke().Color();
    int rowCells = 0;
    f.Chart->Painter().OnAfterDrawGanttTimeLineCell = [&](auto*, auto&, TKyrVexGanttTask*, const auto& params) {
        // Counts the cells of B's row that are drawn as selected.
        rowCells += params.Row == row && params.Selected;
    };
    const TKyrVexGraphicsRecording recording = KyrVexRecordControl(*f.Chart->Timeline());
    ASSERT_GT(rowCells, 0);
    // The row's cells are those filled with the selection's colour.
    const TColor selectedFill = f.Chart->Appearance().TimeLineAppearance().SelectedFill().Color();
    QRectF rowCell;
    // The last rectangle filled in the selection colour is taken as one of the row's cells.
    for (const TKyrVexGraphicsOperation& op : recording.Filter(TKyrVexGraphicsOperationKind::FillRect))
        if (op.Fill.Color == selectedFill)
            rowCell = op.Rect;
    ASSERT_FALSE(rowCell.isNull());
    QSet<double> framed;
    // Horizontal lines in the frame colour; each y goes into a set, so lines repeated across cells
    // count once.
    for (const TKyrVexGraphicsOperation& op : recording.Filter(TKyrVexGraphicsOperationKind::DrawLine))
        if (op.Stroke.Color == frame && op.Points.size() == 2 && op.Points[0].y() == op.Points[1].y())
            framed << op.Points[0].y();
    // Two lines, one pixel inside the row's top and bottom.
    EXPECT_EQ(framed, (QSet<double>{rowCell.top() + 1, rowCell.bottom() - 1}));
}

TEST(GanttChartDrawing, ANameIsClippedToItsBarUnlessAHandlerMovesItsRectangle)
{
    GanttFixture f;
    f.B->PlannedDuration().SetDuration(gdtWorkDays, 2);
    TKyrVexGanttChartPainter& painter = f.Chart->Painter();
    QRectF barB;
    painter.OnAfterDrawGanttTimeLineItem = [&](auto*, auto&, TKyrVexGanttTask* t, const auto& p) {
        if (t == f.B)
            barB = p.DrawRect;
    };
    // Finds the drawn text "B", or returns an empty operation, which the assertion on its text
    // then catches.
    const auto nameOfB = [&](const TKyrVexGraphicsRecording& recording) {
        for (const TKyrVexGraphicsOperation& op : recording.Filter(TKyrVexGraphicsOperationKind::DrawText))
            if (op.Text == "B")
                return op;
        return TKyrVexGraphicsOperation{};
    };
    const TKyrVexGraphicsOperation inside = nameOfB(KyrVexRecordControl(*f.Chart->Timeline()));
    ASSERT_EQ(inside.Text, "B");
    ASSERT_TRUE(inside.Clip.has_value());
    // The bar's rectangle less the margins; nothing of the name leaves it.
    EXPECT_NEAR(inside.Rect.left(), barB.left() + 2, 0.01);
    // The clip ends no further right than the bar.
    EXPECT_LE(inside.Clip->right(), barB.right());
    // An application that wants short bars' names beside them moves the text rectangle.
    painter.OnBeforeDrawGanttTimeLineItemText = [&](auto*, auto&, TKyrVexGanttTask*, auto& params, QString&, bool&,
                                                    bool&) {
        // The handler moves the text 4 pixels right of the bar and makes it 100 pixels wide.
        params.DrawRect = QRectF(barB.right() + 4, params.DrawRect.top(), 100, params.DrawRect.height());
    };
    const TKyrVexGraphicsOperation beside = nameOfB(KyrVexRecordControl(*f.Chart->Timeline()));
    EXPECT_NEAR(beside.Rect.left(), barB.right() + 4, 0.01);
    ASSERT_TRUE(beside.Clip.has_value());
    // The clip follows the moved rectangle, 100 pixels wide instead of the bar's width.
    EXPECT_NEAR(beside.Clip->width(), 100, 0.01);
}

TEST(GanttChartDrawing, DependencyRoutesFollowTheirTypeOnWholePixels)
{
    using enum TKyrVexGanttTaskDependencyType;
    // Route points from the predecessor's bar P and the dependent's bar T (on whole pixels).
    using TRoute = QList<QPointF>;
    struct Case {
        const char* name;
        TKyrVexGanttTaskDependencyType type;
        double delayDays;
        // Builds the route expected from the start point s on P's bar, the end point e on T's bar
        // and the detour height above T.
        std::function<TRoute(QPointF s, QPointF e, double detourY)> expected;
    };
    const Case cases[] = {
        {"finish to start with room: an elbow before the bar", gtdFinishToStart, 2,
         [](QPointF s, QPointF e, double) {
             // Two days of delay leave room for a 20-pixel elbow before T; the route stops 2
             // pixels short of T's edge, where the head begins.
             return TRoute{s, {e.x() - 20, s.y()}, {e.x() - 20, e.y()}, {e.x() - 2, e.y()}};
         }},
        {"finish to start without room: out right, over the bar, down into its start", gtdFinishToStart, 0,
         [](QPointF s, QPointF e, double y) {
             // With no delay T starts where P ends, so the line goes 20 pixels right, to 3 pixels
             // above T's bar, back to 20 pixels before T, and into its start.
             return TRoute{s, {s.x() + 20, s.y()}, {s.x() + 20, y}, {e.x() - 20, y}, {e.x() - 20, e.y()},
                           {e.x() - 2, e.y()}};
         }},
        {"finish to finish: into the end from the right", gtdFinishToFinish, 0,
         [](QPointF s, QPointF e, double) {
             // Finish to finish turns 20 pixels right of whichever end lies further right, then
             // enters T's end from the right.
             const double x = std::max(s.x(), e.x()) + 20;
             return TRoute{s, {x, s.y()}, {x, e.y()}, {e.x() + 2, e.y()}};
         }},
        {"start to start: from the start, into the start", gtdStartToStart, 1,
         [](QPointF s, QPointF e, double) {
             // Start to start turns 20 pixels left of whichever start lies further left.
             const double x = std::min(s.x(), e.x()) - 20;
             return TRoute{s, {x, s.y()}, {x, e.y()}, {e.x() - 2, e.y()}};
         }},
        {"start to finish, ending a weekend before the start: an elbow into the end", gtdStartToFinish, 0,
         [](QPointF s, QPointF e, double) {
             // With no delay, T ends at P's start; the elbow sits 20 pixels right of T's end and
             // the line enters that end from the right.
             return TRoute{s, {e.x() + 20, s.y()}, {e.x() + 20, e.y()}, {e.x() + 2, e.y()}};
         }},
    };
    for (const Case& c : cases) {
        auto chart = MakeChart(1400, 300);
        TKyrVexGanttProject& project = *chart->Project();
        project.WorkTime().SetSampleData();
        TKyrVexGanttTask* p = project.AddTask("P", {}, MarchAt(4, 8), 2, gdtWorkDays, 0, nullptr);
        // The delay is given in work days.
        TKyrVexGanttTask* t = p->AddDependentTask("T", {}, c.type, 2, gdtWorkDays, c.delayDays, gdtWorkDays, 0, nullptr);
        chart->UpdateGanttChart();
        QHash<const TKyrVexGanttTask*, QRectF> bars;
        chart->Painter().OnAfterDrawGanttTimeLineItem = [&](auto*, auto&, TKyrVexGanttTask* task, const auto& params) {
            bars[task] = params.DrawRect;
        };
        const TKyrVexGraphicsRecording recording = KyrVexRecordControl(*chart->Timeline());
        ASSERT_TRUE(bars.contains(p) && bars.contains(t)) << c.name;
        const TColor line = chart->Appearance().DependencyLine().Color();
        TRoute route;
        // Only lines in the dependency colour count; each segment must start where the last one
        // ended, and the route collects the points in order.
        for (const TKyrVexGraphicsOperation& op : recording.Filter(TKyrVexGraphicsOperationKind::DrawLine)) {
            if (op.Stroke.Color != line)
                continue;
            if (route.isEmpty())
                route << op.Points[0];
            EXPECT_EQ(route.last(), op.Points[0]) << c.name << ": one connected route";
            route << op.Points[1];
        }
        const bool fromStart = c.type == gtdStartToStart || c.type == gtdStartToFinish;
        const bool intoStart = c.type == gtdStartToStart || c.type == gtdFinishToStart;
        const QRectF& pb = bars[p];
        const QRectF& tb = bars[t];
        // Points are floored to whole pixels: the start on P's start or end, the end on T's start
        // or end, each at its bar's vertical centre.
        const QPointF start(std::floor(fromStart ? pb.left() : pb.right()), std::floor(pb.center().y()));
        const QPointF end(std::floor(intoStart ? tb.left() : tb.right()), std::floor(tb.center().y()));
        // The detour height is 3 pixels above T's bar.
        EXPECT_EQ(route, c.expected(start, end, std::floor(tb.top() - 3))) << c.name;
        // One head, filled in the line's colour, its tip on the bar's edge.
        const auto heads = recording.Filter(TKyrVexGraphicsOperationKind::FillPath);
        ASSERT_FALSE(heads.isEmpty()) << c.name;
        EXPECT_EQ(heads.last().Fill.Color, line) << c.name;
        // The head points into the edge: entering a start, its right edge lies on it; entering an
        // end, its left edge does.
        EXPECT_NEAR(intoStart ? heads.last().Path.ToPainterPath().boundingRect().right()
                              : heads.last().Path.ToPainterPath().boundingRect().left(),
                    end.x(), 0.01)
            << c.name;
    }
}

TEST(GanttChartDrawing, HeaderLabelsStartAtTheirPeriodsAndTheFirstCellCarriesOne)
{
    GanttFixture f;
    // Weeks start on Monday.
    f.Chart->TimeLineOptions().SetStartOfWeekDay(TKyrVexGanttDay::gdMonday);
    TKyrVexGanttChartPainter& painter = f.Chart->Painter();
    QList<TDateTime> weeks;
    // Every group label's time is recorded, and each label must have a width.
    painter.OnAfterDrawGanttTimeLineGroupTime = [&](auto*, auto&, TDateTime t, const QRectF& r) {
        weeks << t;
        EXPECT_GT(r.width(), 0);
    };
    (void)f.Chart->grab();
    ASSERT_GE(weeks.size(), 2);
    // All labels but the leftmost start on a Monday (DayOfWeek: Monday = 1).
    for (qsizetype i = 1; i < weeks.size(); ++i)
        EXPECT_EQ(TKyrVexDateTime::DayOfWeek(weeks[i]), 1) << i;
    // 4 March is a Monday, so 11 March is a week boundary and Tuesday 12 March is not.
    EXPECT_TRUE(painter.IsGroupBoundary(MarchAt(11, 0), true));
    EXPECT_FALSE(painter.IsGroupBoundary(MarchAt(12, 0), true));
    // The week holding Wednesday 13 March ends at Monday 18 March, 00:00.
    EXPECT_NEAR(painter.PeriodEnd(MarchAt(13, 0), true), MarchAt(18, 0), 1e-9);
}

TEST(GanttChartDrawing, SampleProjectPicturesInDayAndWeekViews)
{
    auto chart = MakeChart(1400, 420);
    // A fixed now keeps the pictures the same from run to run.
    chart->Project()->SetNowFunction(&ChartTestNow);
    chart->SetSampleData();
    // Row 2 is selected so that the pictures show a selection.
    chart->SelectTask(chart->GetTaskByRow(2));
    ASSERT_TRUE(chart->grab().toImage().save(RenderPath(QStringLiteral("gantt_day.png"))));
    // Week units under month groups, 12 pixels per week.
    chart->TimeLineOptions().SetTimeLineUnit(gtuWeek);
    chart->TimeLineOptions().SetGroupUnit(gtuMonth);
    chart->TimeLineOptions().SetGroupFormat(QStringLiteral("mmmm yyyy"));
    chart->Appearance().TimeLineAppearance().SetTimeLineUnitWidth(12);
    chart->TimeLineOptions().SetTimeLineFormat(QStringLiteral("mmm d"));
    chart->UpdateGanttChart();
    ASSERT_TRUE(chart->grab().toImage().save(RenderPath(QStringLiteral("gantt_week.png"))));
    // The same week view with bars coloured by state.
    chart->Appearance().Options().SetDrawTasksByState(true);
    ASSERT_TRUE(chart->grab().toImage().save(RenderPath(QStringLiteral("gantt_week_states.png"))));
    // Hour units under day groups, 25 pixels per hour.
    chart->TimeLineOptions().SetTimeLineUnit(gtuHour);
    chart->TimeLineOptions().SetGroupUnit(gtuDay);
    chart->TimeLineOptions().SetTimeLineFormat(QStringLiteral("hh"));
    chart->TimeLineOptions().SetGroupFormat(QStringLiteral("ddd d mmm"));
    chart->Appearance().TimeLineAppearance().SetTimeLineUnitWidth(25);
    ASSERT_TRUE(chart->grab().toImage().save(RenderPath(QStringLiteral("gantt_hour.png"))));
}

// ---- moving and sizing --------------------------------------------------------

TEST(GanttChartMoving, AMoveSnapsToWorkTimeInTheDirectionOfTheDragAndWritesAtRelease)
{
    struct Case {
        const char* name;
        TDateTime proposal;
        TDateTime expected;
    };
    // Work days Monday to Friday from 08:00; A starts Monday 4 March 08:00.
    const Case cases[] = {
        {"later onto a Saturday: next work start", MarchAt(9, 12), MarchAt(11, 8)},
        {"earlier onto a Sunday: previous work start", MarchAt(3, 12), MarchAt(1, 8)},
    };
    for (const Case& c : cases) {
        GanttFixture f;
        TKyrVexGanttTimeline& timeline = *f.Chart->Timeline();
        TKyrVexGanttTimelineItem& item = f.ItemOf(f.A);
        TDateTime start = c.proposal;
        // The proposal keeps the bar two days long.
        TDateTime end = c.proposal + 2;
        int position = item.Resource();
        bool canMove = true;
        // The before-move hook snaps the start in place: moving later onto Saturday 9 March lands
        // on Monday 11 March 08:00, moving earlier onto Sunday 3 March on Friday 1 March 08:00.
        timeline.OnBeforeMoveItem(&timeline, &item, start, end, position, canMove);
        EXPECT_TRUE(canMove) << c.name;
        EXPECT_NEAR(start, c.expected, 1e-6) << c.name;
        EXPECT_NEAR(f.A->PlannedStart(), MarchAt(4, 8), 1e-6) << c.name << ": nothing written while dragging";
        // Only the after-move hook writes the new start to the task.
        timeline.OnAfterMoveItem(&timeline, &item, start, end, position);
        EXPECT_NEAR(f.A->ScheduledStart(), c.expected, 1e-6) << c.name;
        // The scheduler moved the dependant after A's new end.
        EXPECT_GE(f.B->ScheduledStart(), f.A->ScheduledEnd() - 1e-6) << c.name;
    }
}

TEST(GanttChartMoving, ADragThatEndsWhereItBeganPutsTheBarBackOnItsTask)
{
    GanttFixture f;
    TKyrVexGanttTimeline& timeline = *f.Chart->Timeline();
    TKyrVexGanttTimelineItem& item = f.ItemOf(f.A);
    const TDateTime start = item.StartTime();
    const TDateTime end = item.EndTime();
    // While dragging, the timeline moved the bar; the release proposes the start it had.
    item.SetStartTime(start + 0.3);
    item.SetEndTime(end + 0.3);
    // The release proposes the start and end the bar had before the drag.
    timeline.OnAfterMoveItem(&timeline, &item, start, end, item.Resource());
    // The task keeps its start.
    EXPECT_NEAR(f.A->ScheduledStart(), MarchAt(4, 8), 1e-9);
    EXPECT_NEAR(item.StartTime(), start, 1e-9) << "the project reported nothing, the row follows the task anyway";
    EXPECT_NEAR(item.EndTime(), end, 1e-9);
}

TEST(GanttChartMoving, ASizeOfAHeldEndIsRefusedBeforeTheDragChangesAnything)
{
    using enum TKyrVexGanttTaskDependencyType;
    struct Case {
        const char* name;
        std::function<void(TKyrVexGanttTask& task, TKyrVexGanttTask& predecessor)> setUp;
        bool sizeStart; // else the end
        bool refused;
    };
    // Makes a case's setup: the task depends on the predecessor with the given type and no delay.
    const auto link = [](TKyrVexGanttTaskDependencyType type) {
        return [type](TKyrVexGanttTask& task, TKyrVexGanttTask& predecessor) {
            task.TaskDependencies().AddDependency(&predecessor, type, 0, gdtSeconds);
        };
    };
    const Case cases[] = {
        {"finish to start holds the start", link(gtdFinishToStart), true, true},
        {"start to start holds the start", link(gtdStartToStart), true, true},
        {"finish to finish holds the end", link(gtdFinishToFinish), false, true},
        {"start to finish holds the end", link(gtdStartToFinish), false, true},
        {"finish to start leaves the end free", link(gtdFinishToStart), false, false},
        {"finish to finish leaves the start free", link(gtdFinishToFinish), true, false},
        {"a dependency without a target holds nothing",
         [](TKyrVexGanttTask& task, TKyrVexGanttTask&) {
             task.TaskDependencies().AddDependency(nullptr, gtdFinishToStart, 0, gdtSeconds);
         },
         true, false},
        {"a locked task", [](TKyrVexGanttTask& task, TKyrVexGanttTask&) { task.SetLocked(true); }, false, true},
        {"a parent", [](TKyrVexGanttTask& task, TKyrVexGanttTask&) { task.AddSubTask("Sub", {}, MarchAt(12, 8), 1, gdtWorkDays, 0, nullptr); },
         false, true},
    };
    for (const Case& c : cases) {
        auto chart = MakeChart(1400, 300);
        TKyrVexGanttProject& project = *chart->Project();
        project.WorkTime().SetSampleData();
        // P and T both start Monday 11 March.
        TKyrVexGanttTask* predecessor = project.AddTask("P", {}, MarchAt(11, 8), 3, gdtWorkDays, 0, nullptr);
        TKyrVexGanttTask* task = project.AddTask("T", {}, MarchAt(11, 8), 2, gdtWorkDays, 0, nullptr);
        c.setUp(*task, *predecessor);
        chart->UpdateGanttChart();
        TKyrVexGanttTimeline& timeline = *chart->Timeline();
        TKyrVexGanttTimelineItem& item = *timeline.Items()[chart->GetRowByTask(task)];
        const TDateTime plannedStart = task->PlannedStart();
        const double plannedDuration = task->PlannedDuration().Value();
        // Sizing the start moves it one day earlier, sizing the end moves it one day later; the
        // other end stays.
        TDateTime start = item.StartTime() - (c.sizeStart ? 1 : 0);
        TDateTime end = item.EndTime() + (c.sizeStart ? 0 : 1);
        int position = item.Resource();
        bool canSize = true;
        // The before-size hook only answers whether the size may go on; the task is compared
        // afterwards to show nothing was written.
        timeline.OnBeforeSizeItem(&timeline, &item, start, end, position, canSize);
        EXPECT_EQ(canSize, !c.refused) << c.name;
        EXPECT_EQ(task->PlannedStart(), plannedStart) << c.name << ": nothing written before the release";
        EXPECT_EQ(task->PlannedDuration().Value(), plannedDuration) << c.name;
    }
}

TEST(GanttChartMoving, AStartDragOfATaskHeldAtItsEndHoldsAndTheDurationAbsorbsIt)
{
    using enum TKyrVexGanttTaskDependencyType;
    for (const TKyrVexGanttTaskDependencyType type : {gtdFinishToFinish, gtdStartToFinish}) {
        auto chart = MakeChart(1400, 300);
        TKyrVexGanttProject& project = *chart->Project();
        project.WorkTime().SetSampleData();
        TKyrVexGanttTask* predecessor = project.AddTask("P", {}, MarchAt(18, 8), 3, gdtWorkDays, 0, nullptr);
        TKyrVexGanttTask* task = project.AddTask("T", {}, MarchAt(11, 8), 2, gdtWorkDays, 0, nullptr);
        // The link holds T's end.
        task->TaskDependencies().AddDependency(predecessor, type, 0, gdtSeconds);
        chart->UpdateGanttChart();
        TKyrVexGanttTimeline& timeline = *chart->Timeline();
        TKyrVexGanttTimelineItem& item = *timeline.Items()[chart->GetRowByTask(task)];
        const TDateTime heldEnd = task->ScheduledEnd();
        const TDateTime oldStart = task->ScheduledStart();
        TDateTime reported = 0;
        // The after-size event records the start it is told.
        chart->TaskMover().OnAfterSizeTimeLineTask = [&](auto*, auto*, TDateTime start, TDateTime) { reported = start; };
        // The start is dragged one day earlier while the end stays.
        TDateTime start = item.StartTime() - 1;
        TDateTime end = item.EndTime();
        int position = item.Resource();
        bool canSize = true;
        timeline.OnBeforeSizeItem(&timeline, &item, start, end, position, canSize);
        ASSERT_TRUE(canSize) << int(type);
        timeline.OnAfterSizeItem(&timeline, &item, start, end, position);
        // The expected start is the dragged start moved to working time by the work calendar.
        const TDateTime expected = project.WorkTime().GetActualStartDateTime(start);
        EXPECT_LT(task->ScheduledStart(), oldStart) << int(type);
        EXPECT_NEAR(task->ScheduledStart(), expected, 1e-6) << int(type) << ": the scheduler keeps the new start";
        EXPECT_NEAR(task->ScheduledEnd(), heldEnd, 1e-6) << int(type);
        EXPECT_NEAR(reported, task->ScheduledStart(), 1e-6) << int(type) << ": the event tells what holds";
    }
}

TEST(GanttChartMoving, TheBarStaysWithThePointerAfterASnapOverAWeekend)
{
    GanttFixture f;
    TKyrVexGanttTimeline& timeline = *f.Chart->Timeline();
    TKyrVexGanttTimelineItem& item = f.ItemOf(f.A);
    // One drag from Monday 4 March: each step proposes from the press, never from the snap.
    const std::pair<TDateTime, TDateTime> steps[] = {
        {MarchAt(9, 12), MarchAt(11, 8)},  // Saturday: on to Monday
        {MarchAt(10, 12), MarchAt(11, 8)}, // Sunday, before the snapped Monday: still Monday, not back to Friday
        {MarchAt(7, 12), MarchAt(7, 12)},  // Thursday noon is working time: it stays
        {MarchAt(2, 12), MarchAt(1, 8)},   // before the press, on a Saturday: back to Friday
    };
    for (const auto& [proposal, expected] : steps) {
        TDateTime start = proposal;
        // Each proposal keeps the bar two days long.
        TDateTime end = proposal + 2;
        int position = item.Resource();
        bool canMove = true;
        timeline.OnBeforeMoveItem(&timeline, &item, start, end, position, canMove);
        item.SetStartTime(start); // the timeline moves the bar to the snapped start
        item.SetEndTime(end);
        EXPECT_NEAR(start, expected, 1e-6) << TKyrVexDateTimeFormat::Fixed(proposal).toStdString();
    }
}

TEST(GanttChartMoving, KeyboardSizingRespectsLocksAndFixedEnds)
{
    GanttFixture f;
    TKyrVexGanttChartTaskMover& mover = f.Chart->TaskMover();
    const TDateTime endA = f.A->ScheduledEnd();
    // Growing A's end by key succeeds and leaves its start alone.
    ASSERT_TRUE(mover.SizeTaskEndLater(f.ItemOf(f.A)));
    EXPECT_GT(f.A->ScheduledEnd(), endA);
    EXPECT_NEAR(f.A->ScheduledStart(), MarchAt(4, 8), 1e-6);
    // B follows A's longer span.
    EXPECT_GE(f.B->ScheduledStart(), f.A->ScheduledEnd() - 1e-6);

    EXPECT_FALSE(mover.SizeTaskStartEarlier(f.ItemOf(f.B))) << "start held by the dependency";

    f.A->SetLocked(true);
    // Locking takes effect once the chart is rebuilt.
    f.Chart->UpdateGanttChart();
    const TDateTime lockedEnd = f.A->ScheduledEnd();
    const double lockedDuration = f.A->PlannedDuration().Value();
    // Neither key sizes a locked task, and nothing is written.
    EXPECT_FALSE(mover.SizeTaskEndLater(f.ItemOf(f.A)));
    EXPECT_FALSE(mover.SizeTaskStartLater(f.ItemOf(f.A)));
    EXPECT_NEAR(f.A->ScheduledEnd(), lockedEnd, 1e-9);
    EXPECT_EQ(f.A->PlannedDuration().Value(), lockedDuration) << "nothing written for a locked task";

    // A parent's own duration is hidden behind its sub-tasks: keys never size it.
    TKyrVexGanttTask* parent = AddTaskWithTwoSubTasks(*f.Chart->Project(), "Parent");
    f.Chart->UpdateGanttChart();
    const double parentDuration = parent->PlannedDuration().Value();
    bool asked = false;
    // The before-size event would record being asked.
    mover.OnBeforeSizeTimeLineTask = [&](auto*, auto*, auto&, auto&, bool&) { asked = true; };
    EXPECT_FALSE(mover.SizeTaskEndLater(f.ItemOf(parent)));
    EXPECT_FALSE(mover.SizeTaskEndEarlier(f.ItemOf(parent)));
    EXPECT_FALSE(asked) << "not even asked";
    EXPECT_EQ(parent->PlannedDuration().Value(), parentDuration);
}

TEST(GanttChartMoving, ClickingABarSelectsItsTaskInBothViews)
{
    GanttFixture f;
    // Shown, so that the timeline receives real mouse events.
    f.Chart->show();
    TKyrVexGanttTimeline& timeline = *f.Chart->Timeline();
    (void)f.Chart->grab();
    // B's bar as the paint laid it out.
    const QRectF bar = f.ItemOf(f.B).GetFirstRect();
    ASSERT_FALSE(bar.isEmpty());
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, bar.center().toPoint());
    EXPECT_EQ(f.Chart->SelectedTask(), f.B);
    // A marker is clicked anywhere on its diamond, not only on its one-pixel moment.
    const QRectF marker = f.ItemOf(f.M).GetFirstRect();
    // Five pixels right of the marker's centre: off its moment but on its diamond.
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, QPoint(int(marker.center().x()) + 5, int(marker.center().y())));
    EXPECT_EQ(f.Chart->SelectedTask(), f.M);
    // A task of no length is drawn half a unit wide, and clicked there.
    TKyrVexGanttTask* zero = f.Chart->Project()->AddTask("Z", {}, MarchAt(6, 8), 0, gdtSeconds, 0, nullptr);
    (void)f.Chart->grab();
    const QRectF z = f.ItemOf(zero).GetFirstRect();
    EXPECT_NEAR(z.width(), f.Chart->Appearance().TimeLineAppearance().TimeLineUnitWidth() / 2, 1);
    // Three pixels inside the zero task's right edge.
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, QPoint(int(z.right()) - 3, int(z.center().y())));
    EXPECT_EQ(f.Chart->SelectedTask(), zero);
}

TEST(GanttChartMoving, ASizeAreaIsOfferedOnlyAtAnEndNoDependencyHolds)
{
    GanttFixture f;
    (void)f.Chart->grab();
    const auto zones = [&](const TKyrVexGanttTask* task) {
        // The size areas the timeline offers for the task's bar piece.
        return f.Chart->Timeline()->ItemZones(*f.ItemOf(task).EndPiece(false));
    };
    EXPECT_FALSE(zones(f.A).SizeStart.isEmpty());
    EXPECT_TRUE(zones(f.B).SizeStart.isEmpty()) << "start held by finish-to-start";
    EXPECT_FALSE(zones(f.B).SizeEnd.isEmpty());
    // The application may hide a free start too; the start area asks the end indicator event.
    f.Chart->TaskMover().OnDrawEndSizeIndicator = [&](auto*, TKyrVexGanttTask* task, bool& canSize) {
        // The handler refuses sizing for A alone.
        canSize = task != f.A;
    };
    EXPECT_TRUE(zones(f.A).SizeStart.isEmpty());
    EXPECT_FALSE(zones(f.A).SizeEnd.isEmpty());
}

TEST(GanttChartMoving, ASelectedBarDraggedWithTheMouseMovesItsTaskToAWorkStart)
{
    GanttFixture f;
    f.Chart->show();
    TKyrVexGanttTimeline& timeline = *f.Chart->Timeline();
    (void)f.Chart->grab();
    // The first click selects the bar; a press on the selected bar grabs it.
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, f.ItemOf(f.A).GetFirstRect().center().toPoint());
    ASSERT_EQ(f.Chart->SelectedTask(), f.A);
    (void)f.Chart->grab(); // on screen the selection is painted, and laid out, before the next press
    // The bar's centre is taken again after the repaint.
    const QPoint grip = f.ItemOf(f.A).GetFirstRect().center().toPoint();
    QTest::mousePress(&timeline, Qt::LeftButton, {}, grip);
    // Four moves of 30 pixels, 120 in all, and the release at the last one.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(&timeline, grip + QPoint(step * 30, 0));
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, grip + QPoint(120, 0));

    const TDateTime moved = f.A->PlannedStart();
    EXPECT_GT(moved, MarchAt(4, 8));
    // Snapped to 08:00, the work start.
    EXPECT_NEAR(TKyrVexDateTime::TimeOf(moved), TKyrVexDateTime::EncodeTime(8, 0), 1e-9) << "a work start";
    // DayOfWeek counts Monday as 1, so 5 or less means Monday to Friday.
    EXPECT_LE(TKyrVexDateTime::DayOfWeek(moved), 5) << "on a work day";
    EXPECT_GE(f.B->ScheduledStart(), f.A->ScheduledEnd() - 1e-6) << "the dependant follows";
}


TEST(GanttChartMoving, AClickOrF2OnASelectedBarOpensNoTimelineEditorOverTheTask)
{
    // The task editor edits tasks; the timeline's own memo would edit a copy of the name.
    GanttFixture f;
    f.Chart->show();
    TKyrVexGanttTimeline& timeline = *f.Chart->Timeline();
    int editors = 0;
    // Counts the times the task editor is opened.
    f.Chart->DefaultTaskEditor = [&](TKyrVexCustomGanttChart&, TKyrVexGanttTask&, bool) { ++editors; };
    (void)f.Chart->grab();
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, f.ItemOf(f.A).GetFirstRect().center().toPoint());
    (void)f.Chart->grab();
    // A second click, now on the selected bar.
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, f.ItemOf(f.A).GetFirstRect().center().toPoint());
    EXPECT_FALSE(timeline.IsEditing());
    timeline.setFocus();
    // F2 with the timeline focused.
    QTest::keyClick(&timeline, Qt::Key_F2);
    EXPECT_FALSE(timeline.IsEditing());
    EXPECT_EQ(editors, 1) << "F2 opens the task editor, once";
}

namespace {

// The dependency lines one paint draws, as connected routes, and the number of heads.
struct DrawnLines {
    QList<QList<QPointF>> Routes;
    qsizetype Heads = 0;
};

// Records one paint of the timeline and rebuilds its dependency lines: a segment not starting
// where the last one ended begins a new route. Heads are paths filled in the line colour.
DrawnLines LinesOf(TKyrVexGanttChart& chart)
{
    const TKyrVexGraphicsRecording recording = KyrVexRecordControl(*chart.Timeline());
    const TColor line = chart.Appearance().DependencyLine().Color();
    DrawnLines drawn;
    for (const TKyrVexGraphicsOperation& op : recording.Filter(TKyrVexGraphicsOperationKind::DrawLine)) {
        if (op.Stroke.Color != line)
            continue;
        if (drawn.Routes.isEmpty() || drawn.Routes.last().last() != op.Points[0])
            drawn.Routes.append({op.Points[0]});
        drawn.Routes.last() << op.Points[1];
    }
    for (const TKyrVexGraphicsOperation& op : recording.Filter(TKyrVexGraphicsOperationKind::FillPath))
        drawn.Heads += op.Fill.Color == line ? 1 : 0;
    return drawn;
}

} // namespace

TEST(GanttChartDrawing, ALineCrossingTheViewIsDrawnWhenBothItsBarsAreOutOfIt)
{
    using enum TKyrVexGanttTaskDependencyType;
    struct Case {
        const char* name;
        int rowsBetween;      // filler rows between the predecessor and the dependant
        double delayWorkDays; // how far right of the predecessor the dependant starts
        QSize view;           // the chart while scrolled
        int scrollRow;        // the first row in view
        int scrollDays;       // days scrolled right of the plan's start
        bool crosses;
    };
    // The delays and scrolls place the two bars above and below the rows in view, left and right
    // of the days in view, or both on one side of the view.
    const Case cases[] = {
        {"predecessor above the rows in view, dependant below", 40, 1, {1400, 300}, 15, 0, true},
        {"predecessor in view, dependant below", 40, 1, {1400, 300}, 0, 0, true},
        {"both bars left and right of the time in view, in rows in view", 0, 60, {900, 300}, 0, 30, true},
        {"both bars left of the time in view", 0, 60, {900, 300}, 0, 150, false},
        {"both rows above the rows in view", 2, 1, {1400, 300}, 20, 0, false},
    };
    // The plan: P, filler rows, T after P, and rows below, far later, so that any row and
    // any day past both bars can be scrolled to.
    const auto makeChart = [](const Case& c, QSize size) {
        auto chart = MakeChart(size.width(), size.height());
        TKyrVexGanttProject& project = *chart->Project();
        project.WorkTime().SetSampleData();
        TKyrVexGanttTask* p = project.AddTask("P", {}, MarchAt(4, 8), 2, gdtWorkDays, 0, nullptr);
        for (int i = 0; i < c.rowsBetween; ++i)
            project.AddTask(QStringLiteral("F%1").arg(i), {}, MarchAt(4, 8), 1, gdtWorkDays, 0, nullptr);
        TKyrVexGanttTask* t = project.AddTask("T", {}, MarchAt(4, 8), 2, gdtWorkDays, 0, nullptr);
        for (int i = 0; i < c.rowsBetween + 30; ++i)
            project.AddTask(QStringLiteral("G%1").arg(i), {}, MarchAt(4, 8) + 250, 1, gdtWorkDays, 0, nullptr);
        t->TaskDependencies().AddDependency(p, gtdFinishToStart, c.delayWorkDays, gdtWorkDays);
        chart->UpdateGanttChart();
        return chart;
    };
    for (const Case& c : cases) {
        // In full view: the route the line takes between its two painted bars.
        auto whole = makeChart(c, {5000, 1600});
        const DrawnLines inFull = LinesOf(*whole);
        ASSERT_EQ(inFull.Routes.size(), 1) << c.name;

        auto chart = makeChart(c, c.view);
        TKyrVexGanttTimeline& timeline = *chart->Timeline();
        // The time scroll position of the unscrolled whole chart, at the plan's start.
        const double time0 = whole->Timeline()->GetTimeScrollPosition();
        // Scrolls down by whole rows and right by whole day units.
        timeline.ScrollTo(c.scrollRow * timeline.PositionsAppearance().Size(),
                          time0 + c.scrollDays * chart->Appearance().TimeLineAppearance().TimeLineUnitWidth());
        // The scroll takes effect when the posted events are delivered.
        QCoreApplication::sendPostedEvents();
        // The shift from the whole chart to the scrolled one; each point of the expected route
        // moves by it.
        const QPointF shift(time0 - timeline.GetTimeScrollPosition(),
                            whole->Timeline()->GetPositionsScrollPosition() - timeline.GetPositionsScrollPosition());
        const DrawnLines scrolled = LinesOf(*chart);
        if (!c.crosses) {
            EXPECT_TRUE(scrolled.Routes.isEmpty()) << c.name;
            continue;
        }
        // The dependant's bar is not painted, so the line drawn is the passing one.
        const int row = chart->GetRowByTask(chart->Project()->GetTaskByTaskName("T"));
        const QRectF bar = timeline.Items()[row]->GetFirstRect();
        // Holds only if T's bar is not painted: its row lies outside StartCol to StopCol or its
        // rectangle misses the content.
        ASSERT_TRUE(row < timeline.StartCol() || row > timeline.StopCol() || !bar.intersects(timeline.GetContentRect()))
            << c.name;
        ASSERT_EQ(scrolled.Routes.size(), 1) << c.name;
        QList<QPointF> expected;
        for (const QPointF& point : inFull.Routes.first())
            expected << point + shift;
        EXPECT_EQ(scrolled.Routes.first(), expected) << c.name << ": the same route, scrolled";
        EXPECT_EQ(scrolled.Heads, 0) << c.name << ": the head is out of view, and not filled";
    }
}

TEST(GanttChartDrawing, APassingLineFollowsADependencyAddedAfterThePaintBefore)
{
    using enum TKyrVexGanttTaskDependencyType;
    auto chart = MakeChart(1400, 300);
    TKyrVexGanttProject& project = *chart->Project();
    project.WorkTime().SetSampleData();
    // P is in row 0 and T in row 61, behind 60 filler rows.
    TKyrVexGanttTask* p = project.AddTask("P", {}, MarchAt(4, 8), 2, gdtWorkDays, 0, nullptr);
    for (int i = 0; i < 60; ++i)
        project.AddTask(QStringLiteral("F%1").arg(i), {}, MarchAt(4, 8), 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* t = project.AddTask("T", {}, MarchAt(4, 8), 2, gdtWorkDays, 0, nullptr);
    chart->UpdateGanttChart();
    TKyrVexGanttTimeline& timeline = *chart->Timeline();
    // Scrolled 20 rows down, neither bar is in view; with no dependency yet, no line is drawn.
    timeline.ScrollTo(20 * timeline.PositionsAppearance().Size(), timeline.GetTimeScrollPosition());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(LinesOf(*chart).Routes.isEmpty());

    // Adding the dependency and delivering posted events is enough for the next paint to draw the
    // passing line, without UpdateGanttChart.
    t->TaskDependencies().AddDependency(p, gtdFinishToStart, 0, gdtSeconds);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(LinesOf(*chart).Routes.size(), 1) << "added";
    t->TaskDependencies().Clear();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(LinesOf(*chart).Routes.isEmpty()) << "removed";
}

TEST(GanttChartDrawing, PassingLinesPicture)
{
    // A plan whose lines run from rows above the view to rows below it.
    auto chart = MakeChart(1200, 320);
    TKyrVexGanttProject& project = *chart->Project();
    project.WorkTime().SetSampleData();
    std::vector<TKyrVexGanttTask*> tasks;
    for (int i = 0; i < 60; ++i)
        tasks.push_back(project.AddTask(QStringLiteral("Task %1").arg(i + 1), {}, MarchAt(4 + i % 5, 8), 2, gdtWorkDays,
                                        0, nullptr));
    // Every third task from row 25 on follows the task 25 rows above: i runs 0, 3 to 33, which
    // makes 12 dependencies.
    for (int i = 0; i + 25 < 60; i += 3)
        tasks[static_cast<std::size_t>(i + 25)]->TaskDependencies().AddDependency(
            tasks[static_cast<std::size_t>(i)], TKyrVexGanttTaskDependencyType::gtdFinishToStart, 0, gdtSeconds);
    chart->UpdateGanttChart();
    TKyrVexGanttTimeline& timeline = *chart->Timeline();
    // Scrolled 15 rows, the view lies between many predecessors and their dependants.
    timeline.ScrollTo(15 * timeline.PositionsAppearance().Size(), timeline.GetTimeScrollPosition());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(LinesOf(*chart).Routes.isEmpty());
    ASSERT_TRUE(chart->grab().toImage().save(RenderPath(QStringLiteral("gantt_passing_lines.png"))));
}

namespace {

// A menu that closes itself as soon as it is shown, counting how often that was.
struct CountedMenu {
    std::unique_ptr<QMenu> Menu = std::make_unique<QMenu>();
    int Shown = 0;
    CountedMenu()
    {
        Menu->addAction(QStringLiteral("Entry"));
        // The close is queued on a zero-delay timer, so the menu finishes showing first and then
        // closes without a user.
        QObject::connect(Menu.get(), &QMenu::aboutToShow, [this] {
            ++Shown;
            QTimer::singleShot(0, Menu.get(), &QMenu::close);
        });
    }
};

// A right click as the platform delivers it: the press, then the context request.
void RightClick(QWidget& widget, QPoint at)
{
    QTest::mousePress(&widget, Qt::RightButton, {}, at);
    QTest::mouseRelease(&widget, Qt::RightButton, {}, at);
    // The request carries the local and global positions of the same point.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    // Sent directly, so the request is handled before RightClick returns.
    QCoreApplication::sendEvent(&widget, &request);
}

} // namespace

TEST(GanttChartMoving, ARightClickOpensTheBarsMenuOnABarAndTheOrdinaryMenuElsewhere)
{
    GanttFixture f;
    f.Chart->show();
    TKyrVexGanttTimeline& timeline = *f.Chart->Timeline();
    TKyrVexGanttChartTaskMover& mover = f.Chart->TaskMover();
    CountedMenu itemMenu;
    CountedMenu ordinary;
    // The item menu is for bars, the other for everywhere else.
    mover.SetItemPopupMenu(itemMenu.Menu.get());
    mover.SetPopupMenu(ordinary.Menu.get());
    QList<const TKyrVexGanttTask*> before, after;
    mover.OnBeforeShowTaskPopup = [&](auto*, TKyrVexGanttTask* task, auto&) { before << task; };
    mover.OnAfterShowTaskPopup = [&](auto*, TKyrVexGanttTask* task) { after << task; };
    (void)f.Chart->grab();
    const QRectF bar = f.ItemOf(f.B).GetFirstRect();
    ASSERT_FALSE(bar.isEmpty());

    // On B's bar: the item menu once, before and after events naming B, and B kept as the popup
    // task.
    RightClick(timeline, bar.center().toPoint());
    EXPECT_EQ(itemMenu.Shown, 1);
    EXPECT_EQ(ordinary.Shown, 0) << "never both menus";
    EXPECT_EQ(before, QList<const TKyrVexGanttTask*>{f.B});
    EXPECT_EQ(after, QList<const TKyrVexGanttTask*>{f.B});
    EXPECT_EQ(mover.PopupTask(), f.B);

    // Off the bars, in the timeline and in the list: the ordinary menu, no task events.
    RightClick(timeline, QPoint(timeline.width() - 40, timeline.height() - 40));
    EXPECT_EQ(ordinary.Shown, 1);
    // The list shows the ordinary menu too.
    RightClick(*f.Chart->TaskList(), QPoint(40, 60));
    EXPECT_EQ(ordinary.Shown, 2);
    EXPECT_EQ(itemMenu.Shown, 1);
    EXPECT_EQ(before.size(), 1);

    // A bar without an item menu still raises its events, and shows nothing.
    mover.SetItemPopupMenu(nullptr);
    // With no item menu, the bar still raises both events but shows neither menu.
    RightClick(timeline, bar.center().toPoint());
    EXPECT_EQ(before.size(), 2);
    EXPECT_EQ(after.size(), 2);
    EXPECT_EQ(ordinary.Shown, 2);

    // The menus are the application's: once destroyed, the chart forgets them.
    ordinary.Menu.reset();
    EXPECT_EQ(mover.PopupMenu(), nullptr);
    RightClick(timeline, QPoint(timeline.width() - 40, timeline.height() - 40));
}
