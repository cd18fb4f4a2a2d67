// Engine time of the common drawing steps on the null device: a renderable's mark, state, flush, draw and
// pop; a legacy flag-word change; a 2D quad through the primitive batch.

#include "render/geometry/vertex_data.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/primitive_batch.h"
#include "render/renderable/renderable.h"
#include "render/renderer/renderer.h"

#include "renderer_on_null.h"

#include <benchmark/benchmark.h>

namespace
{
using BenchSupport::cRendererOnNull;

void BM_RenderableDraw(benchmark::State& state)
{
    cRendererOnNull renderer;
    Pigmo2::cVertexData data;
    std::vector<uint8_t> vertices(300 * 32, 0);
    std::vector<uint16_t> indices(900, 0);
    data.CreateFromMemory(vertices.data(), uint32_t(vertices.size()), indices.data(), 900, 2, 0);
    Pigmo2::cRenderableGeom geom;
    geom.mFlags = Pigmo2::kRenderableDoubleSided;
    geom.mDrawCall.Set(3, 1, 32, 300, 900, 2, &data);
    for (auto _ : state)
        geom.Draw();
}
BENCHMARK(BM_RenderableDraw);

void BM_LegacyFlagWordChange(benchmark::State& state)
{
    cRendererOnNull renderer;
    ResetLegacyRenderStates();
    uint32_t words[2] = {0x11002, 0x1011002};
    int i = 0;
    for (auto _ : state)
        SetRenderStateFlags(words[(i++) & 1], ~0u);
}
BENCHMARK(BM_LegacyFlagWordChange);

void BM_PrimitiveBatchQuad(benchmark::State& state)
{
    cRendererOnNull renderer;
    InitPrimitiveBatch();
    sUIVertex v[4] = {};
    for (auto _ : state)
        PrimDrawQuadColoured(&v[0], &v[1], &v[2], &v[3]);
    FlushPrimitiveBatch();
}
BENCHMARK(BM_PrimitiveBatchQuad);

} // namespace
