// A race built by hand on a straight spline, run through the race state's update as the runner calls it.
#include "race_state_setup.h"

#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/race_draw.h"
#include "game/race/race_load.h"
#include "game/race/race_report.h"
#include "game/race/race_update.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "pc/controller_ports.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace
{

class RaceTickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallRaceStateForTest();

        std::vector<sSplinePoint> nodes(50);
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            nodes[i].mPosition = nodes[i].mSecondPoint = Vector3(0.0f, 0.0f, 4.0f * float(i));
            nodes[i].mForward = Vector3(0.0f, 0.0f, 1.0f);
            nodes[i].mSide = Vector3(1.0f, 0.0f, 0.0f);
            nodes[i].mLeftExtent = -5.0f;
            nodes[i].mRightExtent = 5.0f;
        }
        mSpline.SetPoints(nodes);
        mRace = std::make_unique<cRace>();
        for (int slot = 0; slot < 2; ++slot)
        {
            CompetitorBlock(slot).mType.Set(int(eBikeType::Ai));
            auto bike = std::make_unique<cRaceBike>(slot, CompetitorBlock(slot), nullptr, mSpline);
            bike->SetRules(mRace->mRules);
            bike->mPose.mPosition = Vector3(float(slot), 0.0f, 10.0f);
            mRace->mBikes.Add(std::move(bike));
        }
        gRaceState.mRace = mRace.get();
        ResetRace();
    }
    void TearDown() override
    {
        for (int slot = 0; slot < 2; ++slot)
            CompetitorBlock(slot).mType.Set(int(eBikeType::Off));
        gRaceState = sRaceState{};
        GameUpdateFn = nullptr;
        GameFlags = 0;
        SetGameStates({});
    }

    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            RaceUpdate();
            RaceDraw();
        }
    }

    TrackSpline mSpline;
    std::unique_ptr<cRace> mRace;
};

TEST_F(RaceTickTest, TheRaceFadesInRunsThroughTheStartLightsAndCountsFrames)
{
    Steps(1);
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::StartingLights);
    EXPECT_EQ(gRaceState.mFade.mLevel, 255 - 8);
    Steps(180);
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::Racing);
    EXPECT_EQ(gRaceState.mFrame, 0);
    EXPECT_EQ(gRaceState.mFade.mLevel, 0);
    Steps(60);
    EXPECT_EQ(gRaceState.mFrame, 60);
    // The clock is summed after the phase update, so it runs one step ahead of the counter.
    EXPECT_NEAR(gRaceState.mClock, 61.0f / 60.0f, 1e-3f);
}

TEST_F(RaceTickTest, APlayersViewAndRearViewControlsMoveTheCameraOnItsBikeOnlyOnceTheRaceIsOn)
{
    CompetitorBlock(0).mType.Set(int(eBikeType::Human));
    CompetitorBlock(0).mPlayerNumber.SetClamped(0);
    PlayerBlock(0).mCameraType.SetClamped(int(eCameraMode::Chase1));
    sCameraRaceLinks links;
    links.mBikes = &mRace->mBikes;
    links.mSpline = &mSpline;
    ASSERT_TRUE(CreateRaceCameras(links));
    Input port;
    Input* const savedPort = gControllerPorts[0];
    const int savedCount = gControllerPortCount;
    gControllerPorts[0] = &port;
    gControllerPortCount = 1;
    const auto pressView = [&](int steps) {
        for (int i = 0; i < steps; ++i)
        {
            port.mButtons = i == 0 ? uint32_t(kButtonAction3) : 0u;
            Steps(1);
        }
    };

    pressView(20); // during the start lights the button does nothing
    Steps(181);
    ASSERT_EQ(gRaceState.mPhase, eRacePhase::Racing);
    EXPECT_EQ(RaceCamera(0).Mode(), eCameraMode::Chase1);
    pressView(3);
    EXPECT_EQ(RaceCamera(0).Mode(), eCameraMode::Chase2);
    EXPECT_EQ(PlayerBlock(0).mCameraType.Value(), int(eCameraMode::Chase2));
    // Held down, the button is one press.
    port.mButtons = kButtonAction3;
    Steps(5);
    EXPECT_EQ(RaceCamera(0).Mode(), eCameraMode::Chase3);
    // The rear-view control looks back while held, and gives the player's view back on release.
    port.mButtons = kButtonAction4;
    Steps(3);
    EXPECT_EQ(RaceCamera(0).Mode(), eCameraMode::RearView);
    port.mButtons = 0;
    Steps(3);
    EXPECT_EQ(RaceCamera(0).Mode(), eCameraMode::Chase3);

    ReleaseRaceCameras();
    gControllerPorts[0] = savedPort;
    gControllerPortCount = savedCount;
    CompetitorBlock(0).mPlayerNumber.SetClamped(-1);
}

