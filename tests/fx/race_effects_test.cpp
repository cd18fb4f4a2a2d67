// Which effects a bike makes, by its kind, the weather and the surface under its spinning rear wheel: a
// real bike on the flat oval, its rear wheel's state set after a step, and one pass of the effects.
#include "fx/effects/race_effects.h"
#include "fx/particles/particle_manager.h"
#include "fx/rain/rooster_tails.h"

#include "allocation_count.h"

#include "fx/particles/particle_model.h"
#include "fx/rain/droplet_tweaks.h"
#include "fx/rain/droplets.h"

#include "../race/starter_bike_design.h"
#include "../race/track_test_files.h"
#include "../render/render_test_support.h"
#include "../scratch_folder.h"
#include "physics/bike/design_data.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/world.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "scripting/records/records.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float kTick = 1.0f / 60.0f;
constexpr int32_t kSunny = 0, kRainy = 2;
constexpr int32_t kTrack = 2, kGrass = 5, kGravel = 8;

class RaceEffects : public OvalTrack
{
protected:
    void SetUp() override
    {
        OvalTrack::SetUp();
        ASSERT_TRUE(UseStarterBikeDesign(mDesign, "fx_bike_design"));
        SetPhysicsRaceTickCounter(&mFrame);
        ASSERT_TRUE(LoadTrackFiles(OvalRequest(), mTrack));
        SetCurrentTrack(&mTrack);
        mRules = mTrack.RaceRules(3);
        // Only the kinds that need no renderer switch: the dust would add puffs of its own at random.
        FindTweakVariable("dx/gouraud_alpha")->SetFromText("0");
        cParticleManager::ResetEffectDefaults();
        DirtParams().mEnabled = true;
        GrassParams().mActive = true;
        GrassParams().mSpeedScale = 0.5f;
    }
    void TearDown() override
    {
        FindTweakVariable("dx/gouraud_alpha")->SetFromText("1");
        mBikes = RaceBikeList();
        SetCurrentTrack(nullptr);
        SetPhysicsRaceTickCounter(nullptr);
        OvalTrack::TearDown();
    }
    static BikeModelData& Model() { return StarterBikeModel(); }
    /// A bike of that kind standing on the oval after a few steps.
    cRaceBike& Place(eBikeType type)
    {
        PlayerGameData& data = CompetitorBlock(0);
        data.mType.Set(static_cast<int>(type));
        auto bike = std::make_unique<cRaceBike>(0, data, &Model(), mTrack.Spline());
        bike->SetRules(mRules);
        std::string error;
        EXPECT_TRUE(bike->mPhysicalBike.Create(data, error)) << error;
        bike->mPose.mPosition = {kOvalRadius, 0.0f, 0.0f};
        bike->RepositionOnTrack(mTrack);
        mBikes.Add(std::move(bike));
        cRaceBike& placed = mBikes.Bike(0);
        for (int i = 0; i < 20; ++i)
        {
            placed.BeginStep();
            PhysicsTick(kTick);
            placed.mPhysicalBike.ReadBack();
            placed.Update(sBikeStep{.mFrame = mFrame++, .mTrack = &mTrack});
        }
        return placed;
    }
    /// The rear wheel spinning on the surface, and one pass of the effects seen from 5 m away.
    void SpinAndRun(cRaceBike& bike, int32_t surface, int32_t weather, float spin = 0.5f)
    {
        if (weather != mWeather)
        {
            ASSERT_TRUE(mEffects.Activate(mWeather = weather));
        }
        KvBikeWheel& rear = bike.mPhysicalBike.Body()->Wheel(1);
        rear.mOnGround = 1;
        rear.mSurface = surface;
        rear.mSpinAmount = spin;
        rear.mGroundPoint = bike.mPose.mPosition;
        rear.mGroundNormal = Vector3(0.0f, 1.0f, 0.0f);
        const sEffectCamera cameras[] = {{bike.mPose.mPosition + Vector3(0.0f, 2.0f, -5.0f), 0, 0}};
        mEffects.Run(mBikes, sEffectStep{mFrame, weather, cameras}, mParticles);
    }

    WinFileFactory mDesign{kChampionshipDesignArchive, 4096};
    cLoadedTrack mTrack;
    sRaceRules mRules;
    RaceBikeList mBikes;
    cParticleManager mParticles;
    cRaceEffects mEffects;
    int32_t mFrame = 0;
    int32_t mWeather = -1;

