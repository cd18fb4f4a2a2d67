#include "frontend/loading/logo_wipe.h"

#include <gtest/gtest.h>

namespace
{

// Steps a started wipe until it ends; the steps it ran, or -1 when it was still running after `limit`.
int StepsUntilEnd(int32_t length, bool fast = false, int limit = 1000)
{
    LogoWipe wipe;
    StartLogoWipe(wipe);
    for (int i = 1; i <= limit; ++i)
    {
        StepLogoWipe(wipe, length, fast);
        if (!wipe.active)
            return i;
    }
    return -1;
}

TEST(LogoWipe, AWipeEndsAfterItsLengthWithNoClipPlaying)
{
    const std::pair<int32_t, int> cases[] = {{41, 41}, {1, 1}, {0, 1}, {-5, 1}};
    for (const auto& [length, steps] : cases)
        EXPECT_EQ(StepsUntilEnd(length), steps) << length;
    EXPECT_EQ(StepsUntilEnd(41, true), 1) << "fast playback ends a wipe";
    EXPECT_GE(LogoWipeTicks(), 1);

    LogoWipe wipe;
    StartLogoWipe(wipe);
    StepLogoWipe(wipe, 41, false);
    StartLogoWipe(wipe); // a running wipe is not restarted
    EXPECT_EQ(wipe.frameCount, 1);
}

const cRaceBike* gTargets[kMaxWipeViews] = {};
const cRaceBike* Target(int view)
{
    return gTargets[view];
}

TEST(LogoWipe, AResetStartsTheWipesOfTheViewsThatFollowTheBike)
{
    // Stand-ins for two bikes: the wipes only compare addresses.
    const auto* a = reinterpret_cast<const cRaceBike*>(&gTargets[0]);
    const auto* b = reinterpret_cast<const cRaceBike*>(&gTargets[1]);
    gTargets[0] = a, gTargets[1] = b, gTargets[2] = a;
    cRaceWipes wipes;
    wipes.SetViewTargets(3, &Target);

    EXPECT_TRUE(wipes.CoverReset(*a));
    EXPECT_TRUE(wipes.View(0).active);
    EXPECT_FALSE(wipes.View(1).active);
    EXPECT_TRUE(wipes.View(2).active);

    // Once a running wipe has run its lead, no other view's wipe starts, and a bike whose views have
    // no running wipe holds its fade.
    for (int i = 0; i < ICrashResetViews::kResetWipeLead; ++i)
        wipes.Step(i, 41, false);
    EXPECT_FALSE(wipes.CoverReset(*b));
    EXPECT_FALSE(wipes.View(1).active);

    // A bike that no view follows never waits.
    const auto* nobody = reinterpret_cast<const cRaceBike*>(&gTargets[3]);
    EXPECT_TRUE(wipes.CoverReset(*nobody));

    // A restart (the race frame going back) ends every wipe.
    wipes.Step(0, 41, false);
    EXPECT_FALSE(wipes.AnyViewWipeRunning());
}

} // namespace
