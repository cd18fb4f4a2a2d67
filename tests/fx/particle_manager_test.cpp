#include "fx/particles/particle_manager.h"
#include "fx/particles/particle_model.h"

#include "../render/render_test_support.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

namespace
{

ParticlePuffParams Puff(int32_t count)
{
    ParticlePuffParams p;
    p.mEnabled = true;
    p.mCount = count;
    p.mSizeBase = 0.1f;
    p.mAlpha = 0.5f;
    p.mLifeBase = 1.0f;
    return p;
}

class ParticleManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Up());
        mManager.CreatePools();
        for (size_t i = 0; i < size_t(eParticlePool::Count); ++i)
        {
            mModels.push_back(std::make_unique<cParticleModel>("test", "smoke", nullptr, eParticleVertex::Faceme));
            mManager.Pool(eParticlePool(i))->SetModel(mModels.back().get());
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < size_t(eParticlePool::Count); ++i)
            mManager.Pool(eParticlePool(i))->SetModel(nullptr);
    }
    /// One drawn frame as the race draws it.
    void Frame(int32_t raceFrame)
    {
        mManager.Update(1.0f / 60.0f, raceFrame);
        mManager.PrepareDraw();
        mManager.EndDraw();
        mManager.EndFrame();
    }
    const sParticleDrawDesc& Drawn(eParticlePool pool) const { return mModels[size_t(pool)]->Renderable().Current(); }

    RenderTest::cRendererScope mRenderer{false};
    cParticleManager mManager;
    int32_t mFrame = 1;
    std::vector<std::unique_ptr<cParticleModel>> mModels;
};

TEST_F(ParticleManager, APuffIsDrawnOneFrameAfterTheUpdateThatFilledIt)
{
    mManager.EmitPuff(Vector3(0.0f, 0.0f, 5.0f), Vector3(), Puff(3), "test", false);
    EXPECT_EQ(mManager.Faceme()->AliveCount(), 3);
    EXPECT_TRUE(mManager.Faceme()->Sorted());
    Frame(1);
    EXPECT_EQ(Drawn(eParticlePool::Faceme).mDrawCount, 3u);
    EXPECT_EQ(Drawn(eParticlePool::Faceme).mIndexCount, 18u);
    EXPECT_EQ(Drawn(eParticlePool::Spark).mDrawCount, 0u);
    EXPECT_EQ(mManager.GetSkidmarkPool(0), mManager.Pool(eParticlePool::Skidmark0));
    EXPECT_EQ(mManager.GetSkidmarkPool(3), mManager.Pool(eParticlePool::Skidmark3));
    EXPECT_EQ(mManager.GetSkidmarkPool(-1), nullptr);
    EXPECT_EQ(mManager.GetSkidmarkPool(4), nullptr);
}

TEST_F(ParticleManager, ParticlesFreezeWhileTheRaceFrameStandsStillAndTheFirstUpdateRunsTwice)
{
    mManager.Faceme()->EmitBurst(1, 0.0f, std::array<float, 4>{0, 0, 0, 0}.data(),
                                 std::array<float, 4>{6, 0, 0, 0}.data(), 0.1f, 1.0f, 10.0f,
                                 std::array<float, 4>{1, 1, 1, 1}.data(), 0.0f, 0.0f, 0);
    Frame(1);
    EXPECT_FLOAT_EQ(mManager.Faceme()->Particle(0).mPosition[0], 0.2f) << "two steps of 1/60 s at 6 m/s";
    for (int i = 0; i < 5; ++i)
        Frame(1); // paused: the frame counter does not move
    EXPECT_FLOAT_EQ(mManager.Faceme()->Particle(0).mPosition[0], 0.2f);
    EXPECT_EQ(Drawn(eParticlePool::Faceme).mDrawCount, 1u) << "frozen particles are still drawn";
    Frame(2);
    EXPECT_FLOAT_EQ(mManager.Faceme()->Particle(0).mPosition[0], 0.3f);
}

TEST_F(ParticleManager, ClearAllEmptiesEveryDrawnPoolAtTheFrameEndButNotTheSprayPools)
{
    mManager.EmitPuff(Vector3(0.0f, 0.0f, 5.0f), Vector3(), Puff(2), "test", false);
    SkidSegmentInput segment;
    segment.mSide = Vector3(1.0f, 0.0f, 0.0f);
    mManager.GetSkidmarkPool(0)->AddSegment(segment);
    const float still[4] = {}, white[4] = {1, 1, 1, 1};
    mManager.Spray(0)->Emit(still, still, still, 0.1f, 1.0f, 10.0f, white, 0.0f, 0.0f, 0, 4.0f);
    Frame(1);
    mManager.ClearAll();
    EXPECT_EQ(mManager.Faceme()->AliveCount(), 2) << "a clear waits for the end of the frame";
    Frame(2);
    EXPECT_EQ(mManager.Faceme()->AliveCount(), 0);
    EXPECT_EQ(mManager.GetSkidmarkPool(0)->AliveCount(), 0);
    EXPECT_EQ(mManager.GetSkidmarkPool(0)->LastSegment(), nullptr);
    EXPECT_EQ(Drawn(eParticlePool::Faceme).mDrawCount, 0u);
    EXPECT_EQ(mManager.Spray(0)->AliveCount(), 1);
}

