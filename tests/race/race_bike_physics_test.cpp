// The race bike with its physics body on the flat oval: the step order round the physics tick, and a
// crash that the race bike ends by putting the bike back on the track.
#include "../scratch_folder.h"
#include "physics/bike/design_data.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/surface.h"
#include "physics/world.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/reposition.h"
#include "scripting/records/records.h"
#include "starter_bike_design.h"
#include "track_test_files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float kTick = 1.0f / 60.0f;

class RaceBikePhysics : public OvalTrack
{
protected:
    void SetUp() override
    {
        OvalTrack::SetUp();
        ASSERT_TRUE(UseStarterBikeDesign(mDesign, "race_bike_design"));
        SetPhysicsRaceTickCounter(&mFrame);
        ASSERT_TRUE(LoadTrackFiles(OvalRequest(), mTrack));
        SetCurrentTrack(&mTrack);
        mRules = mTrack.RaceRules(3);
    }
    void TearDown() override
    {
        mBike.reset();
        SetCurrentTrack(nullptr);
        SetPhysicsRaceTickCounter(nullptr);
        OvalTrack::TearDown();
    }
    static BikeModelData& Model() { return StarterBikeModel(); }
    /// A bike on the oval at an angle, put there by the race's own reposition.
    void Place(float angle)
    {
        PlayerGameData& data = CompetitorBlock(0);
        data.mType.Set(static_cast<int>(eBikeType::Human));
        mBike = std::make_unique<cRaceBike>(0, data, &Model(), mTrack.Spline());
        mBike->SetRules(mRules);
        std::string error;
        ASSERT_TRUE(mBike->mPhysicalBike.Create(data, error)) << error;
        mBike->mPose.mPosition = {kOvalRadius * std::cos(angle), 0.0f, kOvalRadius * std::sin(angle)};
        mBike->RepositionOnTrack(mTrack);
        mBike->mCrash.mRecoveries = 0;
    }
    /// One race step as the race runs it: the physics tick, the read-back, the input, the controls
    /// for the next tick and the bike's update.
    void Step()
    {
        mBike->BeginStep();
        PhysicsTick(kTick);
        mBike->mPhysicalBike.ReadBack();
        mBike->UpdateInput(mInput);
        mBike->mPhysicalBike.ApplyControls();
        mBike->Update(sBikeStep{.mFrame = mFrame, .mTrack = &mTrack});
        ++mFrame;
    }

    WinFileFactory mDesign{kChampionshipDesignArchive, 4096};
    cLoadedTrack mTrack;
    sRaceRules mRules;
    std::unique_ptr<cRaceBike> mBike;
    Input mInput;
    int32_t mFrame = 0;
};

TEST_F(RaceBikePhysics, ABikeRidesTheOvalAndTheReadBackFillsItsPose)
{
    Place(0.2f);
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_FALSE(mBike->mCrash.mCrashed);
    EXPECT_NEAR(mBike->mPose.mPosition.y, 0.0f, 0.05f);
    EXPECT_GT(mBike->mPose.mUp.y, 0.95f);
    mInput.mAccelerate = 255;
    const Vector3 start = mBike->mPose.mPosition;
    for (int i = 0; i < 120; ++i)
        Step();
    EXPECT_GT(mBike->mPose.mSpeedMph, 20.0f);
    EXPECT_GT(Vector3Length(mBike->mPose.mPosition - start), 10.0f);
    EXPECT_EQ(mBike->mWheels.mSurface, static_cast<uint8_t>(eSurface::Track));
    EXPECT_TRUE(mBike->mWheels.mRearOnGround);
}

TEST_F(RaceBikePhysics, ACrashedBikeInTheRunOffIsPutBackUprightFacingTheRaceWay)
{
    Place(1.0f);
    for (int i = 0; i < 30; ++i)
        Step();
    // The bike lies in the run-off beyond the right edge, crashed.
    KvBike& body = *mBike->mPhysicalBike.Body();
    const float angle = 1.2f;
    mBike->mPose.mPosition = {112.0f * std::cos(angle), 0.0f, 112.0f * std::sin(angle)};
    mBike->mPose.mForward = {1.0f, 0.0f, 0.0f};
    mBike->mPose.mUp = {0.0f, 1.0f, 0.0f};
    mBike->mPhysicalBike.AlignToTrack();
    body.mCrashed = 1;
    body.mCrashReason = eCrashReason::TippedOver;
    int steps = 0;
    while (mBike->mCrash.mRecoveries == 0 && steps < 600)
    {
        Step();
        ++steps;
    }
    ASSERT_EQ(mBike->mCrash.mRecoveries, 1) << "not put back in " << steps << " steps";
    EXPECT_EQ(body.mCrashed, 0);
    EXPECT_FALSE(mBike->mCrash.mCrashed);

    // Ridden on, it stays up, on the ground and inside the track, clear of its edges.
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_FALSE(mBike->mCrash.mCrashed);
    const TrackSpline& spline = mTrack.Spline();
    const int node = spline.NearestPoint(mBike->mPose.mPosition);
    const float lateral = spline.Lateral(node, mBike->mPose.mPosition);
    EXPECT_LE(lateral, spline.Point(node).mRightExtent - kWallMargin + 0.05f);
    EXPECT_GE(lateral, spline.Point(node).mLeftExtent + kWallMargin - 0.05f);
    EXPECT_NEAR(mBike->mPose.mPosition.y, 0.0f, 0.05f);
    EXPECT_GT(mBike->mPose.mUp.y, 0.95f);
    EXPECT_GT(Vector3Dot(mBike->mPose.mForward, spline.Point(node).mForward), 0.95f);
    EXPECT_TRUE(mBike->mProgress.mLaps.mLapInvalid);
}

} // namespace
