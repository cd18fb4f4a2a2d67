// The race rider on the flat oval, with the rider data the builder made: thrown off in a crash, its
// collision spheres follow its joints through the tumble and the slide and hold its body on the ground
// until it lies still; a damaged sphere file is refused by its name.
#include "physics/bike/coll_skin_kv_rider.h"
#include "physics/bike/design_data.h"
#include "physics/bike/kv_bike.h"
#include "physics/world.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/race_rider.h"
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
// The builder's spheres: the head's first, the hips' fourth.
constexpr size_t kHead = 0;
constexpr size_t kHips = 3;

class RaceRiderTest : public OvalTrack
{
protected:
    void SetUp() override
    {
        OvalTrack::SetUp();
        const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
        if (!std::filesystem::exists(data / "riders" / "generic.ark"))
            GTEST_SKIP() << "no rider data built in " << data;
        mData.SetFolder(data.string() + "/");
        ASSERT_TRUE(VesRegisterFactory(&mData));
        ASSERT_TRUE(VesRegisterFactory(&mAnims));
        ASSERT_TRUE(UseStarterBikeDesign(mDesign, "race_rider_design"));
        SetPhysicsRaceTickCounter(&mFrame);
        ASSERT_TRUE(LoadTrackFiles(OvalRequest(), mTrack));
        SetCurrentTrack(&mTrack);
        mRules = mTrack.RaceRules(3);
        std::string error;
        ASSERT_TRUE(mAnim.Load(error)) << error;
    }
    void TearDown() override
    {
        mBike.reset();
        SetCurrentTrack(nullptr);
        SetPhysicsRaceTickCounter(nullptr);
        OvalTrack::TearDown();
    }
    /// A bike standing on the oval, its rider animated.
    void Place()
    {
        PlayerGameData& data = CompetitorBlock(0);
        data.mType.Set(static_cast<int>(eBikeType::Human));
        mBike = std::make_unique<cRaceBike>(0, data, &StarterBikeModel(), mTrack.Spline());
        mBike->SetRules(mRules);
        std::string error;
        ASSERT_TRUE(mBike->mPhysicalBike.Create(data, error)) << error;
        mBike->mPose.mPosition = {kOvalRadius, 0.0f, 0.0f};
        mBike->RepositionOnTrack(mTrack);
        ASSERT_TRUE(mBike->mRider->CreateAnimation(mAnim, error)) << error;
    }
    /// One race step in the race's order: the physics tick, the bike's update, then its rider's.
    void Step()
    {
        mBike->BeginStep();
        PhysicsTick(kTick);
        mBike->mPhysicalBike.ReadBack();
        mBike->UpdateInput(mInput);
        mBike->mPhysicalBike.ApplyControls();
        mBike->Update(sBikeStep{.mFrame = mFrame, .mTrack = &mTrack});
        const cTrackRiderGround ground(&mTrack);
        mBike->mRider->Animate(ground);
        ++mFrame;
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
    WinFileFactory mDesign{kChampionshipDesignArchive, 4096};
    sRiderAnimData mAnim;
    cLoadedTrack mTrack;
    sRaceRules mRules;
    std::unique_ptr<cRaceBike> mBike;
    Input mInput;
    int32_t mFrame = 0;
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
