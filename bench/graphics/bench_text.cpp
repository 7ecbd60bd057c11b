// Measuring the width of a plain text with a cached font: median over 100
// samples of 1000 measurements each.
#include "bench_support.h"

#include "graphics/kyrvexgraphics.h"

#include <QElapsedTimer>

namespace {

void BM_PlainTextWidth(benchmark::State& AState)
{
    // One measuring surface per control, as the views keep it.
    auto graphics = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
    graphics->Font().SetName(QStringLiteral("DejaVu Sans"));
    graphics->Font().SetHeight(-12);
    const QStringList texts{QStringLiteral("Design review of the main module"), QStringLiteral("Task 17"),
                            QStringLiteral("Implementation phase, second iteration")};
    constexpr int Batch = 1000;
    std::vector<double> samples;
    double sink = 0;
    for (auto _ : AState) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Batch; ++i)
            sink += graphics->CalculateTextWidth(texts[i % texts.size()]);
        const double perCall = static_cast<double>(timer.nsecsElapsed()) / 1e3 / Batch;
        samples.push_back(perCall);
        AState.SetIterationTime(perCall * Batch / 1e6);
    }
    benchmark::DoNotOptimize(sink);
    KyrVexReportMedian(AState, "plain text width", KyrVexMedian(samples), 5.0, "us");
}

} // namespace

BENCHMARK(BM_PlainTextWidth)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

KYRVEX_BENCHMARK_MAIN()
