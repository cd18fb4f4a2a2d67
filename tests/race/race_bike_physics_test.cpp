// The race bike with its physics body on the flat oval: the step order round the physics tick, a crash
// that the race bike ends by putting the bike back on the track, and its rider thrown off in it.
#include "../scratch_folder.h"
#include "physics/bike/coll_skin_kv_rider.h"
#include "physics/bike/design_data.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/surface.h"
#include "physics/world.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/race_rider.h"
#include "race/reposition.h"
#include "scripting/records/records.h"
#include "starter_bike_design.h"
#include "storage/files/archive/ark_loader.h"
#include "track_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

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

// The race rider on the flat oval: thrown off in a crash, its collision spheres follow its joints through
// the tumble and the slide and hold its body on the ground until it lies still; a damaged sphere file is
// refused by its name.
// The builder's spheres: the head's first, the hips' fourth.
constexpr size_t kHead = 0;
constexpr size_t kHips = 3;

/// The bike on the oval with its rider animated from the rider data the builder made.
class RaceRiderTest : public RaceBikePhysics
{
protected:
    void SetUp() override
    {
        RaceBikePhysics::SetUp();
        const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
        if (!std::filesystem::exists(data / "riders" / "generic.ark"))
            GTEST_SKIP() << "no rider data built in " << data;
        mData.SetFolder(data.string() + "/");
        ASSERT_TRUE(VesRegisterFactory(&mData));
        ASSERT_TRUE(VesRegisterFactory(&mAnims));
        std::string error;
        ASSERT_TRUE(mAnim.Load(error)) << error;
    }
    void Place()
    {
        RaceBikePhysics::Place(0.0f);
        std::string error;
        ASSERT_TRUE(mBike->mRider->CreateAnimation(mAnim, error)) << error;
    }
    /// One race step in the race's order: the bike's part, then its rider's.
    void Step()
    {
        RaceBikePhysics::Step();
        const cTrackRiderGround ground(&mTrack);
        mBike->mRider->Animate(ground);
    }
    const RaceRider& Rider() const { return *mBike->mRider; }
    std::span<const sSphere> Spheres() const { return Rider().Shape()->Spheres(); }
    /// How far the lowest sphere's bottom is above the ground under it; negative when it is sunk in.
    float Clearance() const
    {
        const cTrackRiderGround ground(&mTrack);
        float lowest = 1e9f;
        for (const sSphere& s : Spheres())
        {
            float height = 0.0f;
            if (ground.GroundHeight(s.mCentre, height))
                lowest = std::min(lowest, s.mCentre.y - s.mRadius - height);
        }
        return lowest;
    }

    WinFileFactory mData{"rider_data", 65536};
    ArkFactory mAnims{"rider_anims", "rider_data|riders\\generic\\"};
    sRiderAnimData mAnim;
};

TEST_F(RaceRiderTest, AThrownRidersSpheresFollowItsTumbleAndItSlidesToRestOnItsBody)
{
    Place();
    mInput.mAccelerate = 255;
    for (int i = 0; i < 90; ++i)
        Step();
    ASSERT_GT(mBike->mPose.mSpeedMph, 15.0f);
    EXPECT_FALSE(Rider().Animation().Crashed());
    EXPECT_TRUE(Rider().Shape()->Contacts().empty()) << "a rider on its bike touches nothing";

    mInput = Input{};
    mBike->mPhysicalBike.Body()->StartCrash(eCrashReason::Impact);
    Step();
    ASSERT_TRUE(Rider().Animation().Crashed());
    ASSERT_GT(Spheres().size(), kHips);
    EXPECT_GT(Spheres()[kHead].mCentre.y - Spheres()[kHips].mCentre.y, 0.25f) << "still seated as it leaves";
    const Vector3 start = Rider().Animation().Crash().Position();

    int steps = 0, touching = 0;
    float deepest = 0.0f;
    for (; steps < 600 && Rider().Animation().Crash().Phase() != eRiderCrashPhase::AtRest; ++steps)
    {
        Step();
        ASSERT_TRUE(Rider().Animation().Crashed()) << "put back on the bike before it came to rest";
        touching += Rider().Shape()->Contacts().empty() ? 0 : 1;
        if (Rider().Animation().Crash().Phase() == eRiderCrashPhase::Sliding)
            deepest = std::min(deepest, Clearance());
    }
    ASSERT_EQ(Rider().Animation().Crash().Phase(), eRiderCrashPhase::AtRest) << "still moving after " << steps;
    EXPECT_GT(touching, 30) << "the spheres met the track as the rider slid";
    EXPECT_GT(deepest, -0.02f) << "the body sank into the track as it slid";
    // At rest it lies on its back on its spheres, neither in the track nor above it, away from the seat.
    Step();
    EXPECT_NEAR(Clearance(), 0.0f, 0.01f);
    EXPECT_LT(std::fabs(Spheres()[kHead].mCentre.y - Spheres()[kHips].mCentre.y), 0.15f) << "lying down";
    EXPECT_GT(Vector3Length(Rider().Animation().Crash().Position() - start), 3.0f);
    // The rider record, which the crash camera follows, holds the body where it lies, not the bike.
    const Vector3 lying = Rider().Animation().Crash().Position();
    EXPECT_LT(Vector3Length(Rider().mPosition - lying), 0.5f);
    EXPECT_GT(Vector3Length(Rider().mPosition - mBike->mPose.mPosition),
              Vector3Length(Rider().mPosition - lying) + 0.5f);
}

TEST_F(RaceRiderTest, ADamagedSphereFileIsRefusedByItsName)
{
    Place();
    mAnim.mCollision.resize(mAnim.mCollision.size() - 3);
    std::string error;
    EXPECT_FALSE(mBike->mRider->CreateAnimation(mAnim, error));
    EXPECT_NE(error.find(RiderFiles::kCollision), std::string::npos) << error;
}

} // namespace