    void CreatePools() { mParticles.CreatePools(); }
};

TEST_F(RaceEffects, SmokeSkidMarksAndGrassBitsByKindWeatherAndSurface)
{
    struct sCase
    {
        eBikeType mType;
        int32_t mWeather;
        int32_t mSurface;
        bool mSmoke;
        bool mSkid;
        bool mGrassBits;
    };
    const sCase cases[] = {
        {eBikeType::Human, kSunny, kTrack, true, true, false},
        {eBikeType::Ai, kSunny, kTrack, false, false, false},
        {eBikeType::HumanNet, kSunny, kTrack, true, false, false},
        {eBikeType::Ghost, kSunny, kTrack, false, false, false},
        {eBikeType::Human, kRainy, kTrack, false, true, false},
        {eBikeType::Human, kSunny, kGrass, true, true, true},
        {eBikeType::Ai, kSunny, kGrass, false, false, true},
        {eBikeType::Human, kSunny, kGravel, true, true, false},
    };
    CreatePools();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << int(c.mType) << ", weather " << c.mWeather << ", surface "
                                        << c.mSurface);
        mParticles.ClearAll();
        mParticles.Faceme()->Clear();
        mParticles.GrassBits()->Clear();
        mParticles.GetSkidmarkPool(0)->Clear();
        mBikes = RaceBikeList();
        mEffects.Reset();
        cRaceBike& bike = Place(c.mType);
        SpinAndRun(bike, c.mSurface, c.mWeather);
        EXPECT_EQ(mParticles.Faceme()->AliveCount() > 0, c.mSmoke);
        EXPECT_EQ(mParticles.GetSkidmarkPool(0)->AliveCount() > 0, c.mSkid);
        EXPECT_EQ(mParticles.GrassBits()->AliveCount(), c.mGrassBits ? cParticleManager::kGrassBitsPerEmission : 0);
    }
}

// A bike at 60 m/s (1 m a step) spinning its rear wheel: the spray starts with the share of its velocity,
// in metres per second, that its record passes on, so that it trails the bike; the tyre smoke keeps none.
TEST_F(RaceEffects, TheSprayStartsWithItsShareOfTheBikesVelocityPerSecond)
{
    struct sCase
    {
        int32_t mWeather;
        float mExpected; ///< Metres per second along the bike's forward axis
    };
    // Spray: a step's velocity less 0.1 m per unit of spin, and half of that kept.
    const sCase cases[] = {{kSunny, 0.0f}, {kRainy, (1.0f - 0.1f) * 60.0f * 0.5f}};
    ParticlePuffParams& spray = WetWeatherSprayParams();
    const ParticlePuffParams saved = spray;
    spray.mEnabled = true;
    spray.mCount = 2;
    spray.mLifeBase = 1.0f;
    spray.mInheritVelocity = 0.5f;
    CreatePools();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mWeather == kRainy ? "spray" : "smoke");
        // The spray needs the renderer's switch; in the dry it would add the dust's own puffs.
        FindTweakVariable("dx/gouraud_alpha")->SetFromText(c.mWeather == kRainy ? "1" : "0");
        mParticles.Faceme()->Clear();
        mBikes = RaceBikeList();
        mEffects.Reset();
        cRaceBike& bike = Place(eBikeType::Human);
        const Vector3 forward = bike.mPose.mForward;
        bike.mPose.mVelocity = forward;
        SpinAndRun(bike, kTrack, c.mWeather, 1.0f);
        cParticleFaceme& puffs = *mParticles.Faceme();
        ASSERT_GT(puffs.AliveCount(), 0);
        for (int32_t slot = 0; slot < cParticleManager::kFacemeCapacity; ++slot)
        {
            if (!puffs.Particle(slot).mAlive)
                continue;
            const float* v = puffs.Particle(slot).mVelocity;
            const Vector3 velocity(v[0], v[1], v[2]);
            EXPECT_NEAR(velocity.x, forward.x * c.mExpected, 0.01f);
            EXPECT_NEAR(velocity.y, forward.y * c.mExpected, 0.01f);
            EXPECT_NEAR(velocity.z, forward.z * c.mExpected, 0.01f);
        }
    }
    spray = saved;
}

