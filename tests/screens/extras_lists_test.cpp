// How the extras read their texts: the order of the goals still to unlock and the kinds of credit line.
#include "screens/front_end/credits_screen.h"
#include "screens/front_end/unlockable_list_screen.h"

#include <gtest/gtest.h>

namespace
{

TEST(UnlockableList, NumbersInGoalTextsCompareByValue)
{
    struct sCase
    {
        const char* mFirst;
        const char* mSecond;
    };
    const sCase ordered[] = {
        {"Win 2 races", "Win 10 races"},
        {"Collect 18 challenge medal points", "Collect 20 challenge medal points"},
        {"Lap 0:45 in a time trial", "Lap 1:05 in a time trial"},
        {"Win 3 races", "Win 3 races at night"},
        {"Reach a rating of 80", "Win 1 races"},
        {"Win 007", "Win 8"},
        {"", "A"},
    };
    for (const sCase& c : ordered)
    {
        EXPECT_TRUE(UnlockTextBefore(c.mFirst, c.mSecond)) << c.mFirst << " < " << c.mSecond;
        EXPECT_FALSE(UnlockTextBefore(c.mSecond, c.mFirst)) << c.mSecond << " < " << c.mFirst;
    }
    EXPECT_FALSE(UnlockTextBefore("Win 5 races", "Win 5 races"));
    EXPECT_FALSE(UnlockTextBefore("Win 05", "Win 5")) << "leading zeros do not count";
}

TEST(CreditsScreen, ALineIsReadByItsShape)
{
    EXPECT_EQ(CreditLineKind(""), eCreditLineKind::Gap);
    EXPECT_EQ(CreditLineKind(nullptr), eCreditLineKind::Gap);
    EXPECT_EQ(CreditLineKind("Physics/Bodies and contacts"), eCreditLineKind::Pair);
    // A pair wins over the other shapes: its heading may end in a colon.
    EXPECT_EQ(CreditLineKind(".Sound:/the mix"), eCreditLineKind::Pair);
    EXPECT_EQ(CreditLineKind(".A small note"), eCreditLineKind::Note);
    EXPECT_EQ(CreditLineKind("Libraries:"), eCreditLineKind::Section);
    EXPECT_EQ(CreditLineKind("Ride safe;"), eCreditLineKind::Line);
    EXPECT_EQ(CreditLineKind(":"), eCreditLineKind::Section);
}

} // namespace
