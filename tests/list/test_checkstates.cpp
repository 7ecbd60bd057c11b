// Check states across the inline and the spilled columns, and their copies.

#include "list/ganttlistcheckstates.h"

#include <gtest/gtest.h>

TEST(CheckStates, BitsOnBothSidesOfTheInlineColumnsStayApart)
{
    TKyrVexGanttListCheckStates states;
    states.Reset(131);
    for (std::size_t column : {0u, 63u, 64u, 127u, 128u, 130u})
        states.Set(column, true);
    // The copy is taken before column 64 is cleared, so the loop also checks that the change does
    // not reach the copy.
    const TKyrVexGanttListCheckStates copy = states;
    states.Set(64, false);
    for (std::size_t column = 0; column < 131; ++column) {
        const bool set = column == 0 || column == 63 || column == 64 || column == 127 || column == 128 || column == 130;
        EXPECT_EQ(copy[column], set) << column;
        EXPECT_EQ(states[column], set && column != 64) << column;
    }
    // After shrinking to 3 columns, column 0 reads false, so Reset clears the bits as well as
    // resizing.
    states.Reset(3);
    EXPECT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0]);
}