TEST_F(RaceEffects, AStripGoesOnWhileTheWheelSpinsAndAStoppedSkidStartsANewOne)
{
    CreatePools();
    cRaceBike& bike = Place(eBikeType::Human);
    cParticleSkidmark& marks = *mParticles.GetSkidmarkPool(0);
    for (int i = 0; i < 3; ++i)
    {
        bike.mPose.mPosition += Vector3(0.0f, 0.0f, 0.5f);
        bike.mPose.mVelocity = Vector3(0.0f, 0.0f, 0.5f);
        SpinAndRun(bike, kTrack, kSunny);
    }
    ASSERT_EQ(marks.AliveCount(), 3);
    const sSkidSegment* joined = marks.LastSegment();
    EXPECT_NE(joined->mBackLeft.z, joined->mFrontLeft.z) << "the third segment joins the second";
    bike.mPhysicalBike.Body()->Wheel(1).mSpinAmount = 0.0f;
    mEffects.Run(mBikes, sEffectStep{mFrame, kSunny, {}}, mParticles);
    bike.mPose.mPosition += Vector3(0.0f, 0.0f, 0.5f);
    SpinAndRun(bike, kTrack, kSunny);
    ASSERT_EQ(marks.AliveCount(), 4);
    EXPECT_FLOAT_EQ(marks.LastSegment()->mBackLeft.z, marks.LastSegment()->mFrontLeft.z) << "a new strip";
    // A bike down on its side leaves no mark, even with its wheel spinning on the ground.
    bike.mPhysicalBike.Body()->mCrashed = 1;
    bike.mPose.mPosition += Vector3(0.0f, 0.0f, 0.5f);
    SpinAndRun(bike, kTrack, kSunny);
    EXPECT_EQ(marks.AliveCount(), 4);
}

} // namespace

namespace
{
TEST_F(RaceEffects, ARearTyreBrakedHardInAStopSmokesAndMarksTheRoadWithoutLocking)
{
    struct sCase
    {
        float mBackBrake;
        bool mStopping; ///< The braking classifier reports a stop under way
        bool mMarks;
    };
    // The keyboard's full brake gives the rear 0.64.
    const sCase cases[] = {{0.64f, true, true}, {0.3f, true, false}, {0.64f, false, false}};
    CreatePools();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "back brake " << c.mBackBrake << ", stopping " << c.mStopping);
        mParticles.Faceme()->Clear();
        mParticles.GetSkidmarkPool(0)->Clear();
        mBikes = RaceBikeList();
        mEffects.Reset();
        cRaceBike& bike = Place(eBikeType::Human);
        KvBike& body = *bike.mPhysicalBike.Body();
        body.mBackBrakeInput = c.mBackBrake;
        body.mEffects.mBraking.mSpeedClass = c.mStopping ? 1 : 3;
        body.mEffects.mBraking.mSeverity = c.mStopping ? 0 : 9;
        bike.mPose.mVelocity = Vector3(0.0f, 0.0f, 0.6f);
        bike.mPose.mSpeedMph = 80.0f;
        SpinAndRun(bike, kTrack, kSunny, 0.0f);
        EXPECT_EQ(body.Wheel(1).mLockAmount, 0.0f);
        EXPECT_EQ(mParticles.GetSkidmarkPool(0)->AliveCount() > 0, c.mMarks);
        EXPECT_EQ(mParticles.Faceme()->AliveCount() > 0, c.mMarks);
    }
}
} // namespace

namespace
{
TEST_F(RaceEffects, TheRainsStepPlacesEveryBikesRoosterTailsSeenOrNot)
{
    CreatePools();
    cRoosterTailEffects tails;
    tails.CreateAll();
    TweakVariable* weather = FindTweakVariable("game/weather");
    weather->SetFromText("rainy");
    cRaceBike& bike = Place(eBikeType::Ai);
    ASSERT_TRUE(mEffects.Activate(kRainy));
    // No camera sees the bike: no emitter runs for it, its tails follow it all the same.
    mEffects.Run(mBikes, sEffectStep{mFrame, kRainy, {}}, mParticles);
    weather->SetFromText("sunny");
    const cRoosterTailModelInstance& rear = *tails.Tail(bike.Index(), cRoosterTailEffects::kRear);
    EXPECT_TRUE(rear.Visible());
    EXPECT_LT((rear.WorldMatrix().Translation() - bike.mPose.mPosition).LengthSq(), 4.0f);
    EXPECT_FALSE(tails.Tail(bike.Index() + 1, cRoosterTailEffects::kRear)->Visible()) << "no bike in that slot";
}
} // namespace

