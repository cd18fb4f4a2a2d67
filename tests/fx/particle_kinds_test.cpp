// The rain pool, and the particle kinds that no race fills: cubes, ruts, the light set and grid, the spare
// emitters and the watchdog.
#include "fx/particles/particle_cube.h"
#include "fx/particles/particle_extras.h"
#include "fx/particles/particle_faceme.h"
#include "fx/particles/particle_manager.h"
#include "fx/particles/particle_model.h"
#include "fx/particles/particle_rain.h"
#include "fx/particles/particle_rut.h"
#include "fx/particles/particle_spare_emitters.h"
#include "fx/particles/particle_watchdog.h"

#include "../render/render_test_support.h"
#include "core/thread/performance_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

/// Rain that falls straight down from 2 m onto the ground at 0, one drop a step, splashing every bounce.
RainParams StillRain()
{
    RainParams rain;
    rain.mStartXRange = rain.mStartZRange = 0.0f;
    rain.mStartHeight = 2.0f;
    rain.mStartVelocity = 5.0f;
    rain.mNumberRainParticlesCreatedEachFrame = 1;
    rain.mMassRandomness = 0.0f;
    rain.mTerminalVelocity = 100.0f;
    rain.mBounciness = 0.5f;
    rain.mSplashFrequency = 1.0f;
    rain.mRemoveRainBehindCamera = false;
    rain.mMaxDuration = 10.0f;
    return rain;
}

/// A pool of four drops over a small pool of splashes, in still air.
class RainDrops : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Up());
        mCalm.mVelocity = Vector3();
    }
    void Step(const Vector3& camera) { mRain.Update(0.05f, camera, Vector3(0.0f, 0.0f, 1.0f), mCalm, mSettings); }

    RenderTest::cRendererScope mRenderer{false};
    cParticleFaceme mSplashes{16};
    cParticleRain mRain{4, &mSplashes};
    ParticleWind mCalm;
    const RainParams mSettings = StillRain();
};

TEST_F(RainDrops, FallAsStreaksBounceTwiceWithASplashEachTimeAndDie)
{
    const Vector3 camera(0.0f, 0.0f, 0.0f);
    Step(camera);
    ASSERT_EQ(mRain.LiveCount(), 1);
    mRain.FlipBuffers();
    ASSERT_EQ(mRain.LastFilledCount(), 1);
    // The streak runs from the head up, against the fall, StreakLength long.
    sRainStreakVertex streak[2];
    std::memcpy(streak, mRain.Ring().mEntries[0].mVertices->Bits(), sizeof(streak));
    EXPECT_NEAR(streak[1].mPosition[1] - streak[0].mPosition[1], mSettings.mStreakLength, 1e-4f);
    EXPECT_EQ(streak[0].mPosition[3], 1.0f);

    // With one new drop a step the pool of four fills; the first drop bounces twice and is gone.
    int splashed = 0;
    for (int step = 0; step < 60 && mRain.Drops()[0].mAlive; ++step)
    {
        Step(camera);
        splashed = mSplashes.AliveCount();
        EXPECT_GE(mRain.Drops()[0].mPosition.y, mSettings.mHitPos);
    }
    EXPECT_FALSE(mRain.Drops()[0].mAlive);
    EXPECT_GE(splashed, 2) << "a splash at each bounce";
    EXPECT_LE(mRain.LiveCount(), 4) << "the slots are the pool's capacity";
}

TEST_F(RainDrops, SplashLieFlatOnTheGroundSpreadAndFadeAway)
{
    const Vector3 camera(0.0f, 1.0f, -3.0f);
    for (int step = 0; step < 60 && mSplashes.AliveCount() == 0; ++step)
        Step(camera);
    ASSERT_EQ(mSplashes.AliveCount(), 1);
    int32_t slot = 0;
    while (!mSplashes.Particle(slot).mAlive)
        ++slot;
    const sFacemeParticle& splash = mSplashes.Particle(slot);
    EXPECT_NEAR(splash.mPosition[1], mSettings.mHitPos, 0.05f) << "on the ground";

    // Its corners are written where they lie, level with it and spread across the ground; the camera
    // offsets that would stand a puff up towards the camera are zero.
    mSplashes.FlipBuffers();
    ASSERT_EQ(mSplashes.LastFilledCount(), 1);
    constexpr size_t kFloats = cParticleFaceme::kStride / sizeof(float);
    float vertices[4 * kFloats];
    std::memcpy(vertices, mSplashes.Ring().mEntries[0].mVertices->Bits(), sizeof(vertices));
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (size_t k = 0; k < 4; ++k)
    {
        const float* v = vertices + k * kFloats;
        EXPECT_FLOAT_EQ(v[1], splash.mPosition[1]) << "corner " << k;
        EXPECT_EQ(v[12], 0.0f);
        EXPECT_EQ(v[13], 0.0f);
        minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
        minZ = std::min(minZ, v[2]), maxZ = std::max(maxZ, v[2]);
    }
    EXPECT_GT(std::max(maxX - minX, maxZ - minZ), splash.mSize);

    // It spreads and fades over a fraction of a second, then is gone.
    const float first = splash.mAlpha;
    float alpha = first, size = splash.mSize;
    int updates = 0;
    for (; updates < 40 && splash.mAlive; ++updates)
    {
        mSplashes.Update(0.05f, sFacemeCamera{});
        if (!splash.mAlive)
            break;
        EXPECT_LE(splash.mAlpha, alpha) << "update " << updates;
        EXPECT_GT(splash.mSize, size);
        alpha = splash.mAlpha;
        size = splash.mSize;
    }
    EXPECT_FALSE(splash.mAlive);
    EXPECT_LT(alpha, 0.3f * first) << "faded before it goes";
    EXPECT_GE(updates, 4) << "it stays a while";
    EXPECT_LE(updates, 12);
}

