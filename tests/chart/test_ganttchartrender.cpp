// The chart with the sample project, rendered headless for a person to look at.
#include "charttesting.h"

#include "chart/ganttchartpainter.h"
#include "chart/gantttimelineview.h"

#include <QImage>

#include <gtest/gtest.h>

// One list row and one timeline item per task, both lying in the same pixel band for each row.
TEST(GanttChartRender, SampleProjectShowsOneAlignedRowPerTaskInBothViews)
{
    auto chart = MakeChart(1400, 420);
    // The project's current time comes from the test helper instead of the system clock.
    chart->Project()->SetNowFunction(&ChartTestNow);
    chart->SetSampleData();
    const int rows = chart->GetRowCount();
    // Every task of the sample has a visible row, so the row index and the item index cover the
    // same tasks.
    ASSERT_EQ(rows, chart->Project()->GetTasksCount());
    ASSERT_EQ(chart->Timeline()->Items().Count(), rows);
    // Row 1 is selected so the saved image shows a selection as well.
    chart->SelectTask(chart->GetTaskByRow(1));

    // Rendered into an image through grab; the widget does not have to be on screen.
    const QImage image = chart->grab().toImage();
    ASSERT_TRUE(image.save(RenderPath(QStringLiteral("sample_chart.png"))));

    // Row r of the list and bar r of the timeline lie in the same band of pixels.
    for (int row = 0; row < rows; ++row) {
        const TKyrVexGanttListVirtualNode* node = chart->TaskList()->GetVisibleVirtualNodeAt(row);
        // The list row's top in widget coordinates: the content area's top, plus the row's offset
        // in the structure, minus the vertical scroll.
        const double listTop = chart->TaskList()->GetContentRect().top() +
                               chart->TaskList()->Structure().GetVisibleRowTop(row) -
                               chart->TaskList()->GetVerticalScrollPosition();
        const QRectF bar = chart->Timeline()->Items()[row]->GetFirstRect();
        ASSERT_NE(node, nullptr);
        ASSERT_FALSE(bar.isEmpty()) << "row " << row;
        // A half-pixel tolerance on both edges allows for rounding between the two views; the bar
        // must lie inside the list row's band.
        EXPECT_LE(listTop, bar.top() + 0.5) << "row " << row;
        EXPECT_GE(listTop + chart->TaskList()->Structure().GetVisibleRowHeight(row), bar.bottom() - 0.5)
            << "row " << row;
    }
}

// The grid is painted in runs unless a handler watches the chart's cells; a handler that only
// watches must see every cell and leave the same pixels.
TEST(GanttChartRender, GridInRunsLooksLikeTheGridCellByCell)
{
    // One grid variant: the timeline unit and whether a holiday is added.
    struct TCase {
        const char* Name;
        TKyrVexGanttTimelineUnit Unit;
        bool Holiday;
    };
    for (const TCase& c : {TCase{"days", gtuDay, false}, TCase{"days with a holiday", gtuDay, true},
                           TCase{"hours", gtuHour, false}}) {
        SCOPED_TRACE(c.Name);
        auto chart = MakeChart(1000, 360);
        chart->Project()->SetNowFunction(&ChartTestNow);
        chart->SetSampleData();
        if (c.Holiday)
            chart->Project()->WorkTime().Holidays().AddHoliday(ChartTestNow() + 1, 0, false);
        chart->TimeLineOptions().SetTimeLineUnit(c.Unit);
        chart->SelectTask(chart->GetTaskByRow(1));
        // Selection and hover are set before both grabs, so both images contain them.
        chart->SetHoveredRow(3);

        // Grabbed before any cell handler is set, so the grid is painted in runs.
        const QImage inRuns = chart->Timeline()->grab().toImage();
        int cellsSeen = 0;
        // Setting the handler switches painting to cell by cell; it only counts and draws nothing.
        chart->Painter().OnAfterDrawGanttTimeLineCell = [&](TKyrVexCustomGanttChart*, TKyrVexGraphics&,
                                                            TKyrVexGanttTask*,
                                                            const TKyrVexGanttCellDrawingParams&) { ++cellsSeen; };
        const QImage cellByCell = chart->Timeline()->grab().toImage();

        // Each entry of the grid display is passed to the handler exactly once.
        EXPECT_EQ(cellsSeen, static_cast<int>(chart->Timeline()->GridDisplay().size()));
        ASSERT_EQ(inRuns.size(), cellByCell.size());
        EXPECT_TRUE(inRuns == cellByCell);
        // The two images are written only when they differ, so they can be compared by eye.
        if (inRuns != cellByCell) {
            inRuns.save(RenderPath(QStringLiteral("grid_in_runs.png")));
            cellByCell.save(RenderPath(QStringLiteral("grid_cell_by_cell.png")));
        }
    }
}
