// Engine time per bucket entry on the null device: adding, sorting and drawing a frame's worth of entries
// spread over environments and materials. The target is well under 2 microseconds an entry.

#include "../../../tests/render/bucket/bucket_test_support.h"

#include "platform/gfx/null/null_device.h"

#include <benchmark/benchmark.h>

using namespace BucketTest;

namespace
{
void BucketPass(benchmark::State& state)
{
    const int entries = int(state.range(0));
    cBucketWorld world(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    constexpr int kEnvs = 64;
    std::vector<Pigmo2::cLocalRenderEnv> envs(kEnvs);
    std::vector<std::unique_ptr<cCountingRenderable>> renderables;
    std::vector<cRenderItem> items;
    items.reserve(size_t(entries));
    for (int i = 0; i < entries; ++i)
    {
        renderables.push_back(std::make_unique<cCountingRenderable>(i));
        items.push_back(world.Item(*renderables.back(), uint32_t(1 + i % 4)));
    }
    Pigmo2::cRenderableBucket* opaque = world.Bucket("opaque");
    Pigmo2::cRenderableBucket* track = world.Bucket("track");
    for (auto _ : state)
    {
        for (int i = 0; i < entries; ++i)
            (i & 1 ? opaque : track)->Add(&items[size_t(i)], &envs[size_t(i * 7 % kEnvs)]);
        world.mSetup->Manager().RenderPass(kPassMain);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
} // namespace

BENCHMARK(BucketPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
