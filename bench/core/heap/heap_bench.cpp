#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/heap/heap_arena.h"
#include "core/heap/kv_heap_interface.h"
#include "core/heap/newable.h"

namespace
{

struct cParticle : DeclareNewable
{
    float mPosition[3] = {};
    float mVelocity[3] = {};
};

/// Objects made and destroyed one by one on the game heap, against the system heap.
void BM_NewDeleteGameHeap(benchmark::State& state)
{
    GetGameHeap();
    for (auto _ : state)
    {
        auto* particle = new cParticle;
        benchmark::DoNotOptimize(particle);
        delete particle;
    }
}
BENCHMARK(BM_NewDeleteGameHeap);

void BM_NewDeleteSystemHeap(benchmark::State& state)
{
    struct sParticle
    {
        float mPosition[3] = {};
        float mVelocity[3] = {};
    };
    for (auto _ : state)
    {
        auto* particle = new sParticle;
        benchmark::DoNotOptimize(particle);
        delete particle;
    }
}
BENCHMARK(BM_NewDeleteSystemHeap);

/// First fit walks the free list: the cost with many holes in front of the first fit.
void BM_AllocLowFragmented(benchmark::State& state)
{
    constexpr size_t kBytes = 16 << 20;
    void* memory = std::aligned_alloc(64, kBytes);
    Drom::cHeapArena arena;
    arena.Init(memory, kBytes);
    std::vector<void*> fences;
    std::vector<void*> holes;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        holes.push_back(arena.AllocLow(32));
        fences.push_back(arena.AllocLow(32));
    }
    for (void* hole : holes)
        arena.Free(hole);
    for (auto _ : state)
    {
        void* block = arena.AllocLow(64);
        benchmark::DoNotOptimize(block);
        arena.Free(block);
    }
    arena.Destroy();
    std::free(memory);
}
BENCHMARK(BM_AllocLowFragmented)->Arg(0)->Arg(100)->Arg(10000);

/// A race level: push, a thousand objects, pop.
void BM_GameLevelPushPop(benchmark::State& state)
{
    cKvHeapInterface* heap = GetGameHeap();
    for (auto _ : state)
    {
        heap->PushGameLevel();
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(new cParticle);
        heap->PopGameLevel();
    }
}
BENCHMARK(BM_GameLevelPushPop);

} // namespace
