// The cues the HUD plays: a stunt race's points, with bursts thinned out, and the helmets as they pop.
#include "overlays/arcade_points.h"
#include "overlays/hud.h"
#include "overlays/hud_sounds.h"
#include "overlays/time_overlays.h"

#include "hud_test_bikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using Audio::eFrontEndSound;

std::vector<eFrontEndSound> gHeard;

void Listen(eFrontEndSound cue)
{
    gHeard.push_back(cue);
}

class HudSounds : public ::testing::Test
{
protected:
    HudSounds()
    {
        gHeard.clear();
        SetHudSoundSink(&Listen);
        sHudLoad load;
        LoadHud(load);
        ResetHud();
        mFrame.bikes = &mRace.bikes;
        mFrame.rules = &mRace.rules;
        mFrame.views[0].bike = &mRace.bikes.Bike(0);
    }
    ~HudSounds() override
    {
        ReleaseHud();
        SetHudSoundSink(nullptr);
    }
    void StepTo(int32_t frame)
    {
        mFrame.raceFrame = frame;
        UpdateHud(mFrame);
    }

    sHudTestBikes mRace;
    sHudFrame mFrame;
};

TEST_F(HudSounds, StuntPointsCueUnlessOneWasHeardInTheLastFourSteps)
{
    mFrame.scoring = eHudScoring::Stunt;
    StepTo(100);
    IArcadePoints* points = HudArcadePoints(0);
    ASSERT_NE(points, nullptr);
    points->AddStuntPoints(1, 50); // the clean-riding trickle plays nothing
    EXPECT_TRUE(gHeard.empty());
    points->AddStuntPoints(2, 10);
    StepTo(103);
    points->AddStuntPoints(2, 10); // 3 steps later: dropped
    points->BankStunt(2);          // the same rule for every cue
    StepTo(104);
    points->AddStuntPoints(3, 10);
    StepTo(108);
    points->CloseStunt(3);
    EXPECT_EQ(gHeard, (std::vector<eFrontEndSound>{eFrontEndSound::PointsTick, eFrontEndSound::PointsTick,
                                                   eFrontEndSound::PointsDrop}));
    gHeard.clear();
    StepTo(200);
    points->BankStunt(2);
    EXPECT_EQ(gHeard, std::vector<eFrontEndSound>{eFrontEndSound::PointsBank});

    // Paused, after the session or in a replay the points change without a sound.
    gHeard.clear();
    mFrame.quietPoints = true;
    StepTo(300);
    points->AddStuntPoints(4, 10);
    points->CloseStunt(4);
    EXPECT_TRUE(gHeard.empty());
}

TEST_F(HudSounds, EachHelmetCuesOnceAsItPopsWithTheSoundOfItsKind)
{
    mFrame.scoring = eHudScoring::Championship;
    mRace.rules.mSplitCount = 3;
    cRaceBike& leader = mRace.bikes.Bike(0);
    leader.mProgress.mLap = 2; // the helmets show from the leader's second lap
    mRace.bikes.UpdateStandings();
    sHelmetSlot slots[kHelmetSlots] = {{1, 500, -1}, {2, 520, -1}, {3, 540, -1}, {0, -1, -1}};
    mFrame.views[0].helmets = slots;
    for (int32_t frame = 490; frame < 560; ++frame)
    {
        StepTo(frame);
        DrawHud(mFrame);
        DrawHud(mFrame); // a paused frame is drawn again
    }
    EXPECT_EQ(gHeard, (std::vector<eFrontEndSound>{eFrontEndSound::HelmetGrey, eFrontEndSound::HelmetBlue,
                                                   eFrontEndSound::PointsBank}));
}

} // namespace

namespace
{

class cTestTimer : public IHudChallengeTimer
{
public:
    int32_t TicksLeft() const override { return mEnd - mNow; }
    Colour TimeColour(int32_t) const override { return Colour(255, 255, 255, 255); }
    int32_t mEnd = 0;
    int32_t mNow = 0;
};

int32_t CountdownBeeps()
{
    return int32_t(std::count(gHeard.begin(), gHeard.end(), eFrontEndSound::Countdown));
}

TEST_F(HudSounds, ADeadlinesLastSecondsBeepOnceEach)
{
    // A stunt race's last ten seconds, not for a bike already home.
    mFrame.scoring = eHudScoring::Stunt;
    mFrame.raceEndFrame = 1200;
    for (int32_t frame = 400; frame < 1300; ++frame)
        StepTo(frame);
    EXPECT_EQ(CountdownBeeps(), 10);
    gHeard.clear();
    ResetHud();
    mRace.bikes.Bike(0).mProgress.mFinished = true;
    for (int32_t frame = 400; frame < 1300; ++frame)
        StepTo(frame);
    EXPECT_EQ(CountdownBeeps(), 0);
    mRace.bikes.Bike(0).mProgress.mFinished = false;

    // A timed challenge's last five; a timer held for a step shifts the window by a tick, and no second is
    // missed or sounded twice.
    gHeard.clear();
    ResetHud();
    mFrame.scoring = eHudScoring::Other;
    mFrame.raceEndFrame = -1;
    mFrame.training = true;
    cTestTimer timer;
    timer.mEnd = 800;
    SetHudChallengeTimer(&timer);
    for (int32_t frame = 300; frame < 900; ++frame)
    {
        if (frame == 640)
            ++timer.mEnd; // the clock stood still for a step
        timer.mNow = frame;
        StepTo(frame);
    }
    SetHudChallengeTimer(nullptr);
    EXPECT_EQ(CountdownBeeps(), 5);
}

} // namespace
