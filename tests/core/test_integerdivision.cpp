// Integer scaling for display-scale changes and floor division for moments before the origin.
#include "core/integerdivision.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    const struct
    {
        int value, numerator, denominator, expected;
    } cases[] = {{6, 3, 2, 9}, {11, 3, 2, 17}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 2, 3, 5}, {4, 1, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(KyrVexMulDiv(c.value, c.numerator, c.denominator), c.expected) << c.value << '*' << c.numerator;
    EXPECT_EQ(KyrVexMulDiv(1000000000, 3, 4), 750000000); // no overflow in the product
}

TEST(FloorDiv, RoundsTowardNegativeInfinity)
{
    const struct
    {
        qint64 a, b, expected;
    } cases[] = {{7, 2, 3}, {-7, 2, -4}, {7, -2, -4}, {-7, -2, 3}, {-1, 86400000, -1}, {-86400000, 86400000, -1},
                 {0, 5, 0}, {-86400001, 86400000, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(KyrVexFloorDiv(c.a, c.b), c.expected) << c.a << '/' << c.b;
}
