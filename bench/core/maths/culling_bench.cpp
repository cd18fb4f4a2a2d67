#include "core/maths/bin_curve.h"
#include "core/maths/frustum.h"
#include "core/maths/random.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
/// Spheres scattered around a view looking down +z, about half of them visible.
std::vector<Vector4> ScatteredSpheres(int count)
{
    cRandom random;
    std::vector<Vector4> spheres;
    spheres.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        spheres.emplace_back(random.NextSigned(100.0f), random.NextSigned(100.0f), random.NextFloat(200.0f),
                             random.NextFloat(5.0f));
    return spheres;
}

void BM_FrustumClassifySpheres(benchmark::State& state)
{
    const Vector3 c[4] = {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    Frustum frustum;
    frustum.SetPerspective(c, {0, 0, 0}, {0, 0, 1}, 0.5f, 150.0f);
    const std::vector<Vector4> spheres = ScatteredSpheres(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        int visible = 0;
        for (const Vector4& sphere : spheres)
            visible += frustum.ClassifySphere(sphere) != eFrustumClass::Outside;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrustumClassifySpheres)->Arg(4096);

void BM_BinCurveEvaluate(benchmark::State& state)
{
    std::vector<float> samples(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i * i);
    Tallix::cBinCurve1D curve(static_cast<int>(samples.size()), samples.data());
    curve.SetRange(100.0f, 1.0f);
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(x));
        x = x < 110.0f ? x + 0.37f : -5.0f;
    }
}
// Evaluation is constant time: a long curve costs the same as a short one.
BENCHMARK(BM_BinCurveEvaluate)->Arg(8)->Arg(4096);
} // namespace
