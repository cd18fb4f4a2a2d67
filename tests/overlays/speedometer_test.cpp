#include "overlays/speedometer.h"

#include "overlays/cockpit_display.h"

#include "hud_test_bikes.h"
#include "overlays/hud.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

TEST(Speedometer, ShowsThreeDigitsWithLeadingZerosAndNeutralForAnyGearOutsideTheBox)
{
    const struct
    {
        float speed;
        int32_t digits[3];
    } cases[] = {{7.0f, {0, 0, 7}},    {7.9f, {0, 0, 7}},  {123.4f, {1, 2, 3}},
                 {1000.0f, {9, 9, 9}}, {-5.0f, {0, 0, 0}}, {NAN, {0, 0, 0}}};
    for (const auto& c : cases)
    {
        int32_t d[3];
        SpeedDigits(c.speed, d);
        EXPECT_EQ(d[0] * 100 + d[1] * 10 + d[2], c.digits[0] * 100 + c.digits[1] * 10 + c.digits[2]) << c.speed;
    }
    EXPECT_EQ(GearPicture(0), 0);
    EXPECT_EQ(GearPicture(1), 1);
    EXPECT_EQ(GearPicture(6), 6);
    EXPECT_EQ(GearPicture(7), 0);
    EXPECT_EQ(GearPicture(-1), 0);
}

TEST(Speedometer, RevLightsFillOverTheTopHalfOfTheWindow)
{
    const float w = 0.4f;
    EXPECT_EQ(LitRevSegments(1.0f - w / 2 - 0.01f, w), 0);
    EXPECT_EQ(LitRevSegments(1.0f - w / 2 + w / 18 + 0.001f, w), 1);
    EXPECT_EQ(LitRevSegments(1.0f - w / 4, w), 4);
    EXPECT_EQ(LitRevSegments(1.0f, w), 9);
    EXPECT_EQ(LitRevSegments(1.5f, w), 9);
    EXPECT_EQ(LitRevSegments(1.0f, 0.0f), 0);
    EXPECT_EQ(LitRevSegments(NAN, w), 0);
}

TEST(Speedometer, ThePeakHoldsThenFallsToNothing)
{
    TweakVariable* hold = FindTweakVariable("newfrontend/speedocurve/peak/01: Peak Stay Time");
    TweakVariable* fall = FindTweakVariable("newfrontend/speedocurve/peak/03: Peak Stay Transition");
    ASSERT_TRUE(hold && fall);
    hold->SetFromText("10");
    fall->SetFromText("20");
    ClearRevHistory();
    RecordRevs(0.8f);
    for (int i = 1; i < 10; ++i)
        EXPECT_FLOAT_EQ(PeakRevs(), 0.8f) << i;
    float last = 0.8f;
    for (int i = 10; i <= 30; ++i)
    {
        const float p = PeakRevs();
        EXPECT_LE(p, last) << i;
        last = p;
    }
    EXPECT_NEAR(last, 0.0f, 1e-6f);
    EXPECT_EQ(PeakRevs(), 0.0f);
    // A fall of no length drops the peak as soon as the hold ends.
    fall->SetFromText("0");
    ClearRevHistory();
    RecordRevs(0.5f);
    for (int i = 1; i < 10; ++i)
        PeakRevs();
    EXPECT_EQ(PeakRevs(), 0.0f);
    hold->SetFromText("100");
    fall->SetFromText("300");
}

TEST(Speedometer, RevPositionsStayOnTheCurveForAnyEngine)
{
    ClearRevHistory();
    const float start = 0.012f;
    sSpeedoEngine engine;
    engine.idleRevs = 2000.0f, engine.maxRevs = 12000.0f;
    float peak = 0.0f, current = 0.0f;
    const struct
    {
        float revs;
        float current;
    } cases[] = {{2000.0f, start},
                 {7000.0f, start + (1.0f - start) * 0.5f},
                 {12000.0f, 1.0f},
                 {20000.0f, 1.0f},
                 {500.0f, start}};
    for (const auto& c : cases)
    {
        engine.revs = c.revs;
        ComputeRevPositions(engine, peak, current);
        EXPECT_FLOAT_EQ(current, c.current) << c.revs;
        EXPECT_GE(peak, current) << c.revs;
        EXPECT_LE(peak, 1.0f) << c.revs;
    }
    // An engine whose range is empty (a bike without a body) rests at the start.
    engine.idleRevs = engine.maxRevs = 0.0f;
    ComputeRevPositions(engine, peak, current);
    EXPECT_FLOAT_EQ(current, start);
    EXPECT_TRUE(std::isfinite(peak));
}

