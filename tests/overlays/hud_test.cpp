#include "overlays/hud.h"

#include "frontend/draw/ui_batch.h"
#include "hud_test_bikes.h"

#include <gtest/gtest.h>

namespace
{

// A whole race's HUD, with none of its pictures, fonts or map on disk, through the start, a lap and a
// finish, for every view count: each element is left out and nothing else goes wrong.
TEST(Hud, RunsARaceWithoutItsPicturesOrMapForEveryViewCount)
{
    sHudTestBikes race;
    race.rules.mLapTarget = 2;
    race.rules.mSplitCount = 1;
    for (int32_t views : {0, 1, 2, 3, 4, 5})
    {
        sHudLoad load;
        load.viewCount = views;
        load.mapPath = "track_archive|none/none.map";
        LoadHud(load);
        ResetHud();
        sHudFrame frame;
        frame.viewCount = views;
        frame.sideBySide = views == 2;
        frame.startInterval = 180;
        frame.bikes = &race.bikes;
        frame.rules = &race.rules;
        for (int v = 0; v < kMaxHudViews; ++v)
            frame.views[v].bike = &race.bikes.Bike(v);
        for (int32_t f = -200; f < 400; f += 7)
        {
            frame.raceFrame = f;
            frame.startLights = f < 0;
            cRaceBike& lead = race.bikes.Bike(0);
            lead.mPose.mDisplaySpeed = float(f > 0 ? f / 3 : 0);
            lead.mPose.mDisplayRevs = float(f * 40);
            lead.mPose.mGear = f / 100;
            lead.mProgress.mLap = f < 0 ? 0 : 1 + f / 150;
            lead.mProgress.mLaps.mTimingActive = f > 0;
            lead.mProgress.mSplits.mLastPassed = f > 50 ? 0 : -1;
            lead.mProgress.mSplits.mTime[0] = f > 50 ? 50 : -1;
            lead.mProgress.mSplits.mBest[0] = 48;
            lead.mCrash.mCrashed = f > 100 && f < 160;
            // The first view looks from the cockpit for a while, and its rev display draws without a dial.
            frame.views[0].cameraMode = f > 200 && f < 300 ? 3 : 0;
            UpdateHud(frame);
            DrawCockpitDisplays(frame);
            DrawHud(frame);
        }
        frame.fadeLevel = 0.0f;
        frame.leaving = true;
        DrawHud(frame);
        ReleaseHud();
        EXPECT_EQ(UIBatch::Get().globalAlpha, 1.0f) << views << " views";
        EXPECT_FALSE(UIBatch::Get().locked) << views << " views";
    }
    // Calls without a loaded HUD do nothing.
    sHudFrame frame;
    UpdateHud(frame);
    DrawHud(frame);
    ResetHud();
}

} // namespace
