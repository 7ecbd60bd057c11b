#pragma once

#include <ctime>

// Wall and thread-CPU time of one sample. The machine is shared, so both are
// reported; the CPU time is what this thread really spent.
class KyrVexSampleTimer
{
public:
    KyrVexSampleTimer()
        : FWall(Now(CLOCK_MONOTONIC))
        , FCpu(Now(CLOCK_THREAD_CPUTIME_ID))
    {
    }
    double WallMs() const { return (Now(CLOCK_MONOTONIC) - FWall) * 1e3; }
    double CpuMs() const { return (Now(CLOCK_THREAD_CPUTIME_ID) - FCpu) * 1e3; }

private:
    static double Now(clockid_t AClock)
    {
        timespec time{};
        clock_gettime(AClock, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }
    double FWall;
    double FCpu;
};
