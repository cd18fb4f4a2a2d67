#include "race/fade_ramp.h"
#include "race/scale_records.h"
#include "race/split_screen_scale.h"

#include <gtest/gtest.h>

namespace
{

TEST(SmallRoutines, SplitScreenScaleShrinksOnlyForThreeOrFourViews)
{
    struct sCase
    {
        int a, views, expected;
    } const cases[] = {{60, 1, 60}, {60, 2, 60}, {60, 3, 39}, {60, 4, 39}, {-60, 4, -39}};
    for (const sCase& c : cases)
        EXPECT_EQ(SplitScreenScale(c.a, 33, c.views), c.expected) << c.a << " " << c.views;
}

TEST(SmallRoutines, FadeRampIsFullPastBothRampsAndEmptyBeforeTheCount)
{
    const sFadeRamp ramp{0.0f, 3.0f, 2.0f};
    EXPECT_EQ(FadeRamp(ramp, 4.0f, 3), 1.0f); // n - q >= 1 and p <= 0.75 x
    EXPECT_EQ(FadeRamp(ramp, 4.0f, 2), 0.0f); // n <= q
    EXPECT_EQ(FadeRamp(ramp, 4.0f, -5), 0.0f);
    EXPECT_FLOAT_EQ(FadeRamp(ramp, 4.0f * 0.9f, 3), (4.5f - 3.0f) / 1.8f); // inside the value ramp
    EXPECT_EQ(FadeRamp(ramp, 0.0f, 3), 0.0f);                              // no span
}

TEST(SmallRoutines, ScaleRecordsHandOutOneRecordThenStartAgain)
{
    ScaleRecords list;
    sScaleRecord* first = list.Next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mWord[2], 1.0f);
    EXPECT_EQ(first->mWord[7], 0.0f);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_NE(list.Next(), nullptr);

    list.Reset();
    for (int i = 0; i < ScaleRecords::kCapacity; ++i)
        EXPECT_NE(list.Append(), nullptr);
    EXPECT_EQ(list.Append(), nullptr); // a fifth record has no room
    list.ScaleAll(2.0f, 3.0f, 4.0f);
    EXPECT_EQ(list.At(3).mWord[4], 2.0f);
    EXPECT_EQ(list.At(3).mWord[6], 4.0f);
    EXPECT_EQ(list.At(3).mWord[3], 1.0f);
}

} // namespace
