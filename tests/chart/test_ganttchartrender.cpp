// The chart with the sample project, rendered headless for a person to look at.
#include "charttesting.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(GanttChartRender, SampleProjectShowsOneAlignedRowPerTaskInBothViews)
{
    auto chart = MakeChart(1400, 420);
    chart->Project()->SetNowFunction(&ChartTestNow);
    chart->SetSampleData();
    const int rows = chart->GetRowCount();
    ASSERT_EQ(rows, chart->Project()->GetTasksCount());
    ASSERT_EQ(chart->Timeline()->Items().Count(), rows);
    chart->SelectTask(chart->GetTaskByRow(1));

    const QImage image = chart->grab().toImage();
    ASSERT_TRUE(image.save(RenderPath(QStringLiteral("sample_chart.png"))));

    // Row r of the list and bar r of the timeline lie in the same band of pixels.
    for (int row = 0; row < rows; ++row) {
        const TKyrVexGanttListVirtualNode* node = chart->TaskList()->GetVisibleVirtualNodeAt(row);
        const double listTop = chart->TaskList()->GetContentRect().top() +
                               chart->TaskList()->Structure().GetVisibleRowTop(row) -
                               chart->TaskList()->GetVerticalScrollPosition();
        const QRectF bar = chart->Timeline()->Items()[row]->GetFirstRect();
        ASSERT_NE(node, nullptr);
        ASSERT_FALSE(bar.isEmpty()) << "row " << row;
        EXPECT_LE(listTop, bar.top() + 0.5) << "row " << row;
        EXPECT_GE(listTop + chart->TaskList()->Structure().GetVisibleRowHeight(row), bar.bottom() - 0.5)
            << "row " << row;
    }
}
