// Text costs: the width of a plain text with a cached font (median over 100
// samples of 1000 measurements), and markup text measured and drawn.
#include "bench_support.h"

#include "graphics/graphics.h"

#include <QImage>
#include <QPainter>

namespace {

// Each timed iteration is one sample of 1000 width measurements. The batch's milliseconds times
// 1e3, divided by Batch, give microseconds per measurement, so a 2 ms batch is a 2 us sample. The
// median of the samples is set against the 5 us target, and the run fails if the CPU median passes
// 15 us.
void BM_PlainTextWidth(benchmark::State& AState)
{
    // One measuring surface per control, as the views keep it.
    auto graphics = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
    graphics->Font().SetName(QStringLiteral("DejaVu Sans"));
    graphics->Font().SetHeight(-12);
    const QStringList texts{QStringLiteral("Design review of the main module"), QStringLiteral("Task 17"),
                            QStringLiteral("Implementation phase, second iteration")};
    constexpr int Batch = 1000;
    std::vector<double> wall;
    std::vector<double> cpu;
    double sink = 0;
    for (auto _ : AState) {
        const KyrVexSampleTimer timer;
        // Cycling with i % texts.size() spreads the calls over all three texts in turn.
        for (int i = 0; i < Batch; ++i)
            sink += graphics->CalculateTextWidth(texts[i % texts.size()]);
        wall.push_back(timer.WallMs() * 1e3 / Batch);
        cpu.push_back(timer.CpuMs() * 1e3 / Batch);
        // SetIterationTime takes seconds, hence milliseconds divided by 1e3. With UseManualTime,
        // Google Benchmark reports this batch time rather than its own clock.
        AState.SetIterationTime(timer.WallMs() / 1e3);
    }
    // Keeping the summed widths observable stops the measuring calls from being dropped as unused.
    benchmark::DoNotOptimize(sink);
    KyrVexReportMedian(AState, "plain text width", wall, cpu, 5.0, "us");
}

// Markup text measured and drawn as a bar name is each frame (documents cached).
void BM_HTMLTextMeasureAndDraw(benchmark::State& AState)
{
    QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    TKyrVexGraphics graphics(painter);
    graphics.Font().SetName(QStringLiteral("DejaVu Sans"));
    graphics.Font().SetHeight(-12);
    const QStringList texts{QStringLiteral("<b>Design</b> review"), QStringLiteral("Task <i>17</i>"),
                            QStringLiteral("Phase<br>two")};
    // The batch is smaller than in the plain-text case. A 3 ms batch gives 3 * 1e3 / 100 = 30 us
    // per measure and draw, under the 40 us target, and the run fails above 120 us of CPU.
    constexpr int Batch = 100;
    std::vector<double> wall;
    std::vector<double> cpu;
    double sink = 0;
    for (auto _ : AState) {
        const KyrVexSampleTimer timer;
        for (int i = 0; i < Batch; ++i) {
            const QString& text = texts[i % texts.size()];
            sink += graphics.CalculateTextWidth(text);
            graphics.DrawText(QRectF(0, 0, 300, 40), text, false, gtaLeading, gtaCenter);
        }
        wall.push_back(timer.WallMs() * 1e3 / Batch);
        cpu.push_back(timer.CpuMs() * 1e3 / Batch);
        AState.SetIterationTime(timer.WallMs() / 1e3);
    }
    benchmark::DoNotOptimize(sink);
    KyrVexReportMedian(AState, "HTML text measure + draw", wall, cpu, 40.0, "us");
}

} // namespace

BENCHMARK(BM_HTMLTextMeasureAndDraw)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextWidth)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

KYRVEX_BENCHMARK_MAIN_WITH(QGuiApplication)
