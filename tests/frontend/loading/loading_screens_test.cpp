#include "frontend/loading/bezier_loading_screen.h"
#include "frontend/loading/loading_screen.h"
#include "frontend/loading/loading_spinner.h"
#include "frontend/loading/loading_ticker.h"
#include "frontend/loading/screen_fade.h"
#include "frontend/loading/start_up_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace
{

TEST(LoadingScreen, FramesAreTimedByTheClockAndTheLoadStepCountsAsNone)
{
    Pigmo2::cLoadingScreen& screen = Pigmo2::cBezierLoadingScreen::Get();
    screen.Start();
    screen.Tick(10.0f);
    EXPECT_EQ(screen.FrameTicks(), 0.0f) << "the first frame has no length";
    screen.Tick(10.5f);
    EXPECT_NEAR(screen.FrameTicks(), 30.0f, 0.01f);
    EXPECT_NEAR(screen.Elapsed(), 0.5f, 1e-4f);
    // A two-second load, then the first frame after it.
    screen.RestartFrameTiming(12.5f);
    screen.Tick(12.5f);
    EXPECT_EQ(screen.FrameTicks(), 0.0f);
    EXPECT_NEAR(screen.Elapsed(), 0.5f, 1e-4f);
}

TEST(LoadingScreen, TheCaptionPulsesAndPhasesOfZeroGiveNumbers)
{
    struct sCase
    {
        float elapsed, wait, alpha, opacity;
    };
    const sCase cases[] = {
        {0.5f, 1.0f, 1.0f, 0.5f}, {1.5f, 1.0f, 1.0f, 1.0f},
        {2.5f, 1.0f, 1.0f, 0.5f}, {3.25f, 1.0f, 1.0f, 0.25f}, // the next period
        {0.7f, 1.0f, 0.0f, 1.0f}, {0.7f, 0.0f, 0.0f, 1.0f},
    };
    for (const sCase& c : cases)
    {
        const float o = Pigmo2::LoadingCaptionOpacity(c.elapsed, c.wait, c.alpha);
        EXPECT_TRUE(std::isfinite(o));
        EXPECT_NEAR(o, c.opacity, 1e-4f) << c.elapsed << " " << c.wait << " " << c.alpha;
    }
}

TEST(LoadingScreen, TheLogoSpringsOpenFromTheMiddleAndRestsAtItsCorners)
{
    Pigmo2::cBezierLoadingScreen& screen = Pigmo2::cBezierLoadingScreen::Get();
    screen.Start();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(screen.Corner(i).mX, 0.5f);
        EXPECT_EQ(screen.Corner(i).mY, 0.5f);
    }
    EXPECT_EQ(screen.Corner(0).mRestX, 0.0f);
    EXPECT_EQ(screen.Corner(1).mRestY, 1.0f);
    EXPECT_EQ(screen.Corner(3).mRestX, 1.0f);
    EXPECT_EQ(screen.Corner(3).mRestY, 1.0f);
    float closest = 1.0f;
    for (int step = 0; step < 600; ++step)
    {
        screen.StepLogo();
        screen.AdvanceTime(1.0f);
        closest = std::min(closest, std::hypot(screen.Corner(0).mX, screen.Corner(0).mY));
    }
    EXPECT_LT(closest, 0.05f) << "the top-left corner reaches its rest";
    EXPECT_GT(screen.Corner(3).mX, 0.5f);
    EXPECT_GT(screen.Corner(3).mY, 0.5f);
}

TEST(LoadingTicker, HintsDrawnInARowAreAlwaysDifferentAndAreTheSixteen)
{
    std::set<int32_t> seen;
    int32_t last = PickLoadingHint();
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t next = PickLoadingHint();
        EXPECT_NE(next, last);
        last = next;
        seen.insert(next);
    }
    EXPECT_EQ(seen, std::set<int32_t>(LoadingHintIds(), LoadingHintIds() + kLoadingHintCount));
}

