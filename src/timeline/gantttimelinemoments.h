#pragma once
// Comparisons of moments on the time axis, where a millisecond counts as equal.

#include "core/datetimeformat.h"

struct TKyrVexGanttTimelineMoments
{
    static constexpr double Day = 1.0;

    // Earlier by more than a millisecond.
    static bool IsBefore(TDateTime A, TDateTime B) { return A < B && !TKyrVexDateTime::SameMoment(A, B); }
    // Lies strictly inside (AStart, AEnd).
    static bool LiesWithin(TDateTime AValue, TDateTime AStart, TDateTime AEnd)
    {
        return IsBefore(AStart, AValue) && IsBefore(AValue, AEnd);
    }
};
