// One end-by-duration and one start-by-end query of 60 work days across 50 holidays,
// on the sample calendar (Monday to Friday, 08:00-17:00). Target: at most 2 us each.
#include "model/ganttworkcalendarengine.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <array>

namespace {

using Engine = TKyrVexGanttWorkCalendarEngine;

// Times are in milliseconds; Day is the engine's milliseconds per day.
constexpr qint64 Hour = 3600 * 1000;
constexpr qint64 Day = Engine::MsPerDay;

qint64 DayOf(const QDate& date)
{
    // Counts whole days from 1899-12-30 and scales them to milliseconds, so 1899-12-31 gives Day
    // and 1900-01-01 gives 2 * Day.
    return (date.toJulianDay() - QDate(1899, 12, 30).toJulianDay()) * Day;
}

// 50 holidays over two years: whole days every two weeks, every fifth one timed.
const Engine& SampleCalendar()
{
    static const Engine engine = [] {
        TKyrVexGanttWorkCalendarRules rules;
        // Sets bits 1 to 5, five working days a week.
        rules.WorkingDays = 0b0111110;
        rules.Spans = {{8 * Hour, 17 * Hour}};
        const QDate first(2024, 1, 3);
        for (int i = 0; i < 50; ++i) {
            // Holiday i falls i * 14 + i % 3 days after 2024-01-03: i = 4 gives 57 days, and being
            // the fifth it becomes a timed holiday from noon that day to noon the next.
            const qint64 day = DayOf(first.addDays(i * 14 + i % 3));
            if (i % 5 == 4)
                rules.Holidays.push_back({day + 12 * Hour, day + 36 * Hour, true});
            else
                rules.Holidays.push_back({day, day, false});
        }
        return Engine(rules);
    }();
    return engine;
}

// Moments spread over the holiday years, so each call takes a different path.
std::array<qint64, 64> Moments()
{
    std::array<qint64, 64> moments{};
    const qint64 first = DayOf(QDate(2024, 2, 1));
    for (std::size_t i = 0; i < moments.size(); ++i)
        moments[i] = first + qint64(i) * 9 * Day + qint64(i % 24) * Hour + qint64(i % 60) * 60000;
    return moments;
}

void BM_ActualEndDateTime60WorkDays(benchmark::State& state)
{
    const Engine& engine = SampleCalendar();
    const auto moments = Moments();
    // The 60 work days are turned into working milliseconds once, outside the timed loop.
    const qint64 work = engine.GetWorkDuration(KyrVexUnitWorkDays, 60);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.GetActualEndDateTime(moments[i], work));
        i = (i + 1) % moments.size();
    }
}
BENCHMARK(BM_ActualEndDateTime60WorkDays);

void BM_ActualStartDateTimeByEnd60WorkDays(benchmark::State& state)
{
    const Engine& engine = SampleCalendar();
    const auto moments = Moments();
    const qint64 work = engine.GetWorkDuration(KyrVexUnitWorkDays, 60);
    std::size_t i = 0;
    for (auto _ : state) {
        // Each end lies 180 calendar days after its moment.
        benchmark::DoNotOptimize(engine.GetActualStartDateTimeByEnd(moments[i] + 180 * Day, work));
        i = (i + 1) % moments.size();
    }
}
BENCHMARK(BM_ActualStartDateTimeByEnd60WorkDays);

void BM_WorkTimeDifference(benchmark::State& state)
{
    const Engine& engine = SampleCalendar();
    const auto moments = Moments();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.GetWorkTimeDifference(moments[i], moments[i] + 90 * Day));
        i = (i + 1) % moments.size();
    }
}
BENCHMARK(BM_WorkTimeDifference);

} // namespace

BENCHMARK_MAIN();