TEST_F(RainDrops, ThatStartBelowTheirGroundFallOnWithoutBouncingUpToIt)
{
    // No track under the drops, so they bounce at HitPos 0; the camera is 10 m below it.
    const Vector3 camera(0.0f, -10.0f, 0.0f);
    Step(camera);
    ASSERT_EQ(mRain.LiveCount(), 1);
    const float start = mRain.Drops()[0].mPosition.y;
    ASSERT_LT(start, mSettings.mHitPos);
    for (int step = 0; step < 20; ++step)
    {
        Step(camera);
        ASSERT_LT(mRain.Drops()[0].mPosition.y, start) << "step " << step;
    }
    EXPECT_EQ(mRain.Drops()[0].mBounces, 0);
    EXPECT_EQ(mSplashes.AliveCount(), 0) << "no splash in the air";
}

TEST(RainPool, ADropUnderASpotLightTakesItsColourWhollyInsideTheInnerConeAndNoneOutside)
{
    cParticleRain rain(1, nullptr);
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    float under[3], aside[3];
    // Straight below the second light, and far to its side.
    rain.DropColour(Vector3(2.0f, 0.0f, 400.0f), grey, under);
    rain.DropColour(Vector3(500.0f, 0.0f, 400.0f), grey, aside);
    EXPECT_FLOAT_EQ(under[0], 0.5f * 1.2f + 1.0f);
    EXPECT_FLOAT_EQ(aside[0], 0.5f * 1.2f);
}

TEST(CubeAndRutPools, MakeTheirBuffersOnlyOnceAModelIsBound)
{
    RenderTest::cRendererScope renderer(false);
    ASSERT_TRUE(renderer.Up());
    cParticleModel model("cube", "particles", nullptr, eParticleVertex::Spark);
    cParticleCube cubes(8);
    EXPECT_FALSE(cubes.Emit(Vector3(), Vector3()));
    cubes.Flip();
    EXPECT_FALSE(cubes.BuffersMade());
    cubes.SetModel(&model);
    cubes.Flip();
    ASSERT_TRUE(cubes.BuffersMade());
    ASSERT_TRUE(cubes.Emit(Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)));
    EXPECT_GE(cubes.Pieces()[0].mLife, cParticleCube::kLife);
    EXPECT_LT(cubes.Pieces()[0].mLife, cParticleCube::kLife + cParticleCube::kLifeRandom);
    cubes.Flip();
    EXPECT_EQ(cubes.LastFilledCount(), 1);
    // A strip element: its fourteen vertices in order, then the last again and the next element's first.
    const sParticleRingEntry& entry = cubes.Ring().mEntries[1];
    uint16_t indices[16];
    std::memcpy(indices, entry.mIndices->Bits(), sizeof(indices));
    EXPECT_EQ(indices[13], 13);
    EXPECT_EQ(indices[14], 13);
    EXPECT_EQ(indices[15], 14);
    for (int i = 0; i < 130; ++i)
        cubes.Update(1.0f / 60.0f);
    EXPECT_EQ(cubes.AliveCount(), 0) << "gone after a little over two seconds";
    cubes.SetModel(nullptr);

    cParticleRut ruts(8);
    const float mud[4] = {0.3f, 0.2f, 0.1f, 1.0f};
    const Vector3 up(0.0f, 1.0f, 0.0f), side(1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(ruts.AddSegment(Vector3(), up, side, false, mud));
    ruts.SetModel(&model);
    ruts.Flip();
    ASSERT_TRUE(ruts.AddSegment(Vector3(), up, side, false, mud));
    ASSERT_TRUE(ruts.AddSegment(Vector3(0.0f, 0.0f, 1.0f), up, side, true, mud));
    const sRutSegment& joined = *ruts.LastSegment();
    EXPECT_NEAR(std::fabs(joined.mFrontLeft.x - joined.mFrontRight.x), 2.0f * cParticleRut::kHalfWidth, 1e-5f);
    EXPECT_EQ(joined.mBackLeft.z, 0.0f) << "the second segment starts where the first ended";
    ruts.Flip();
    EXPECT_EQ(ruts.Ring().mEntries[1].mCount, 2) << "the entry after the one that waits to be drawn";
    ruts.SetModel(nullptr);
}

