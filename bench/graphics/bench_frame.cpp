// A chart-like frame rendered into a QImage through the drawing surface: a
// grid of day cells, 30 rows of rounded bars with progress and names, and 30
// dependency elbows with arrow heads. Median of 100 frames.
#include "bench_support.h"

#include "graphics/graphics.h"

#include <QImage>
#include <QPainter>

namespace {

// Rows is the count of bars and elbows drawn; the others are pixel sizes of a row, a day column
// and the header.
constexpr int Rows = 30;
constexpr qreal RowHeight = 24;
constexpr qreal DayWidth = 30;
constexpr qreal HeaderHeight = 40;

// Paints background, header, cells, bars, then elbows, so later shapes cover earlier ones; the
// surface keeps fill and stroke between calls, which is why the bar step's gskNone stroke must be
// set back to solid before the elbows.
void DrawFrame(TKyrVexGraphics& AGraphics, const QSizeF& ASize, const TKyrVexGraphicsFill& ABarFill,
               const TKyrVexGraphicsFill& AProgressFill, const TKyrVexGraphicsStroke& ABarStroke)
{
    // Background and header.
    AGraphics.Fill().SetColor(gcWhite);
    AGraphics.Stroke().SetColor(gcSilver);
    AGraphics.DrawRectangle(QRectF(QPointF(), ASize));
    AGraphics.Font().SetColor(gcBlack);
    // One more column than fits, so a partial column at the right edge is drawn: 750 / 30 gives
    // 25, so 26 columns.
    const int days = static_cast<int>(ASize.width() / DayWidth) + 1;
    for (int day = 0; day < days; ++day) {
        AGraphics.Fill().SetColor(0xF5F5F5);
        AGraphics.DrawRectangle(QRectF(day * DayWidth, 0, DayWidth, HeaderHeight), gsRight | gsBottom);
        AGraphics.DrawText(QRectF(day * DayWidth, 0, DayWidth, HeaderHeight), QString::number(day % 31 + 1),
                           false, gtaCenter, gtaCenter);
    }
    // Day cells: fill and right/bottom lines per cell.
    const int visibleRows = static_cast<int>((ASize.height() - HeaderHeight) / RowHeight) + 1;
    // The cell grid follows the image height, not Rows: at 750 x 400 it is (400 - 40) / 24 + 1 =
    // 16 rows, while all 30 bars are still drawn.
    for (int row = 0; row < visibleRows; ++row) {
        for (int day = 0; day < days; ++day) {
            // Two columns out of every seven get the darker shade.
            AGraphics.Fill().SetColor(day % 7 >= 5 ? 0xF0F0F0 : gcWhite);
            AGraphics.Stroke().SetColor(0xE0E0E0);
            AGraphics.DrawRectangle(QRectF(day * DayWidth, HeaderHeight + row * RowHeight, DayWidth, RowHeight),
                                    gsRight | gsBottom);
        }
    }
    // Bars with progress and names.
    for (int row = 0; row < Rows; ++row) {
        const qreal top = HeaderHeight + row * RowHeight + 4;
        // Bars stagger by 37 px per row, wrapping within half the width: at 750 wide, row 11
        // starts at 15 + 407 % 375 = 47.
        const qreal left = 15 + (row * 37) % static_cast<int>(ASize.width() / 2);
        // Widths run 160 to 240 in steps of 20 by row % 5; the elbow step repeats this formula for
        // its start.
        const QRectF bar(left, top, 160 + (row % 5) * 20, RowHeight - 8);
        AGraphics.Fill().Assign(ABarFill);
        AGraphics.Stroke().Assign(ABarStroke);
        AGraphics.DrawRoundRectangle(bar, 4);
        AGraphics.Fill().Assign(AProgressFill);
        AGraphics.Stroke().SetKind(gskNone);
        // Progress covers 40% of the bar, rounded only on its left corners so its right edge is
        // square.
        AGraphics.DrawRoundRectangle(QRectF(bar.left(), bar.top(), bar.width() * 0.4, bar.height()), 4,
                                     gcTopLeft | gcBottomLeft);
        AGraphics.DrawText(bar.adjusted(4, 0, -4, 0), QStringLiteral("Task %1 design review").arg(row + 1), false,
                           gtaLeading, gtaCenter);
    }
    // Dependency elbows with arrow heads.
    AGraphics.Stroke().SetKind(gskSolid);
    AGraphics.Stroke().SetColor(0x404040);
    // The condition equals row < Rows: 30 elbows, each from the right end of one row's bar to the
    // left end of the next row's.
    for (int row = 0; row + 1 < Rows + 1; ++row) {
        const qreal y1 = HeaderHeight + row * RowHeight + RowHeight / 2;
        const qreal y2 = y1 + RowHeight;
        const qreal x1 = 15 + (row * 37) % static_cast<int>(ASize.width() / 2) + 160 + (row % 5) * 20;
        const qreal x2 = 15 + ((row + 1) * 37) % static_cast<int>(ASize.width() / 2);
        AGraphics.Fill().SetKind(gfkNone);
        // qMax keeps the last segment from running back left when the next bar starts before the
        // elbow's bend.
        AGraphics.DrawPolyline(QPolygonF{QPointF(x1, y1), QPointF(x1 + 8, y1), QPointF(x1 + 8, y2 - 6),
                                         QPointF(qMax(x2, x1 + 8), y2 - 6)});
        TKyrVexGraphicsPath arrow;
        // A closed triangle 8 px wide whose tip sits at the elbow's last level, x2.
        arrow.MoveTo(QPointF(x2 - 4, y2 - 12));
        arrow.LineTo(QPointF(x2 + 4, y2 - 12));
        arrow.LineTo(QPointF(x2, y2 - 6));
        arrow.ClosePath();
        AGraphics.Fill().SetKind(gfkSolid);
        AGraphics.Fill().SetColor(0x404040);
        AGraphics.DrawPath(arrow, pdmPolygon);
    }
}

// Each iteration times a whole frame with its own painter and surface; wall and CPU times are kept
// per frame for the median report against ATargetMs.
void BenchFrame(benchmark::State& AState, int AWidth, int AHeight, double ATargetMs, const char* AName)
{
    QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    const TKyrVexGraphicsFill barFill(gfkSolid, 0xD9A441);
    const TKyrVexGraphicsFill progressFill(gfkSolid, 0x8C5A1E);
    const TKyrVexGraphicsStroke barStroke(gskSolid, 0x6B4416);
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : AState) {
        const KyrVexSampleTimer timer;
        {
            // One surface per frame, as a paint event makes it.
            QPainter painter(&image);
            TKyrVexGraphics graphics(painter);
            graphics.Font().SetName(QStringLiteral("DejaVu Sans"));
            graphics.Font().SetHeight(-12);
            DrawFrame(graphics, QSizeF(AWidth, AHeight), barFill, progressFill, barStroke);
        }
        wall.push_back(timer.WallMs());
        cpu.push_back(timer.CpuMs());
        // Manual time is in seconds, hence the division.
        AState.SetIterationTime(wall.back() / 1e3);
    }
    KyrVexReportMedian(AState, AName, wall, cpu, ATargetMs, "ms");
}

void BM_Frame750x400(benchmark::State& AState)
{
    BenchFrame(AState, 750, 400, 4.0, "frame 750x400");
}

void BM_Frame1920x1080(benchmark::State& AState)
{
    BenchFrame(AState, 1920, 1080, 12.0, "frame 1920x1080");
}

} // namespace

// Fixed iterations with manual time, so each reported time covers only the drawing, not the image
// allocation.
BENCHMARK(BM_Frame750x400)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame1920x1080)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// QPainter text drawing on a QImage needs a QGuiApplication.
KYRVEX_BENCHMARK_MAIN_WITH(QGuiApplication)
