// The arithmetic of the HUD's elements: the lap count, time left, arrow cells, redness, the stunt total's count,
// the helmets' animation, the crash warning and the debug values, with the zero divisors of their settings.

#include "core/maths/random.h"
#include "overlays/arcade_points.h"
#include "overlays/debug_overlays.h"
#include "overlays/hud.h"
#include "overlays/hud_overlays.h"
#include "overlays/player_assist.h"
#include "overlays/rider_icons.h"
#include "overlays/time_overlays.h"
#include "race/race_progress.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Sets a setting by its path for one test and puts the old value back.
class cSettingScope
{
public:
    cSettingScope(const char* path, const char* value) : mVariable(FindTweakVariable(path))
    {
        EXPECT_NE(mVariable, nullptr) << path;
        if (!mVariable)
            return;
        mVariable->FormatValue(mOld);
        mVariable->SetFromText(value);
    }
    ~cSettingScope()
    {
        if (mVariable)
            mVariable->SetFromText(mOld.c_str());
    }

private:
    TweakVariable* mVariable;
    std::string mOld;
};

TEST(HudTimeLeft, RoundsUpToWholeSeconds)
{
    const struct
    {
        int32_t ticks;
        const char* text;
    } cases[] = {{0, "0:00"},  {-30, "0:00"},  {1, "0:01"},    {59, "0:01"},   {60, "0:01"},
                 {61, "0:02"}, {3540, "0:59"}, {3541, "1:00"}, {3600, "1:00"}, {3601, "1:01"}};
    for (const auto& c : cases)
    {
        char text[32];
        FormatTimeLeft(text, sizeof text, c.ticks);
        EXPECT_STREQ(text, c.text) << c.ticks << " ticks";
    }
}

TEST(HudLapCount, ShowsTheLapTheBikeIsOnAndADashOnceHome)
{
    const struct
    {
        int32_t lap;
        bool finished;
        const char* text;
    } cases[] = {{0, false, "0/3"}, // on the grid, behind the line it has still to cross
                 {1, false, "1/3"},
                 {3, false, "3/3"},
                 {4, true, "-"},
                 {5, false, "3/3"}}; // a time-limit race rides on past its lap target
    for (const auto& c : cases)
    {
        char text[32];
        FormatLapCount(text, sizeof text, c.lap, 3, c.finished);
        EXPECT_STREQ(text, c.text) << "lap " << c.lap;
    }
}

TEST(HudLapTimes, TheLapJustFinishedHoldsAndANewBestBlinksAfterTheLine)
{
    // A lap of 4000 steps finished at frame 10000; three seconds of hold, six of blinking by default.
    const struct
    {
        int32_t lap, frame, best;
        bool invalid;
        bool frozen, flashing;
    } cases[] = {
        {2, 10000, 4000, false, true, true},   // at the line
        {2, 10179, 4000, false, true, true},   // the last step of the hold
        {2, 10180, 4000, false, false, true},  // the running time again, the best still blinks
        {2, 10359, 4000, false, false, true},  // the last step of the blink
        {2, 10360, 4000, false, false, false}, // steady
        {2, 10050, 3900, false, true, false},  // not a new best: held but steady
        {2, 10050, 4000, true, false, false},  // the running lap will not count: neither
        {1, 100, -1, false, false, false},     // the first lap holds nothing
    };
    for (const auto& c : cases)
    {
        sRaceProgress p;
        p.mLap = c.lap;
        p.mLaps.mLapStartFrame = c.lap > 1 ? 10000 : 0;
        p.mLaps.mLastLap = c.lap > 1 ? 4000 : kNoTime;
        p.mLaps.mBestLap = c.best;
        p.mLaps.mLapInvalid = c.invalid;
        EXPECT_EQ(IsLapFrozen(p, c.frame), c.frozen) << "frame " << c.frame << " best " << c.best;
        EXPECT_EQ(IsNewBestLapFlashing(p, c.frame), c.flashing) << "frame " << c.frame << " best " << c.best;
    }
}

// In qualifying a split is held against the track's reference split scaled to the leader's best lap; with no
// target (another session, no lap yet, a split the reference lacks) against the rider's own best.
TEST(HudLapTimes, ASplitIsHeldAgainstTheLeadersLapScaledByTheReferenceElseTheOwnBest)
{
    sSplitTimes reference; // Ashford's reference lap: 4553 steps, its three splits
    reference.mLap = 4553;
    reference.mCount = 3;
    reference.mSplit[0] = 1089, reference.mSplit[1] = 2404, reference.mSplit[2] = 3552;
    sSplitProgress splits;
    splits.mBest[0] = 1000, splits.mBest[1] = 2200, splits.mBest[3] = 4100;

    // The leader's 1:06.67 (4000 steps): split 1 at 1089 x 4000 / 4553 = 956.7 steps.
    const sSplitTimes targets = ScaleSplitTimes(reference, 4000);
    EXPECT_EQ(SplitToBeat(splits, &targets, 0), 957);
    EXPECT_EQ(SplitToBeat(splits, &targets, 2), 3121);
    EXPECT_EQ(SplitToBeat(splits, &targets, 3), 4100) << "the reference has no fourth split";
    const sSplitTimes none = ScaleSplitTimes(reference, kNoTime);
    for (const sSplitTimes* without : {&none, static_cast<const sSplitTimes*>(nullptr)})
    {
        EXPECT_EQ(SplitToBeat(splits, without, 0), 1000);
        EXPECT_EQ(SplitToBeat(splits, without, 2), kNoTime);
    }
    EXPECT_EQ(SplitToBeat(splits, &targets, -1), kNoTime);
    EXPECT_EQ(SplitToBeat(splits, &targets, kMaxSplitPoints), kNoTime);
}

