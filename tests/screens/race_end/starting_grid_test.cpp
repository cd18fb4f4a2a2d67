// The starting grid's scroll clock, the band it fades in and the labels of its rows.
#include "screens/race_end/starting_grid_screen.h"

#include "gen/text_ids.h"

#include <gtest/gtest.h>

namespace
{

TEST(StartingGridClock, ScrollsOneRowPerPeriodAndEndsAfterTheLast)
{
    const sGridScrollClock clock; // 490 steps a row: 100 still, then 390 steps of 0.001
    sStartingGridData data;
    while (!StepGridScroll(data, 6, clock))
        ;
    EXPECT_EQ(data.mTicks, 6 * 490 + 100) << "a championship circuit's grid closes after 3,040 steps";
    EXPECT_NEAR(data.mScrollY, -6 * 0.39f, 1e-3f) << "six rows of three cell steps of 0.13";

    sStartingGridData street;
    while (!StepGridScroll(street, 5, clock))
        ;
    EXPECT_EQ(street.mTicks, 2550);

    // The first period's still part does not move the grid; a period of 0 never scrolls and still ends.
    sStartingGridData still;
    for (int i = 1; i < 100; ++i)
        EXPECT_FALSE(StepGridScroll(still, 6, clock));
    EXPECT_FLOAT_EQ(still.mScrollY, 0.0f);
    StepGridScroll(still, 6, clock);
    EXPECT_FLOAT_EQ(still.mScrollY, -0.001f) << "step 100 is the first that scrolls";
    sStartingGridData none;
    const sGridScrollClock noPeriod{0, 0, 10, 0.5f};
    while (!StepGridScroll(none, 6, noPeriod))
        ;
    EXPECT_EQ(none.mTicks, 10);
    EXPECT_FLOAT_EQ(none.mScrollY, 0.0f);
}

TEST(StartingGridBand, FadesLinearlyAtBothEdges)
{
    const struct
    {
        float y, alpha;
    } cases[] = {{0.18f, 0.0f},   {0.195f, 0.5f},  {0.21f, 1.0f}, {0.4f, 1.0f},
                 {0.5459f, 0.5f}, {0.5609f, 0.0f}, {0.7f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(StartingGridAlpha(c.y, 0.18f, 0.5609f, 0.03f), c.alpha, 1e-3f) << c.y;
    EXPECT_FLOAT_EQ(StartingGridAlpha(0.3f, 0.18f, 0.5609f, 0.0f), 1.0f) << "no fade height shows the band at once";
}

TEST(StartingGridRows, TwentyRidersFillSevenRowsWithABackRow)
{
    EXPECT_EQ(StartingGridRows(20), 7);
    EXPECT_EQ(StartingGridRows(16), 6);
    EXPECT_EQ(StartingGridRows(1), 1);
    EXPECT_EQ(StartingGridRows(0), 0);
    for (int32_t r = 0; r < 6; ++r)
        EXPECT_EQ(StartingGridRowText(r, 7), TextId::kGridRow1 + r);
    EXPECT_EQ(StartingGridRowText(6, 7), TextId::kGridBackRow);
}

} // namespace
