// One drawn frame of the particle manager with every drawn pool full: smoke and dust puffs sorted and
// written far to near, grass bits falling, skid marks written, the empty spark pools walked, and in the
// rain drops falling as thick as their pool holds, then the hand-over to the renderables. The frame budget
// for it is half a millisecond.

#include "fx/particles/particle_manager.h"
#include "fx/particles/particle_model.h"

#include "render/renderer/renderer.h"

#include "../render/renderer_on_null.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using BenchSupport::cRendererOnNull;

constexpr int32_t kGrassLifeFrames = 200; ///< A grass bit flies for 4 s: refill before they go

void ThrowGrass(cParticleManager& manager)
{
    for (int i = 0; i < cParticleManager::kGrassCapacity / cParticleManager::kGrassBitsPerEmission; ++i)
        manager.EmitGrassBits(Vector3(float(i % 30), 0.2f, 10.0f + float(i / 30)), 1.0f);
}

// Long-lived puffs and grass bits over 50 m in front of the camera, and every skid-mark pool full.
void FillPools(cParticleManager& manager)
{
    ParticlePuffParams puff;
    puff.mEnabled = true;
    puff.mCount = 4;
    puff.mSpread = 0.3f;
    puff.mSizeBase = 0.2f;
    puff.mAlpha = 0.3f;
    puff.mLifeBase = 1000.0f;
    puff.mGrowth = 0.05f;
    for (int i = 0; i < cParticleManager::kFacemeCapacity / puff.mCount; ++i)
        manager.EmitPuff(Vector3(float(i % 20) - 10.0f, 0.5f, 5.0f + float(i / 20) * 0.3f), Vector3(0.0f, 0.1f, 0.0f),
                         puff, "bench", true);
    GrassBitParams& grass = GrassParams();
    grass.mActive = true;
    grass.mSpeedScale = 0.5f;
    grass.mSize = 0.02f;
    grass.mGravityScale = 0.0f; // they keep flying, so every update moves them
    ThrowGrass(manager);
    for (int pool = 0; pool < 4; ++pool)
    {
        cParticleSkidmark* marks = manager.GetSkidmarkPool(pool);
        for (int i = 0; i < marks->Capacity(); ++i)
        {
            SkidSegmentInput s;
            s.mPosition = Vector3(float(pool), 0.0f, float(i) * 0.5f);
            s.mNormal = Vector3(0.0f, 1.0f, 0.0f);
            s.mSide = Vector3(1.0f, 0.0f, 0.0f);
            s.mConnect = i > 0;
            marks->AddSegment(s);
        }
    }
}

// Argument 1: rain falls too, as thick as its pool holds.
void BM_FullPoolsFrame(benchmark::State& state)
{
    cRendererOnNull renderer;
    cParticleManager manager;
    manager.CreatePools();
    std::vector<std::unique_ptr<cParticleModel>> models;
    for (size_t i = 0; i < size_t(eParticlePool::Count); ++i)
    {
        models.push_back(std::make_unique<cParticleModel>("bench", "smoke", nullptr, eParticleVertex::Faceme));
        manager.Pool(eParticlePool(i))->SetModel(models.back().get());
    }
    manager.SetCamera(Vector3(0.0f, 1.5f, 0.0f), 1.0f, Vector3(0.0f, 0.0f, 1.0f));
    FillPools(manager);
    // Drops that live long and fall slowly, so that the pool stays full.
    manager.SetRainy(state.range(0) != 0);
    RainParams& rain = RainSettings();
    rain.mMaxDuration = 60.0f;
    rain.mStartVelocity = 0.1f;
    rain.mGravY = 0.0f;
    rain.mStartHeight = 100.0f;
    rain.mHitPos = -100.0f;
    rain.mRemoveRainBehindCamera = false;
    int32_t frame = 0;
    for (auto _ : state)
    {
        if (frame % kGrassLifeFrames == kGrassLifeFrames - 1)
        {
            state.PauseTiming();
            ThrowGrass(manager);
            state.ResumeTiming();
        }
        manager.Update(1.0f / 60.0f, ++frame);
        manager.PrepareDraw();
        manager.EndDraw();
        manager.EndFrame();
    }
    state.counters["puffs"] = double(manager.Faceme()->AliveCount());
    state.counters["grass"] = double(manager.GrassBits()->AliveCount());
    state.counters["drops"] = double(manager.Rain()->LiveCount());
    for (size_t i = 0; i < size_t(eParticlePool::Count); ++i)
        manager.Pool(eParticlePool(i))->SetModel(nullptr);
}
BENCHMARK(BM_FullPoolsFrame)->ArgName("rain")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
