#include "../../scratch_folder.h"
#include "../physics_scene.h"
#include "physics/bike/bike_body_tuning.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/design_data.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/noise_channel.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/bike/physical_bike.h"
#include "race/race_bike.h"
#include "scripting/records/records.h"
#include "storage/files/folder/folder_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{

/// The starter handling files behind the championship design archive, the starter model's set-up data
/// and configuration, and a flat track registered in a fresh world.
struct sPhysicalBikeRace : ::testing::Test
{
    static void SetUpTestSuite()
    {
        folder = new std::filesystem::path(MakeScratchFolder("physical_bike_test"));
        const std::filesystem::path assets = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "handling";
        for (const char* name : {"generic_phys.params", "ai_control.params", "starter_phys.params"})
            std::filesystem::copy_file(assets / name, *folder / name,
                                       std::filesystem::copy_options::overwrite_existing);
        mount = new WinFileFactory(kChampionshipDesignArchive, 4096);
        mount->SetFolder(folder->string() + "/");
        ASSERT_TRUE(VesRegisterFactory(mount));
        model.mParams = Scripting::Spaghetto("starter");
        model.mModel = Scripting::Spaghetto("starter_model");
        unknown.mParams = Scripting::Spaghetto("no_such_bike");
        const BikeModelData* models[] = {&model};
        LoadBikeSetupData(models, 1);
    }

    sPhysicalBikeRace() : spline(Straight())
    {
        LoadBikeDesignData(0);
        SetPhysicsRaceTickCounter(&frame);
    }
    ~sPhysicalBikeRace() override { SetPhysicsRaceTickCounter(nullptr); }

    static TrackSpline Straight()
    {
        std::vector<sSplinePoint> points(50);
        for (int i = 0; i < 50; ++i)
        {
            sSplinePoint& p = points[static_cast<size_t>(i)];
            p.mPosition = p.mSecondPoint = {0.0f, 0.0f, -100.0f + 4.0f * static_cast<float>(i)};
            p.mForward = {0.0f, 0.0f, 1.0f};
            p.mSide = {1.0f, 0.0f, 0.0f};
            p.mLeftExtent = -8.0f;
            p.mRightExtent = 8.0f;
        }
        TrackSpline s;
        s.SetPoints(points);
        return s;
    }

    /// A race bike of the given slot placed at position, facing +z, through the race's placement calls.
    std::unique_ptr<cRaceBike> Place(int slot, const Vector3& position, const BikeModelData* bikeModel = &model)
    {
        auto bike = std::make_unique<cRaceBike>(slot, CompetitorBlock(slot), bikeModel, spline);
        std::string error;
        EXPECT_TRUE(bike->mPhysicalBike.Create(CompetitorBlock(slot), error)) << error;
        bike->mPose.mPosition = position;
        bike->mPose.mForward = Vector3(0, 0, 1);
        bike->mPose.mUp = Vector3(0, 1, 0);
        bike->mPhysicalBike.AlignToTrack();
        bike->mPhysicalBike.SettleOnGround();
        // As the race's reposition does: the first read-back still measures the step from where the
        // placement put the race bike.
        bike->mPhysicalBike.ReadBack();
        bike->mPhysicalBike.ReadBack();
        return bike;
    }

    /// One game tick as the race runs it: physics, read-back, controls.
    static void Tick(cRaceBike& bike)
    {
        PhysicsTick(PhysicsScene::kTick);
        bike.mPhysicalBike.ReadBack();
        bike.mPhysicalBike.ApplyControls();
    }

    static inline std::filesystem::path* folder = nullptr;
    static inline WinFileFactory* mount = nullptr;
    static inline BikeModelData model;
    static inline BikeModelData unknown;
    PhysicsScene::sGroundWorld world{400.0f, 20};
    TrackSpline spline;
    int32_t frame = -60;
};

