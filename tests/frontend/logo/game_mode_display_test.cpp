// The corner logo's queue of cross-fading steps and the colour it blends along.

#include "frontend/logo/game_mode_display.h"

#include "frontend/draw/theme.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using eStep = cGameModeDisplay::eStep;

/// The steps played, one entry per change of step, over the given frames.
std::vector<eStep> Play(cGameModeDisplay& display, int frames)
{
    std::vector<eStep> played;
    for (int i = 0; i < frames; ++i)
    {
        if (played.empty() || played.back() != display.CurrentStep())
            played.push_back(display.CurrentStep());
        display.Draw();
    }
    if (played.back() != display.CurrentStep())
        played.push_back(display.CurrentStep());
    return played;
}

TEST(GameModeDisplay, SwitchingTypesFadesTheOldLogoOutAndTheNewOneInThenHoldsIt)
{
    cGameModeDisplay display;
    display.SetMode(GameModeLogo::kKv);
    display.SetMode(GameModeLogo::kKv);
    EXPECT_EQ(display.Pending(), 2) << "from no mode only the fade-in and the hold; the same mode adds nothing";
    EXPECT_EQ(Play(display, 30), (std::vector<eStep>{eStep::KvIn, eStep::KvHold}));
    const Colour kv = KvHighlightColour();
    EXPECT_EQ(display.GetColourBytes().b, kv.b);

    // Back and forth quickly: every step plays in turn.
    display.SetMode(GameModeLogo::kExtreme);
    display.SetMode(GameModeLogo::kKv);
    EXPECT_EQ(Play(display, 120), (std::vector<eStep>{eStep::KvHold, eStep::KvOut, eStep::ExtremeIn, eStep::ExtremeHold,
                                                      eStep::ExtremeOut, eStep::KvIn, eStep::KvHold}));
    EXPECT_EQ(display.LogoAlpha(), 1.0f);
}

TEST(GameModeDisplay, FadingStepsTakeTheirTimeAndAFullRingDropsNewSteps)
{
    cGameModeDisplay display;
    display.SetMode(GameModeLogo::kExtreme);
    // 0.175 s at 60 frames a second: about 10 frames of fading in.
    for (int i = 0; i < 5; ++i)
        display.Draw();
    EXPECT_EQ(display.CurrentStep(), eStep::ExtremeIn);
    EXPECT_NEAR(display.LogoAlpha(), 5.0f / 60.0f / 0.175f, 1e-4f);
    for (int i = 0; i < 20; ++i)
        display.SetMode(i % 2 ? GameModeLogo::kExtreme : GameModeLogo::kKv);
    EXPECT_EQ(display.Pending(), cGameModeDisplay::kRing - 1) << "the steps not yet played are kept";
    EXPECT_EQ(display.CurrentStep(), eStep::ExtremeIn);
}
} // namespace
