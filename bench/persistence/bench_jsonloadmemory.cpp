// Peak memory while loading the 100,100-task JSON file, as a multiple of the file size
// (target 2.5). The peak resident size is reset right before the load
// (/proc/self/clear_refs), after the saving project has been freed and trimmed.
#include "benchjson.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double StatusBytes(const std::string& AField)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(AField + ":", 0) == 0)
            return std::stod(line.substr(AField.size() + 1)) * 1024.0;
    return 0;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

} // namespace

static void BM_JsonLoadPeakMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.json"));
    {
        auto source = BuildBenchTree();
        if (!KyrVexSaveProjectToJSONFile(*source, path))
            state.SkipWithError("save failed");
    }
    malloc_trim(0);
    const double fileSize = double(QFile(path).size());
    double ratio = 0;
    for (auto _ : state) {
        auto project = std::make_unique<TKyrVexGanttProject>();
        const double before = StatusBytes("VmRSS");
        if (!ResetPeak())
            state.SkipWithError("cannot reset the peak resident size");
        if (!KyrVexLoadProjectFromJSONFile(*project, path))
            state.SkipWithError("load failed");
        ratio = (StatusBytes("VmHWM") - before) / fileSize;
        benchmark::DoNotOptimize(project.get());
    }
    state.counters["file_MB"] = fileSize / (1024.0 * 1024.0);
    state.counters["peak_per_file_size"] = ratio;
    std::printf("JSON load peak memory: %.2f x the file size of %.1f MB (target <= 2.5)\n", ratio,
                fileSize / (1024.0 * 1024.0));
}
BENCHMARK(BM_JsonLoadPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