TEST_F(ParticleManager, NoPuffsInSplitScreenOrWhenTheKindIsOff)
{
    mManager.SetSplitScreen(true);
    mManager.EmitPuff(Vector3(), Vector3(), Puff(4), "test", true);
    EXPECT_EQ(mManager.Faceme()->AliveCount(), 0);
    mManager.SetSplitScreen(false);
    ParticlePuffParams off = Puff(4);
    off.mEnabled = false;
    mManager.EmitPuff(Vector3(), Vector3(), off, "test", true);
    EXPECT_EQ(mManager.Faceme()->AliveCount(), 0);
    EXPECT_FALSE(mManager.Faceme()->Sorted());
    GrassParams().mActive = false;
    mManager.EmitGrassBits(Vector3(), 1.0f);
    EXPECT_EQ(mManager.GrassBits()->AliveCount(), 0);
    GrassParams().mActive = true;
    mManager.EmitGrassBits(Vector3(), 1.0f);
    EXPECT_EQ(mManager.GrassBits()->AliveCount(), 8);
}

TEST_F(ParticleManager, EveryPoolFullUpdatesWithinItsBuffers)
{
    for (int i = 0; i < 1000; ++i)
        mManager.EmitPuff(Vector3(float(i % 50), 1.0f, float(i / 50)), Vector3(), Puff(4), "test", true);
    GrassParams().mActive = true;
    GrassParams().mSpeedScale = 1.0f;
    for (int i = 0; i < 300; ++i)
        mManager.EmitGrassBits(Vector3(float(i), 0.0f, 0.0f), 1.0f);
    mManager.SetCamera(Vector3(25.0f, 2.0f, -5.0f), 1.0f);
    EXPECT_EQ(mManager.Faceme()->AliveCount(), cParticleManager::kFacemeCapacity);
    EXPECT_EQ(mManager.GrassBits()->AliveCount(), cParticleManager::kGrassCapacity);
    Frame(1);
    Frame(2);
    EXPECT_LE(Drawn(eParticlePool::Faceme).mDrawCount, uint32_t(cParticleManager::kFacemeCapacity));
    EXPECT_GT(Drawn(eParticlePool::Faceme).mDrawCount, 0u);
    EXPECT_EQ(Drawn(eParticlePool::GrassBit).mDrawCount, uint32_t(cParticleManager::kGrassCapacity));
}

// Rain falls ahead of the first camera in a rainy race with one view and the effects on; the drops freeze
// with a paused race and go with a clear, and the density thins them.
TEST_F(ParticleManager, RainFallsOnlyInARainyRaceDrawnInOneViewWithTheEffectsOn)
{
    const auto drops = [this](bool rainy, bool split, const char* on, const char* density) {
        FindTweakVariable("particles/on")->SetFromText(on);
        FindTweakVariable("particles/density")->SetFromText(density);
        mManager.SetRainy(rainy);
        mManager.SetSplitScreen(split);
        mManager.SetCamera(Vector3(0.0f, 2.0f, 0.0f), 1.0f, Vector3(0.0f, 0.0f, 1.0f));
        mManager.ClearAll();
        Frame(mFrame++);
        Frame(mFrame++);
        return Drawn(eParticlePool::Rain).mDrawCount;
    };
    const uint32_t perFrame = uint32_t(RainSettings().mNumberRainParticlesCreatedEachFrame);
    EXPECT_EQ(drops(false, false, "1", "100"), 0u) << "dry";
    EXPECT_EQ(drops(true, true, "1", "100"), 0u) << "split screen";
    EXPECT_EQ(drops(true, false, "0", "100"), 0u) << "effects off";
    EXPECT_EQ(drops(true, false, "1", "0"), 0u) << "no density";
    const uint32_t half = drops(true, false, "1", "50");
    EXPECT_GT(half, 0u);
    EXPECT_LE(half, perFrame);
    const uint32_t full = drops(true, false, "1", "100");
    EXPECT_GT(full, half);
    EXPECT_LE(full, 2 * perFrame) << "a drop a slot, no more than two frames made";
    EXPECT_EQ(Drawn(eParticlePool::Rain).mLines, true);

    const std::vector<sRainDrop> before = mManager.Rain()->Drops();
    for (int i = 0; i < 3; ++i)
        Frame(mFrame - 1); // paused
    EXPECT_EQ(Drawn(eParticlePool::Rain).mDrawCount, full) << "frozen drops are still drawn";
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].mPosition.y, mManager.Rain()->Drops()[i].mPosition.y);
    mManager.SetRainy(false);
    mManager.ClearAll();
    Frame(mFrame++);
    EXPECT_EQ(mManager.Rain()->LiveCount(), 0);
    EXPECT_EQ(Drawn(eParticlePool::Rain).mDrawCount, 0u);
}

} // namespace