TEST_F(sPhysicalBikeRace, ABikeDroppedAboveTheGroundStandsLevelAndReadsBackAtItsModelOrigin)
{
    auto bike = Place(0, Vector3(3.0f, 1.5f, 0.0f));
    const KvBike& body = *bike->mPhysicalBike.Body();
    const float cofmY = gBikeBodyTuning.mCofmY.Value(), cofmZ = gBikeBodyTuning.mCofmZ.Value();
    EXPECT_NEAR(body.mPosition.y, cofmY, 1e-4f);
    EXPECT_NEAR(body.mPosition.z, cofmZ, 1e-4f);
    EXPECT_NEAR(body.mRotation.Row(1).y, 1.0f, 1e-6f);
    EXPECT_NEAR(body.mRotation.Row(2).z, 1.0f, 1e-6f);
    // The race bike stands at the model origin: the centre of mass less its offset.
    EXPECT_NEAR(bike->mPose.mPosition.y, 0.0f, 1e-4f);
    EXPECT_NEAR(bike->mPose.mPosition.x, 3.0f, 1e-4f);
    EXPECT_NEAR(bike->mPose.mPosition.z, 0.0f, 1e-4f);
    EXPECT_EQ(bike->mPose.mSpeedMph, 0.0f);
    ASSERT_EQ(PhysList(ePhysList::Dynamic).size(), 1u);
    EXPECT_EQ(bike->mPhysicalBike.ParamsName(), "starter");
    EXPECT_EQ(bike->mPhysicalBike.ModelName(), "starter_model");

    // Five seconds at rest: the centre stays at its height and does not drift.
    const Vector3 start = body.mPosition;
    for (int i = 0; i < 300; ++i)
        Tick(*bike);
    EXPECT_NEAR(body.mPosition.y, 0.5f, 0.03f);
    EXPECT_LT(Vector3Length(body.mPosition - start), 0.01f);
    EXPECT_FALSE(bike->mCrash.mCrashed);
}

TEST_F(sPhysicalBikeRace, TheRaceBikesControlsRideTheBikeAndTheReadBackShowsSpeedGearAndRevs)
{
    auto bike = Place(0, Vector3(0.0f, 0.6f, -50.0f));
    for (; frame < 0; ++frame)
        Tick(*bike);
    bike->mControls.mInput.mAccelerate = 255;
    for (int i = 0; i < 180; ++i, ++frame)
        Tick(*bike);
    const sBikePose& pose = bike->mPose;
    const KvBike& body = *bike->mPhysicalBike.Body();
    // The speedometer reads 1.15 x the true speed.
    EXPECT_GT(pose.mSpeedMph, 40.0f);
    EXPECT_NEAR(pose.mSpeedMph, 1.15f * Vector3Length(body.mVelocity) * 2.2369363f, 0.02f * pose.mSpeedMph);
    EXPECT_GE(pose.mGear, 1);
    EXPECT_EQ(pose.mGear, body.mGearbox.mGear);
    EXPECT_GT(pose.mDisplayRevs, body.mEngine.mMinRevs);
    EXPECT_GT(pose.mPosition.z, -40.0f);
    EXPECT_NEAR(pose.mForward.z, 1.0f, 0.01f);

    // The stick's steer turns the body's steering the other way.
    bike->mControls.mInput.mAccelerate = 0;
    bike->mControls.mInput.mSteer = -128;
    bike->mPhysicalBike.ApplyControls();
    EXPECT_EQ(body.mSteerTarget, 1.0f);
}

TEST_F(sPhysicalBikeRace, GhostsGoToTheSpecialListAndTheFirstBikeDestroyedTakesTheSharedConfigurations)
{
    CompetitorBlock(1).mType.Set(static_cast<int>(eBikeType::Ghost));
    CompetitorBlock(1).mGhosted.Set(true);
    auto rider = Place(0, Vector3(0.0f, 0.6f, 0.0f));
    auto ghost = Place(1, Vector3(3.0f, 0.6f, 0.0f));
    CompetitorBlock(1).mType.Set(static_cast<int>(eBikeType::Human));
    CompetitorBlock(1).mGhosted.Set(false);
    EXPECT_EQ(PhysList(ePhysList::Dynamic).size(), 1u);
    ASSERT_EQ(PhysList(ePhysList::Special).size(), 1u);
    EXPECT_EQ(ghost->mPhysicalBike.ListEntry()->mCollidesWithBikes, 0);
    ASSERT_NE(GenericBikeConfig(), nullptr);
    EXPECT_EQ(GenericBikeConfig()->UserCount(), 2);

    rider.reset();
    EXPECT_EQ(GenericBikeConfig(), nullptr);
    EXPECT_EQ(AiBikeConfig(), nullptr);
    EXPECT_EQ(PhysList(ePhysList::Dynamic).size(), 0u);
    ghost.reset();
    EXPECT_EQ(PhysList(ePhysList::Special).size(), 0u);
}

