#include "frontend/menu/rider_stats_panel.h"

#include <gtest/gtest.h>

namespace
{

// A bar is its value's share of the full width; a gain follows it, a loss is cut from it and shown beyond the
// shorter bar; values and differences past the bar's ends are held at them.
TEST(RiderStatBar, TheBarAndItsDifferenceShareTheFullWidth)
{
    const struct
    {
        float mValue, mDifference, mBar, mPart;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, 0.0f},  {0.5f, 0.25f, 1.0f, 0.5f}, {0.5f, -0.25f, 0.5f, 0.5f}, {1.5f, 0.0f, 2.0f, 0.0f},
        {-0.5f, 0.0f, 0.0f, 0.0f}, {0.75f, 0.5f, 1.5f, 0.5f}, {0.25f, -0.5f, 0.0f, 0.5f},
    };
    for (const auto& c : cases)
    {
        const sStatBarLengths lengths = StatBarLengths(c.mValue, c.mDifference, 2.0f);
        EXPECT_FLOAT_EQ(lengths.mBar, c.mBar) << c.mValue << " " << c.mDifference;
        EXPECT_FLOAT_EQ(lengths.mDifference, c.mPart) << c.mValue << " " << c.mDifference;
    }
}

} // namespace
