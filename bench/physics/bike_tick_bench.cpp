// One physics tick of twenty moving bikes (tyres, suspension and body spheres) over a track mesh.
#include "../../tests/physics/bike/bike_scene.h"

#include <benchmark/benchmark.h>

long CountedAllocations();

static void PhysicsTickTwentyBikes(benchmark::State& state)
{
    BikeScene::sTwentyBikes scene;
    for (int tick = 0; tick < 10; ++tick)
        PhysicsTick(PhysicsScene::kTick);

    const long before = CountedAllocations();
    for (auto _ : state)
    {
        PhysicsTick(PhysicsScene::kTick);
        state.PauseTiming();
        scene.Recycle();
        state.ResumeTiming();
    }
    const long allocations = CountedAllocations() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0)
        state.SkipWithError("the physics tick allocated");
}
BENCHMARK(PhysicsTickTwentyBikes)->Unit(benchmark::kMicrosecond);