TEST(HudAssist, OnlyTurnCellsThePageHoldsAreShown)
{
    const struct
    {
        int32_t type;
        uint32_t cells;
        int32_t cell;
    } cases[] = {{1, 41, 1},   {18, 41, 18}, {0, 41, -1},  {19, 41, -1}, {-3, 41, -1},
                 {40, 41, -1}, {12, 12, -1}, {11, 12, 11}, {5, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(AssistTurnCell(c.type, c.cells), c.cell) << "type " << c.type << " of " << c.cells << " cells";
}

TEST(HudAssist, RednessFollowsTheSpeedOverTheCornersSpeed)
{
    EXPECT_EQ(AssistRedness(1.0f, 110), 0);
    EXPECT_EQ(AssistRedness(1.2f, 110), 55); // half red entering at 1.2 times the corner's speed
    EXPECT_EQ(AssistRedness(1.31f, 110), 110);
    EXPECT_EQ(AssistRedness(NAN, 110), 0);
    // The slipstream symbol's divisor may be set to 0: full red for any draft above the offset.
    EXPECT_EQ(SlipstreamRedness(0.5f, 0.0f, 1.0f, 110), 55);
    EXPECT_EQ(SlipstreamRedness(3.0f, 0.0f, 1.0f, 110), 110);
    EXPECT_EQ(SlipstreamRedness(0.5f, 0.0f, 0.0f, 110), 110);
    EXPECT_EQ(SlipstreamRedness(0.0f, 0.0f, 0.0f, 110), 0);
    EXPECT_EQ(SlipstreamRedness(0.5f, 1.0f, -1.0f, 110), 55);
}

TEST(HudArcade, TheShownTotalCountsUpInSteps)
{
    EXPECT_EQ(ArcadeCountStep(10), 1);
    EXPECT_EQ(ArcadeCountStep(11), 11);
    EXPECT_EQ(ArcadeCountStep(1000), 14);
    EXPECT_EQ(ArcadeCountStep(1001), 201);
    EXPECT_EQ(ArcadeCountStep(12345), 301);
    // From 0 to 12,345: 301 a step until within 10,000, and never past the total.
    int32_t shown = 0, steps = 0;
    while (shown < 12345 && steps < 10000)
        shown = std::min(12345, shown + ArcadeCountStep(12345 - shown)), ++steps;
    EXPECT_EQ(shown, 12345);
    EXPECT_EQ(ArcadeCountStep(12345 - 301 * 8), 201);
}

TEST(HudHelmets, GrowThenSettleAndFadeAfterTheirEnd)
{
    const sHelmetLook start = HelmetLook(0, -1, 10);
    EXPECT_FLOAT_EQ(start.grow, 0.0f);
    EXPECT_FLOAT_EQ(start.opacity, 0.0f);
    const sHelmetLook peak = HelmetLook(10, -1, 10);
    EXPECT_FLOAT_EQ(peak.grow, 1.0f);
    EXPECT_FLOAT_EQ(peak.opacity, 0.5f);
    const sHelmetLook rest = HelmetLook(40, -1, 10);
    EXPECT_FLOAT_EQ(rest.grow, 0.0f);
    EXPECT_FLOAT_EQ(rest.opacity, 1.0f);
    EXPECT_FLOAT_EQ(HelmetLook(40, 5, 10).opacity, 0.5f);
    // A period of 0 shows the helmet at once at its resting size, and hides it once it has ended.
    for (int32_t t : {0, 1, 500})
    {
        const sHelmetLook look = HelmetLook(t, -1, 0);
        EXPECT_TRUE(std::isfinite(look.grow) && std::isfinite(look.opacity) && std::isfinite(look.width));
        EXPECT_FLOAT_EQ(look.opacity, 1.0f);
        EXPECT_FLOAT_EQ(look.grow, 0.0f);
    }
    EXPECT_FLOAT_EQ(HelmetLook(50, 3, 0).opacity, 0.0f);
}

TEST(HudCrashIndicator, TheLargestEnabledMeasureIsRaised)
{
    sCrashMeasures m;
    m.tilt = 0.7f;
    m.slide = 0.9f; // off by default
    EXPECT_NEAR(CrashDanger(m), 0.4f, 1e-6f);
    m.tilt = 0.55f; // 0.05 over the tilt's threshold: too little to show
    EXPECT_EQ(CrashDanger(m), 0.0f);
    {
        cSettingScope slide("bike/code/crashindicator/enable_slide_collision", "true");
        EXPECT_FLOAT_EQ(CrashDanger(m), 1.0f);
    }
    m.tilt = -4.0f;
    EXPECT_EQ(CrashDanger(m), 0.0f);
}

TEST(HudDebugPanel, HoldsSixteenValuesAndDropsMore)
{
    ClearDebugValues();
    for (int i = 0; i < 17; ++i)
        AddDebugValue("v", float(i));
    EXPECT_EQ(DebugValueCount(), kMaxDebugValues);
    EXPECT_EQ(DebugValue(15).value, 15.0f);
    EXPECT_EQ(DebugValue(16).name, nullptr);
    ClearDebugValues();
    EXPECT_EQ(DebugValueCount(), 0);
}

} // namespace

// The gantry's opacity through a start: nothing on a pit-lane start, without the light phase or before it;
// the HUD's fade while the lights run and up to the fade's start; then a linear fade over its duration.
TEST(HudStartLights, TheGantryShowsDuringTheLightsAndFadesAfterTheStart)
{
    struct sCase
    {
        int32_t frame;
        bool lights, on, pitLane, override;
        float alpha;
    };
    constexpr int32_t kFadeStart = 30, kFadeTicks = 60;
    const sCase cases[] = {
        {-200, false, true, false, false, 0.0f}, // before the lights' phase
        {-120, true, true, false, false, 0.8f},  {0, false, true, false, false, 0.8f},
        {30, false, true, false, false, 0.8f},   {60, false, true, false, false, 0.4f},
        {90, false, true, false, false, 0.0f},   {91, false, true, false, false, 0.0f},
        {-60, true, true, true, false, 0.0f},   // pit-lane start
        {-60, true, false, false, false, 0.0f}, // the phase is switched off
        {5000, false, true, false, true, 1.0f}, // the override keeps it whole
    };
    for (const sCase& c : cases)
    {
        sHudFrame f;
        f.raceFrame = c.frame, f.startLights = c.lights, f.startLightsOn = c.on, f.pitLaneStart = c.pitLane;
        f.fadeLevel = 0.8f;
        EXPECT_NEAR(StartLightsAlpha(f, kFadeStart, kFadeTicks, c.override), c.alpha, 1e-5f) << "frame " << c.frame;
    }
}

// The sway is pulled back to the middle of the picture: left alone it stays there; pushed at random every
// step as hard as any track pushes it, it wanders but keeps its size and never shows past the picture's edge.
TEST(HudStartLights, TheGantrySwaysAboutTheMiddleOfItsPicture)
{
    sStartLightWindow still;
    for (int i = 0; i < 1000; ++i)
        StepStartLightWindow(still, 6.0f, 0.0f, 1.0f, -1.0f);
    EXPECT_FLOAT_EQ(still.a[0], 0.1f);
    EXPECT_FLOAT_EQ(still.b[1], 0.9f);

    sStartLightWindow pushed;
    uint64_t seed = 1;
    float furthest = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        const float rx = float(RandomNext(&seed)) / 1073741824.0f - 1.0f;
        const float ry = float(RandomNext(&seed)) / 1073741824.0f - 1.0f;
        StepStartLightWindow(pushed, 6.0f, 0.4f, rx, ry);
        EXPECT_NEAR(pushed.b[0] - pushed.a[0], 0.8f, 1e-4f);
        for (int axis = 0; axis < 2; ++axis)
            furthest = std::max(furthest, std::fabs((pushed.a[axis] + pushed.b[axis]) / 2.0f - 0.5f));
    }
    EXPECT_GT(furthest, 0.005f);
    EXPECT_LT(furthest, 0.1f);
}

// A track's tuning is read before the HUD draws anything: every gantry setting it writes is registered from
// the start, under its own path.
TEST(HudStartLights, EveryGantrySettingATracksTuningWritesIsRegistered)
{
    std::vector<std::string> paths = {"Size X",        "Size Y",         "2 player y-offset", "Centering Force",
                                      "Wobble Force",  "Fade-out Start", "Fade-out Duration", "Halo Count",
                                      "Halo Override", "Halo Size X",    "Halo Size Y"};
    for (int i = 0; i < kStartLightHalos; ++i)
        for (const char* axis : {"X", "Y"})
            paths.push_back(std::to_string(i) + "/Pos " + axis);
    for (const std::string& name : paths)
    {
        const std::string path = "/Zozar/Track/Startlights/" + name;
        const TweakVariable* variable = FindTweakVariable(path.c_str());
        ASSERT_NE(variable, nullptr) << path;
        EXPECT_EQ(std::string(variable->Name()), path);
    }
}