TEST_F(RaceTickTest, ALonePlayerRidesOnAnyPortAndSplitScreenPlayersEachOnTheirOwn)
{
    struct sCase
    {
        const char* mName;
        int mPlayers;         // bikes 0 and up ride ports 0 and up
        uint8_t mExpected[2]; // each bike's throttle with only port 1 held open
    };
    const sCase cases[] = {
        {"one player on the keyboard's port, the throttle on the pad's", 1, {255, 0}},
        {"two players, the second on the pad", 2, {0, 255}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        if (&c != cases)
        {
            TearDown();
            SetUp();
        }
        for (int slot = 0; slot < c.mPlayers; ++slot)
        {
            CompetitorBlock(slot).mType.Set(int(eBikeType::Human));
            CompetitorBlock(slot).mPlayerNumber.SetClamped(slot);
        }
        Input ports[2];
        ports[1].mAccelerate = 255;
        Input* const saved[2] = {gControllerPorts[0], gControllerPorts[1]};
        const int savedCount = gControllerPortCount;
        gControllerPorts[0] = &ports[0];
        gControllerPorts[1] = &ports[1];
        gControllerPortCount = 2;
        Steps(220);
        ASSERT_EQ(gRaceState.mPhase, eRacePhase::Racing);
        for (int slot = 0; slot < c.mPlayers; ++slot)
            EXPECT_EQ(mRace->mBikes.Bike(slot).mControls.mInput.mAccelerate, c.mExpected[slot]) << "bike " << slot;
        gControllerPorts[0] = saved[0];
        gControllerPorts[1] = saved[1];
        gControllerPortCount = savedCount;
        for (int slot = 0; slot < 2; ++slot)
            CompetitorBlock(slot).mPlayerNumber.SetClamped(-1);
    }
}

TEST_F(RaceTickTest, PauseAndLeavingStopTheFrameCounter)
{
    Steps(200);
    const int32_t frame = gRaceState.mFrame;
    GameFlags |= kGameFlagPaused;
    Steps(10);
    EXPECT_EQ(gRaceState.mFrame, frame);
    GameFlags &= ~uint32_t(kGameFlagPaused);
    GameFlags |= kGameFlagLeaving;
    Steps(10);
    EXPECT_EQ(gRaceState.mFrame, frame);
    EXPECT_EQ(gRaceState.mFade.mTarget, 255);
}

TEST_F(RaceTickTest, ARestartInPlaceGoesBackToTheStartWithTheSameObjects)
{
    Steps(300);
    GameFlags |= kGameFlagLeaving | kGameFlagRestart;
    Steps(40); // the fade to black, then the few pictures at full black
    EXPECT_EQ(gRaceState.mRace, mRace.get());
    EXPECT_LT(gRaceState.mFrame, 0);
    EXPECT_EQ(GameFlags & kGameFlagLeaving, 0u);
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::StartingLights);
}

TEST_F(RaceTickTest, TheReportHashFollowsTheBikesState)
{
    Steps(200);
    cRaceReport report;
    report.Begin(*mRace);
    report.Step(*mRace);
    const std::string json = report.ToJson(*mRace, 0.5, 1.0, 3);
    EXPECT_TRUE(std::regex_search(json, std::regex("\"race_frames\": 19, \"drawn_frames\": 3")));
    EXPECT_TRUE(std::regex_search(json, std::regex("\\{\"slot\": 1, \"position\": \\d+, \"finished\": false")));
    const uint64_t before = RaceStateHash(*mRace);
    EXPECT_EQ(before, RaceStateHash(*mRace));
    mRace->mBikes.Bike(1).mPose.mPosition.x += 1e-6f;
    EXPECT_NE(before, RaceStateHash(*mRace));
}

} // namespace

namespace
{

TEST(SetRaceTrack, RenewsTheTracksInstancesAndStartPointsAndRefusesUnknownKeys)
{
    gGameSettings.mInstancesFile.SetText("challenges|one/instances.clg");
    gGameSettings.mStartPointFile.SetText("challenges|one/start.clg");
    ASSERT_TRUE(SetRaceTrack("brenmoor"));
    EXPECT_STREQ(gGameSettings.mTrack.Text(), "brenmoor");
    EXPECT_STREQ(gGameSettings.mInstancesFile.Text(), "track_archive|brenmoor/brenmoor.instances");
    EXPECT_STREQ(gGameSettings.mStartPointFile.Text(), "");
    EXPECT_FALSE(SetRaceTrack("nowhere"));
    EXPECT_STREQ(gGameSettings.mTrack.Text(), "brenmoor");
    gGameSettings.mTrack.SetText("");
    gGameSettings.mInstancesFile.SetText("");
}

} // namespace