TEST(Speedometer, TheCurveRunsExactlyFromItsStartToItsFill)
{
    const struct
    {
        float start, fill;
    } cases[] = {{0.012f, 0.024f}, {0.012f, 0.5f}, {0.012f, 1.0f}, {0.0f, 1.0f}, {0.3f, 0.31f}};
    for (const auto& c : cases)
    {
        float steps[32];
        const int32_t n = SpeedoCurveSteps(c.start, c.fill, steps);
        ASSERT_GE(n, 2) << c.start << ".." << c.fill;
        ASSERT_LE(n, 32);
        EXPECT_FLOAT_EQ(steps[0], c.start) << c.fill;
        EXPECT_FLOAT_EQ(steps[n - 1], c.fill) << c.start;
        for (int32_t i = 1; i < n; ++i)
            EXPECT_GT(steps[i], steps[i - 1]) << c.start << ".." << c.fill << " step " << i;
    }
    const sSpeedoArc arc{{0.5f, 0.25f}, {{0.0f, 0.2f}, {0.0f, 0.1f}, {0.06f, 0.1f}, {0.08f, 0.1f}}};
    EXPECT_FLOAT_EQ(BezierPoint(arc, 0.0f).x, 0.5f);
    EXPECT_FLOAT_EQ(BezierPoint(arc, 0.0f).y, 0.45f);
    EXPECT_FLOAT_EQ(BezierPoint(arc, 1.0f).x, 0.58f);
    EXPECT_FLOAT_EQ(BezierPoint(arc, 1.0f).y, 0.35f);
}

TEST(Speedometer, SitsInTheOuterCornerOfEachView)
{
    const MenuPoint size{0.4f, 0.2f}, offset{-0.05f, -0.02f};
    const MenuPoint left = SpeedoBottomRight({0.03f, 0.03f}, {0.49f, 0.72f}, size, offset, true);
    EXPECT_FLOAT_EQ(left.x, 0.03f - 0.05f + 0.4f);
    EXPECT_FLOAT_EQ(left.y, 0.74f);
    const MenuPoint right = SpeedoBottomRight({0.51f, 0.03f}, {0.97f, 0.72f}, size, offset, false);
    EXPECT_FLOAT_EQ(right.x, 1.02f);
    const struct
    {
        int32_t views;
        bool sideBySide;
        int32_t view;
        bool right;
    } cases[] = {{1, false, 0, false}, {2, true, 0, false},  {2, true, 1, true},  {2, false, 1, false},
                 {3, false, 1, true},  {3, false, 2, false}, {4, false, 3, true}, {4, false, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SmallSpeedoOnRight(c.views, c.sideBySide, c.view), c.right) << c.views << " " << c.view;
}

// The first player's choice hides the large speedometer of both views; a cockpit camera hides its own.
TEST(Speedometer, HidesForTheFirstPlayersChoiceAndInTheCockpit)
{
    sHudTestBikes race;
    sHudLoad load;
    load.viewCount = 2;
    LoadHud(load);
    sHudFrame frame;
    frame.viewCount = 2;
    frame.sideBySide = true;
    frame.raceFrame = 100;
    frame.bikes = &race.bikes;
    frame.rules = &race.rules;
    for (int v = 0; v < 2; ++v)
        frame.views[v].bike = &race.bikes.Bike(v);
    auto shown = [&](int view) {
        UpdateHud(frame);
        DrawHud(frame);
        return !HudExtents(view)[0].empty;
    };
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(1));
    frame.speedometer = false;
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    frame.speedometer = true;
    frame.views[1].cameraMode = 3;
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    frame.views[1].cameraMode = 5;
    frame.views[1].returnMode = 4;
    EXPECT_FALSE(shown(1));
    frame.views[1].returnMode = 0;
    EXPECT_TRUE(shown(1));
    ReleaseHud();
}

