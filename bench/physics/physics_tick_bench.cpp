// One physics tick of twenty moving bodies over a track mesh; the tick must allocate nothing.
#include "../../tests/physics/physics_scene.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<long> gAllocations{0};

void* CountedAlloc(std::size_t n)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n != 0 ? n : 1);
}

} // namespace

long CountedAllocations()
{
    return gAllocations.load();
}

// This benchmark program counts every allocation; the game itself never replaces these operators.
void* operator new(std::size_t n)
{
    if (void* p = CountedAlloc(n))
        return p;
    std::abort();
}
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return CountedAlloc(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace PhysicsScene;

static void PhysicsTickTwentyMovingBodies(benchmark::State& state)
{
    sGroundWorld world(400.0f, 40); // 3200 triangles
    for (int i = 0; i < 20; ++i)
    {
        // Two rows side by side, close enough to meet as they run.
        sSphereActor& actor = world.Add(
            Vector3(-150.0f + 7.0f * static_cast<float>(i / 2), 0.5f, 1.1f * static_cast<float>(i % 2)), 0.5f);
        actor.body.SetMomenta(Vector3(20.0f + static_cast<float>(i % 3), 0.0f, 0.3f * static_cast<float>(i % 2)),
                              Vector3(0, 0, 0));
    }
    for (int tick = 0; tick < 10; ++tick)
        PhysicsTick(kTick);

    const long before = CountedAllocations();
    for (auto _ : state)
    {
        PhysicsTick(kTick);
        // Keep the bodies moving so that none falls asleep and the tick stays a full one.
        state.PauseTiming();
        for (auto& actor : world.actors)
        {
            if (actor->body.mSpeed < 5.0f || actor->body.mPosition.x > 150.0f)
            {
                actor->body.Reset(Vector3(-150.0f, 0.5f, actor->body.mPosition.z), Matrix33::Identity);
                actor->skin.Place(actor->body.mPosition, Matrix33::Identity);
                actor->body.SetMomenta(Vector3(20.0f, 0.0f, 0.0f), Vector3(0, 0, 0));
            }
        }
        state.ResumeTiming();
    }
    const long allocations = CountedAllocations() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0)
        state.SkipWithError("the physics tick allocated");
}
BENCHMARK(PhysicsTickTwentyMovingBodies)->Unit(benchmark::kMicrosecond);