TEST_F(sPhysicalBikeRace, BikesKnockingSideToSideTellTheOtherRider)
{
    auto left = Place(0, Vector3(-0.32f, 0.6f, 0.0f));
    auto right = Place(1, Vector3(0.32f, 0.6f, 0.0f));
    KvBike& a = *left->mPhysicalBike.Body();
    KvBike& b = *right->mPhysicalBike.Body();
    a.SetMomenta(Vector3(6.0f, 0.0f, 10.0f), Vector3(0, 0, 0));
    b.SetMomenta(Vector3(-6.0f, 0.0f, 10.0f), Vector3(0, 0, 0));
    for (int i = 0; i < 20 && right->mRider->mKnockedBy == nullptr; ++i)
        Tick(*left), right->mPhysicalBike.ReadBack();
    EXPECT_EQ(right->mRider->mKnockedBy, left.get());
    EXPECT_EQ(left->mRider->mKnockedBy, right.get());
}

TEST_F(sPhysicalBikeRace, AParamsNameWithoutSetUpDataIsNamedAndNoBikeIsBuilt)
{
    cRaceBike bike(2, CompetitorBlock(2), &unknown, spline);
    std::string error;
    EXPECT_FALSE(bike.mPhysicalBike.Create(CompetitorBlock(2), error));
    EXPECT_NE(error.find("no_such_bike"), std::string::npos) << error;
    EXPECT_FALSE(bike.mPhysicalBike.IsCreated());
    EXPECT_EQ(PhysList(ePhysList::Dynamic).size(), 0u);
    // The bike's calls do nothing without a body.
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    bike.mPhysicalBike.ReadBack();
    bike.mPhysicalBike.ApplyControls();
}

TEST(PhysBikeConfig, AMissingFileIsNotReadAndTheUserListHoldsThirtyTwo)
{
    cPhysBikeConfig config("no_archive|nothing.params");
    EXPECT_FALSE(config.WasRead());
    for (int i = 0; i < cPhysBikeConfig::kMaxUsers; ++i)
        EXPECT_TRUE(config.AddUser(nullptr));
    EXPECT_FALSE(config.AddUser(nullptr));
    EXPECT_EQ(config.UserCount(), cPhysBikeConfig::kMaxUsers);
}

TEST(PerlinNoise, TheTableWrapsStaysBoundedAndScalesByTheChannelsAmplitude)
{
    cPerlinNoiseTable table;
    table.Build(7, 7, 0.5f, 7, 7);
    ASSERT_EQ(table.Intervals(), 1 << 15);
    EXPECT_EQ(table.Entry(0), table.Entry(table.Intervals()));
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i <= table.Intervals(); ++i)
    {
        low = std::min(low, table.Entry(i));
        high = std::max(high, table.Entry(i));
    }
    // Control points lie in -1..1 and the displacements add at most 0.5 + 0.25 + ... < 1.
    EXPECT_GT(low, -2.0f);
    EXPECT_LT(high, 2.0f);
    EXPECT_LT(low, 0.0f);
    EXPECT_GT(high, 0.0f);

    FloatTweakVariable amplitude{2.0f, "test/noise/amplitude", 0.0f, 5.0f};
    FloatTweakVariable frequency{1.0f, "test/noise/frequency", 0.0f, 5.0f};
    sNoiseChannel channel(&amplitude, &frequency);
    const float two = table.Sample(channel);
    amplitude.SetClamped(1.0f);
    EXPECT_FLOAT_EQ(table.Sample(channel), 0.5f * two);
    // The same seed fills the same table.
    cPerlinNoiseTable again;
    again.Build(7, 7, 0.5f, 7, 7);
    EXPECT_EQ(again.Entry(12345), table.Entry(12345));
}

} // namespace