namespace
{
// A human bike spinning its rear wheel on the track, the grass and the gravel in turn, in the dry and in
// the rain, with the puffs' pool full and drops running down an on-bike view: after a warm-up, the
// effects' step, the particles' update and drawing and the drops' step and vertices allocate nothing,
// frame after frame.
TEST_F(RaceEffects, FullEffectsAllocateNothingFrameAfterFrame)
{
    if (!AllocationCount::Available())
        GTEST_SKIP() << "a sanitizer build owns the system heap's entry points";
    RenderTest::cRendererScope renderer(false);
    ASSERT_TRUE(renderer.Up());
    CreatePools();
    std::vector<std::unique_ptr<cParticleModel>> models;
    for (size_t i = 0; i < size_t(eParticlePool::Count); ++i)
    {
        models.push_back(std::make_unique<cParticleModel>("test", "smoke", nullptr, eParticleVertex::Faceme));
        mParticles.Pool(eParticlePool(i))->SetModel(models.back().get());
    }
    cRoosterTailEffects tails;
    tails.CreateAll();
    TweakVariable* weather = FindTweakVariable("game/weather");
    cRaceBike& bike = Place(eBikeType::Human);
    ParticlePuffParams lasting = TyreSmokeParams();
    lasting.mLifeBase = 1000.0f;
    for (int i = 0; i < cParticleManager::kFacemeCapacity / lasting.mCount; ++i)
        mParticles.EmitPuff(Vector3(float(i % 30), 1.0f, float(i / 30)), Vector3(), lasting, "test", true);
    ASSERT_EQ(mParticles.Faceme()->AliveCount(), cParticleManager::kFacemeCapacity);
    cDropletField drops;
    sDropletCamera cockpit;
    cockpit.mMode = 3;
    const std::span<const sDropletCamera> views(&cockpit, 1);
    drops.SetUp(true, views);
    std::vector<sDropletVertex> dropVertices(kMaxDroplets * 4);
    constexpr int kWarmUp = 100, kFrames = 400;
    const int32_t surfaces[] = {kTrack, kGrass, kGravel};
    for (const int32_t rain : {kSunny, kRainy})
    {
        SCOPED_TRACE(rain == kRainy ? "rainy" : "sunny");
        weather->SetFromText(rain == kRainy ? "rainy" : "sunny");
        mParticles.SetRainy(rain == kRainy);
        int64_t allocations = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            bike.mPose.mPosition += Vector3(0.0f, 0.0f, 0.5f);
            bike.mPose.mVelocity = Vector3(0.0f, 0.0f, 0.5f);
            const Vector3 camera = bike.mPose.mPosition + Vector3(0.0f, 2.0f, -5.0f);
            if (frame >= kWarmUp)
                AllocationCount::Start();
            SpinAndRun(bike, surfaces[frame / 20 % 3], rain, 0.8f);
            mParticles.Update(kTick, mFrame);
            mParticles.SetCamera(camera, 1.0f, Vector3(0.0f, 0.0f, 1.0f));
            mParticles.PrepareDraw();
            mParticles.EndDraw();
            mParticles.EndFrame();
            cockpit.mPosition = camera;
            const DropletParamTable dropSettings = CurrentDropletParams();
            drops.Update(views, dropSettings);
            drops.BuildVertices(0, cockpit, 0, dropSettings, dropVertices);
            if (frame >= kWarmUp)
                allocations += AllocationCount::Stop();
            ++mFrame;
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_GT(mParticles.GetSkidmarkPool(0)->AliveCount(), 0);
        if (rain == kRainy)
        {
            EXPECT_GT(mParticles.Rain()->LiveCount(), 0);
            EXPECT_GT(drops.LiveCount(), 0u);
        }
        else
            EXPECT_GT(mParticles.GrassBits()->AliveCount(), 0);
    }
    weather->SetFromText("sunny");
    for (size_t i = 0; i < size_t(eParticlePool::Count); ++i)
        mParticles.Pool(eParticlePool(i))->SetModel(nullptr);
}
} // namespace