TEST(ParticleExtras, TheLightsAreTakenUntilNoneIsFreeAndTheGridFindsTheVerticesNearAPoint)
{
    CreateParticleExtras();
    cParticleLights& lights = *ParticleLights();
    for (int i = 0; i < cParticleLights::kLights; ++i)
        EXPECT_EQ(lights.Take(), i);
    EXPECT_EQ(lights.Take(), -1);
    lights.Give(5);
    lights.Give(5); // given back twice: the second is ignored
    EXPECT_EQ(lights.Active().size(), size_t(cParticleLights::kLights - 1));
    EXPECT_EQ(lights.Take(), 5);
    EXPECT_FLOAT_EQ(lights.Colour()[0], 0.4f);

    // A 100 m square of vertices 1 m apart: 2 m cells.
    std::vector<Vector3> positions;
    for (int z = 0; z <= 100; ++z)
        for (int x = 0; x <= 100; ++x)
            positions.emplace_back(float(x), 0.0f, float(z));
    cParticleLightGrid& grid = *ParticleLightGrid();
    grid.Fill(positions);
    EXPECT_EQ(grid.Cell(0, 0).mCount, 4);
    std::vector<int32_t> near;
    grid.Query(Vector3(50.5f, 0.0f, 50.5f), near);
    EXPECT_EQ(near.size(), 36u) << "the cell under the point and its eight neighbours";
    for (int32_t i : near)
        EXPECT_LE((positions[size_t(i)] - Vector3(50.5f, 0.0f, 50.5f)).LengthSq(), 2.0f * 16.0f);
    near.clear();
    grid.Query(Vector3(500.0f, 0.0f, 0.0f), near);
    EXPECT_TRUE(near.empty());
    DestroyParticleExtras();
    EXPECT_EQ(ParticleLights(), nullptr);

    // 10 m above a vertex facing up: 1 / (100 x 0.001) of the light.
    const Vector3 at[1] = {Vector3()};
    const Vector3 normal[1] = {Vector3(0.0f, 1.0f, 0.0f)};
    Vector3 colour[1] = {Vector3()};
    LightVertices(at, normal, colour, Vector3(0.0f, 10.0f, 0.0f), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(colour[0].x, 5.0f);
}

TEST(SpareEmitters, TheTestEmitterCirclesHighAndTheDebrisCarriesALightWhileItFlies)
{
    cParticleFaceme pool(64);
    cCirclingTestEmitter circling;
    circling.Emit(pool);
    EXPECT_EQ(pool.AliveCount(), cCirclingTestEmitter::kPerCall);
    EXPECT_FLOAT_EQ(circling.Angle(), cCirclingTestEmitter::kStep);
    EXPECT_NEAR(pool.Particle(0).mPosition[1], cCirclingTestEmitter::kHeight, 0.6f);
    EXPECT_TRUE(EmitFixedFaceme(pool, Vector3()));

    cParticleFaceme trail(64);
    cParticleLights lights;
    cDebrisPool debris;
    ASSERT_TRUE(debris.Launch(Vector3(0.0f, 5.0f, 0.0f), Vector3(), &lights));
    EXPECT_EQ(lights.Active().size(), 1u);
    debris.Update(0.1f, trail, &lights);
    EXPECT_EQ(trail.AliveCount(), cDebrisPool::kTrailPerUpdate);
    EXPECT_LT(debris.Pieces()[0].mPosition.y, 5.0f);
    EXPECT_EQ(lights.Light(0).mPosition, debris.Pieces()[0].mPosition);
    for (int i = 0; i < 40; ++i)
        debris.Update(0.1f, trail, &lights);
    EXPECT_FALSE(debris.Pieces()[0].mAlive);
    EXPECT_TRUE(lights.Active().empty()) << "a piece that lands gives its light back";
}

int64_t gTicks = 0;
int64_t Tick()
{
    return gTicks += 10;
}

TEST(ParticleWatchdog, GivesUpAfterFourFramesWorthOfTimeAndReturnsAtOnceOnTheFlag)
{
    const sCounterSource counter{&Tick, 1000}; // each read moves a hundredth of a second on
    std::atomic<bool> done{false};
    gTicks = 0;
    EXPECT_FALSE(WaitForParticles(done, counter));
    EXPECT_GT(gTicks, 66);
    EXPECT_LT(gTicks, 100);
    done = true;
    EXPECT_TRUE(WaitForParticles(done, counter));
}

} // namespace