TEST(LoadingTicker, AHintScrollsLeftAndTheNextComesInFromTheRight)
{
    ResetLoadingTicker(1000);
    const int32_t first = CurrentLoadingHint();
    EXPECT_EQ(LoadingTickerX(), 640.0f);
    ScrollLoadingTicker(1100, 300.0f); // 0.15 units a millisecond
    EXPECT_NEAR(LoadingTickerX(), 625.0f, 1e-3f);
    ScrollLoadingTicker(1100 + 10000, 300.0f); // far past the left edge
    EXPECT_EQ(LoadingTickerX(), 640.0f);
    EXPECT_NE(CurrentLoadingHint(), first);
}

TEST(LoadingSpinner, ShowingAndHidingSlideFromWhereTheyAre)
{
    cGenericLoadingDialogSmall spinner;
    EXPECT_FALSE(spinner.IsShowing());
    spinner.Show();
    spinner.AdvanceSliding(0.3f * 60.0f / 4.0f); // 0.3 of the way in at 4 slides a second
    EXPECT_NEAR(spinner.Position(), 0.3f, 1e-4f);
    spinner.Hide();
    EXPECT_EQ(spinner.State(), cGenericLoadingDialogSmall::eState::Disappearing);
    EXPECT_NEAR(spinner.Position(), 0.7f, 1e-4f);
    spinner.AdvanceSliding(60.0f);
    EXPECT_EQ(spinner.State(), cGenericLoadingDialogSmall::eState::Hidden);

    spinner.Show();
    spinner.AdvanceSliding(60.0f);
    EXPECT_EQ(spinner.State(), cGenericLoadingDialogSmall::eState::Shown);
    spinner.Show(); // already shown: nothing changes
    EXPECT_EQ(spinner.State(), cGenericLoadingDialogSmall::eState::Shown);
    EXPECT_TRUE(spinner.IsShowing());
}

TEST(LoadingSpinner, WedgesLightUpAheadOfTheChaseAndFadeBehindIt)
{
    cGenericLoadingDialog ring;
    ring.SetAngle(1.0f);
    EXPECT_EQ(ring.ItemBrightness(1.0f), 0.0f) << "the wedge under the chase";
    EXPECT_NEAR(ring.ItemBrightness(1.0f + 0.45f), 0.5f, 1e-4f); // half the approach of 0.9
    EXPECT_EQ(ring.ItemBrightness(1.0f + 1.0f), 0.0f);
    EXPECT_NEAR(ring.ItemBrightness(1.0f - 1.5f), 0.5f, 1e-4f); // half the 3 behind
    EXPECT_EQ(ring.ItemBrightness(1.0f - 3.1f + 2.0f * std::numbers::pi_v<float>), 0.0f);
    // Round the turn: just ahead across 2 pi.
    ring.SetAngle(6.2f);
    EXPECT_GT(ring.ItemBrightness(0.1f), 0.0f);
    // The angle stays within one turn.
    ring.Advance(1000.0f);
    EXPECT_GE(ring.Angle(), 0.0f);
    EXPECT_LT(ring.Angle(), 2.0f * std::numbers::pi_v<float>);
}

TEST(StartUpPicture, FadesInHoldsForTwoAndAHalfSecondsAndFadesOut)
{
    ResetStartUpPicture();
    int frames = 0;
    while (AdvanceStartUpPicture(1.0f) && frames < 1000)
        ++frames;
    // 85 steps of 3 in, 150 held, 85 out.
    EXPECT_EQ(frames, 85 + 150 + 85 - 1);
    EXPECT_EQ(StartUpPictureLevel(), 0.0f);

    ResetStartUpPicture();
    AdvanceStartUpPicture(42.5f);
    EXPECT_EQ(StartUpPictureLevel(), 127.5f) << "a long frame fades as far as its steps";
}

TEST(ScreenFade, AFadeOutReachesOpaqueInTwentyFramesAndStays)
{
    StartScreenFadeOut();
    for (int i = 0; i < 19; ++i)
        StepScreenFade();
    EXPECT_LT(GetScreenFade(), 1.0f);
    StepScreenFade();
    EXPECT_NEAR(GetScreenFade(), 1.0f, 1e-5f);
    StepScreenFade();
    EXPECT_EQ(GetScreenFade(), 1.0f);
    StartScreenFadeIn();
    for (int i = 0; i < 25; ++i)
        StepScreenFade();
    EXPECT_EQ(GetScreenFade(), 0.0f);
}

} // namespace
