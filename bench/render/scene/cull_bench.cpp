// Culling a manager of 5,000 objects against one view with the race's flags (sorting, see-through objects
// apart). The target is under 0.2 ms a cull.

#include "../../../tests/render/bucket/bucket_test_support.h"

#include "render/bucket/view.h"
#include "render/scene/scene_manager.h"

#include "platform/gfx/null/null_device.h"

#include <benchmark/benchmark.h>

#include <random>

using BucketTest::cCountingRenderable;

namespace
{
void CullObjects(benchmark::State& state)
{
    const int count = int(state.range(0));
    BucketTest::cBucketWorld world(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    Pigmo2::cNonSortedRenderableBucket bucket("bench", 2, 6000);
    Scene::cSceneManagerBasic manager("main");
    std::vector<std::unique_ptr<cCountingRenderable>> renderables;
    std::vector<std::unique_ptr<cRenderItem>> items;
    std::vector<std::unique_ptr<Scene::cSceneObjectBucketEntry>> objects;
    // Objects all round the camera, so that about a quarter survive the frustum.
    std::mt19937 random(5000);
    std::uniform_real_distribution<float> place(-400.0f, 400.0f);
    for (int i = 0; i < count; ++i)
    {
        renderables.push_back(std::make_unique<cCountingRenderable>(i));
        cCountingRenderable& r = *renderables.back();
        r.mSphere.mCentre[0] = place(random);
        r.mSphere.mCentre[1] = place(random) * 0.05f;
        r.mSphere.mCentre[2] = place(random);
        r.mSphere.mRadius = 2.0f;
        items.push_back(std::make_unique<cRenderItem>(&r));
        objects.push_back(
            std::make_unique<Scene::cSceneObjectBucketEntry>(&manager, &bucket, items.back().get(), nullptr));
        objects.back()->mDeferred = i % 10 == 0;
        manager.Add(objects.back().get());
    }
    Pigmo2::cView view;
    view.mCamera.mViewIndex = 0;
    view.mCamera.mDirty = true;
    view.Update();
    for (auto _ : state)
    {
        manager.Cull(0, view, Scene::kCullSortSecond | Scene::kCullDeferApart);
        benchmark::DoNotOptimize(manager.Visible(0, false).size());
    }
    state.counters["visible"] = double(manager.Visible(0, false).size());
    state.SetItemsProcessed(state.iterations() * count);
}
} // namespace

BENCHMARK(CullObjects)->Arg(5000)->Unit(benchmark::kMicrosecond);
