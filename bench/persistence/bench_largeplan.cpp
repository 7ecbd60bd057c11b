// Loads, saves and the full recalculation of a plan of any size in the benchmark tree's
// shape (100 parents, their sub-tasks chained finish-to-start), through the files a user
// has: the CSV and JSON readers and writers and a fresh process for each run.
//
//   bench_largeplan write FILE.csv TASKS     writes the plan's CSV file
//   bench_largeplan run FILE.csv [SECONDS]   reads it and times each step; given the time
//                                            of a database import of the same file, prints
//                                            each step beside it with its target
// The peak memory is the process's own, read right after the CSV load.
#include "chart/fileerror.h"
#include "chart/gantttaskcsv.h"
#include "model/benchtree.h"
#include "persistence/projectjson.h"
#include "sampletimer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

double PeakResidentMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// One step: wall and CPU seconds, and beside the yardstick, the ratio and its target.
template <class Step>
void Time(const char* name, double yardstick, double target, Step step)
{
    const KyrVexSampleTimer timer;
    step();
    const double wall = timer.WallMs() / 1e3;
    const double cpu = timer.CpuMs() / 1e3;
    std::printf("%-22s %7.2f s wall %7.2f s CPU", name, wall, cpu);
    if (yardstick > 0)
        std::printf("   %5.2f x the import (target <= %.1f x): %s", cpu / yardstick, target,
                    cpu <= target * yardstick ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "bench_largeplan: %s\n", qPrintable(message));
    return 1;
}

int Write(const QString& file, int tasks)
{
    const auto project = BuildBenchTree(std::max(1, tasks / BenchTopLevel - 1));
    try {
        TKyrVexGanttTaskCSV::SaveCSVToFile(*project, file, TKyrVexCSVEncoding::Ansi(), QChar());
    } catch (const EKyrVexFileError& error) {
        return Fail(error.Message());
    }
    std::printf("%d tasks written to %s\n", project->GetTasksCount(), qPrintable(file));
    return 0;
}

int Run(const QString& file, double yardstick)
{
    QTemporaryDir dir;
    TKyrVexGanttProject project;
    project.SetDefaultStates();
    try {
        Time("CSV load", yardstick, 1.5, [&] {
            TKyrVexGanttTaskCSV::LoadCSVFromFile(project, file, TKyrVexCSVEncoding::Ansi(), QChar());
        });
        const double peak = PeakResidentMB();
        std::printf("%-22s %7.0f MB for %d tasks (target <= 600 MB at 1,000,000): %.0f bytes per task\n",
                    "peak memory", peak, project.GetTasksCount(), peak * 1048576.0 / project.GetTasksCount());
        Time("full recalculation", yardstick, 0.5, [&] { project.CalculateTasks(true); });
        Time("CSV save", yardstick, 1.0, [&] {
            TKyrVexGanttTaskCSV::SaveCSVToFile(project, dir.filePath(QStringLiteral("saved.csv")),
                                               TKyrVexCSVEncoding::Ansi(), QChar());
        });
    } catch (const EKyrVexFileError& error) {
        return Fail(error.Message());
    }
    const QString json = dir.filePath(QStringLiteral("saved.json"));
    TKyrVexPersistenceResult result;
    Time("JSON save", yardstick, 2.0, [&] { result = KyrVexSaveProjectToJSONFile(project, json); });
    if (!result)
        return Fail(result.Error);
    std::printf("%-22s %7.0f MB\n", "JSON file", double(QFile(json).size()) / 1048576.0);
    TKyrVexGanttProject loaded;
    Time("JSON load", yardstick, 3.0, [&] { result = KyrVexLoadProjectFromJSONFile(loaded, json); });
    if (!result)
        return Fail(result.Error);
    return loaded.GetTasksCount() == project.GetTasksCount() ? 0 : Fail(QStringLiteral("the JSON load lost tasks"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("write"))
        return Write(arguments[2], arguments[3].toInt());
    if ((arguments.size() == 3 || arguments.size() == 4) && arguments[1] == QLatin1String("run"))
        return Run(arguments[2], arguments.size() == 4 ? arguments[3].toDouble() : 0);
    return Fail(QStringLiteral("usage: bench_largeplan write FILE.csv TASKS | run FILE.csv [IMPORT-SECONDS]"));
}