// The cockpit's 13 lights light one by one across the top half of the rev window, in three groups.
TEST(CockpitDisplay, RevLightsFillTheTopHalfOfTheWindowAndAllLightAtFullRevs)
{
    const float w = 0.4f;
    const struct
    {
        float fraction;
        float window;
        int32_t lit;
    } cases[] = {{0.5f, w, 0},  {0.8f, w, 0},    {0.801f, w, 1},    {0.9f, w, 7}, {0.99f, w, 13},
                 {1.0f, w, 13}, {1.0f, 0.0f, 0}, {0.95f, 1.0f, 12}, {NAN, w, 0}};
    for (const auto& c : cases)
    {
        int32_t lit = 0;
        for (int32_t i = 0; i < kCockpitRevLights; ++i)
        {
            const bool on = CockpitRevLightLit(i, c.fraction, c.window);
            // Lights come on in order: none lit after an unlit one.
            EXPECT_FALSE(on && lit < i) << c.fraction << " light " << i;
            lit += on ? 1 : 0;
        }
        EXPECT_EQ(lit, c.lit) << c.fraction << " in " << c.window;
    }
    const int32_t groups[kCockpitRevLights] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (int32_t i = 0; i < kCockpitRevLights; ++i)
        EXPECT_EQ(CockpitRevLightGroup(i), groups[i]) << i;
}

// The needle turns across the rev range from its start angle and stops at its maximum angle.
TEST(CockpitDisplay, TheNeedleTurnsAcrossTheRevRangeAndStopsAtItsMaximum)
{
    const float start = -2.8644f, travel = 4.6172f, max = 1.721f;
    const struct
    {
        float revs;
        float angle;
    } cases[] = {{0.0f, start},
                 {6000.0f, start},
                 {6000.9f, start},
                 {11000.0f, start + 0.5f * travel},
                 {15900.0f, start + 0.99f * travel},
                 {15950.0f, max},
                 {16000.0f, max},
                 {40000.0f, max},
                 {-100.0f, start},
                 {NAN, start},
                 {INFINITY, start}};
    for (const auto& c : cases)
        EXPECT_NEAR(CockpitNeedleAngle(c.revs), c.angle, 1e-4f) << c.revs;
    // A range of no width: the needle stands at its start below it and at its end from it on.
    TweakVariable* low = FindTweakVariable("overlays/speedo_singleplayer/needle/min_rpm");
    ASSERT_NE(low, nullptr);
    low->SetFromText("16000");
    EXPECT_NEAR(CockpitNeedleAngle(15999.0f), start, 1e-4f);
    EXPECT_NEAR(CockpitNeedleAngle(16000.0f), max, 1e-4f);
    low->SetFromText("6000");
}

// One view's lap counter (the second element) keeps clear of the cockpit's clocks and of sessions without
// places; split views keep theirs.
TEST(LapCounter, OneViewShowsNoneInTheCockpitNorInASessionWithoutPlaces)
{
    sHudTestBikes race;
    race.rules.mLapTarget = 3;
    const struct
    {
        int32_t views;
        int32_t cameraMode;
        bool practiceLike;
        bool shown;
    } cases[] = {{1, 0, false, true}, {1, 3, false, false}, {1, 4, false, false}, {1, 5, false, true},
                 {1, 0, true, false}, {2, 3, false, true},  {2, 0, true, true}};
    for (const auto& c : cases)
    {
        sHudLoad load;
        load.viewCount = c.views;
        LoadHud(load);
        sHudFrame frame;
        frame.viewCount = c.views;
        frame.raceFrame = 100;
        frame.bikes = &race.bikes;
        frame.rules = &race.rules;
        frame.practiceLike = c.practiceLike;
        for (int v = 0; v < c.views; ++v)
            frame.views[v].bike = &race.bikes.Bike(v), frame.views[v].cameraMode = c.cameraMode;
        UpdateHud(frame);
        DrawHud(frame);
        EXPECT_EQ(!HudExtents(0)[1].empty, c.shown) << c.views << " views, camera " << c.cameraMode;
        ReleaseHud();
    }
}

} // namespace
