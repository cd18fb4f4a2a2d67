// Drawing from vertex data on the null device: primitive counts, rings, batches, quads, declarations and the
// renderable factory.

#include "../render_test_support.h"

#include "render/draw/buffered_vertex_data.h"
#include "render/draw/quad_render_manager.h"
#include "render/geometry/draw_primitive.h"
#include "render/geometry/vertex_declaration.h"
#include "render/legacy/primitive_batch.h"
#include "render/renderable/renderable.h"
#include "render/state/render_state_stack.h"

namespace
{
using namespace RenderTest;
using Pigmo2::cDrawPrimitive;

TEST(PrimitiveCounts, FromElementsAndFileCodes)
{
    struct sCase
    {
        uint32_t mCode, mElements;
        int32_t mPrimitives;
    };
    const sCase cases[] = {
        {2, 1, 0}, {3, 7, 2}, {5, 10, 8}, {4, 5, 3}, {1, 5, 2}, {0, 3, 3}, {8, 3, 3}, {5, 1, -1}, {9, 6, -1},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(PrimitiveCountFromElements(PrimitiveTypeFromFileCode(c.mCode), c.mElements), c.mPrimitives)
            << "code " << c.mCode << ", " << c.mElements << " elements";
}

class Drawing : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRenderer.Up()); }
    cRendererScope mRenderer{false};
};

TEST_F(Drawing, VertexRingWrapsOnlyPastItsEnd)
{
    cDrawPrimitive& draw = *cDrawPrimitive::Get();
    // The first lock starts at the end of the ring and so discards to offset 0.
    ASSERT_NE(draw.BeginVertices(ePrimitiveType::TriangleList, 3, 16), nullptr);
    draw.EndVertices();
    EXPECT_EQ(draw.VertexOffset(), 48u);
    const uint32_t rest = (cDrawPrimitive::kVertexRingBytes - 48) / 16;
    ASSERT_NE(draw.BeginVertices(ePrimitiveType::TriangleList, rest, 16), nullptr);
    draw.EndVertices();
    EXPECT_EQ(draw.VertexOffset(), cDrawPrimitive::kVertexRingBytes) << "exactly full does not wrap";
    ASSERT_NE(draw.BeginVertices(ePrimitiveType::PointList, 1, 16), nullptr);
    draw.EndVertices();
    EXPECT_EQ(draw.VertexOffset(), 16u);
    // Larger than the ring: scratch memory, nothing drawn, the ring untouched.
    EXPECT_NE(draw.BeginVertices(ePrimitiveType::PointList, cDrawPrimitive::kVertexRingBytes / 4 + 1, 4), nullptr);
    draw.EndVertices();
    EXPECT_EQ(draw.VertexOffset(), 16u);
}

TEST_F(Drawing, QuadBatchesLieBackToBackAndWrapWithADiscard)
{
    Pigmo::cQuadRenderManager& quads = *Pigmo::cQuadRenderManager::Get();
    Gfx::IDevice& device = mRenderer.Gfx();
    ASSERT_NE(quads.BeginQuadBatch(10, 20), nullptr);
    quads.EndQuadBatch(device, 10);
    EXPECT_EQ(quads.WriteOffset(), 800u);
    ASSERT_NE(quads.BeginQuadBatch(10, 20), nullptr);
    quads.EndQuadBatch(device, 10);
    EXPECT_EQ(quads.WriteOffset(), 1600u);
    // A batch beyond the capacity is dropped, the buffer untouched.
    EXPECT_NE(quads.BeginQuadBatch(quads.Capacity() + 1, 20), nullptr);
    quads.EndQuadBatch(device, quads.Capacity() + 1);
    EXPECT_EQ(quads.WriteOffset(), 1600u);
    ASSERT_NE(quads.BeginQuadBatch(quads.Capacity(), 28), nullptr);
    quads.EndQuadBatch(device, quads.Capacity());
    EXPECT_EQ(quads.WriteOffset(), quads.Capacity() * 112u) << "a full batch starts again at 0";
}

TEST_F(Drawing, CapturedStripsJoinWithARestartIndex)
{
    InitVertexBatch(2048, 64, 4096);
    Pigmo2::cVertexData data;
    const uint16_t indices[] = {0, 1, 2, 3, 4, 0, 1, 2};
    std::vector<uint8_t> vertices(8 * 12, 1);
    ASSERT_TRUE(data.CreateFromMemory(vertices.data(), uint32_t(vertices.size()), indices, 8, 2, 0));
    Pigmo2::sDrawCall first, second;
    first.Set(5, 1, 12, 5, 5, 2, &data);
    second.Set(5, 1, 12, 3, 3, 2, &data);
    second.mFirstIndex = 5;
    second.mFirstIndexOffset = 10;

    Pigmo2::cBufferedVertexData a, b;
    ASSERT_TRUE(a.Capture(first, 2, false));
    EXPECT_EQ(a.Indices(), (std::vector<uint16_t>{0, 1, 2, 3, 4, 4, 4, 4})) << "padded to even plus two";
    ASSERT_TRUE(b.Capture(second, 0, false));
    a.Submit();
    b.Submit();
    uint32_t count = 0;
    const uint16_t* batch = VertexBatchIndices(&count);
    EXPECT_EQ(std::vector<uint16_t>(batch, batch + count),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 4, 4, 4, 0xFFFF, 5, 6, 7}));
    EXPECT_EQ(VertexBatchVertexCount(), 8u);
    VertexBatchBytesThisFrame = 0;
    FlushVertexBatch();
    EXPECT_EQ(VertexBatchVertexCount(), 0u);
    EXPECT_GT(VertexBatchBytesThisFrame, 0u);

    // A draw call that reads past its buffer captures nothing.
    Pigmo2::sDrawCall broken = first;
    broken.mVertexCount = 1000;
    EXPECT_FALSE(a.Capture(broken, 2, false));
    FreeVertexBatch();
}

TEST_F(Drawing, DeclarationsAreSharedByElementList)
{
    cVertexDeclarationCache& cache = *cVertexDeclarationCache::Get();
    const sVertexElementDesc elements[] = {{0, 0, 2, 0, 0}, {0, 12, 4, 10, 0}};
    const uint32_t stridesA[16] = {16}, stridesB[16] = {32};
    cVertexDeclaration* a = cache.FindOrCreate(elements, stridesA);
    cVertexDeclaration* b = cache.FindOrCreate(elements, stridesB);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->Stride(0), 16u) << "the first list's strides stay";
    EXPECT_EQ(DeclUsageFromFileCode(9), Gfx::eElementUsage::Position);
    EXPECT_EQ(DeclTypeFromFileCode(40), Gfx::eElementType::Unused);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
}

class cCountingRenderable : public Pigmo2::cRenderableGeom
{
};
Pigmo2::cRenderable* MakeOther()
{
    return new cCountingRenderable();
}

TEST_F(Drawing, FactoryKeepsTheFirstCreatorAndSixteenClasses)
{
    Pigmo2::cRenderableFactory& factory = *Pigmo2::cRenderableFactory::Get();
    EXPECT_FALSE(factory.Register("cRenderableGeom", MakeOther).second);
    std::unique_ptr<Pigmo2::cRenderable> made(factory.Create("cRenderableGeom"));
    EXPECT_EQ(dynamic_cast<cCountingRenderable*>(made.get()), nullptr);
    static const char* const kNames[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7",
                                         "a8", "a9", "b0", "b1", "b2", "b3", "b4", "b5"};
    for (const char* name : kNames)
        factory.Register(name, MakeOther);
    EXPECT_EQ(factory.Count(), Pigmo2::cRenderableFactory::kCapacity);
    EXPECT_EQ(factory.Find("b5"), nullptr) << "the seventeenth is dropped";
    EXPECT_NE(factory.Find("a0"), nullptr);
}

TEST_F(Drawing, DoubleSidedRenderableDrawsWithoutCullingAndRestoresIt)
{
    Pigmo2::cVertexData data;
    std::vector<uint8_t> vertices(3 * 12, 0);
    ASSERT_TRUE(data.CreateFromMemory(vertices.data(), uint32_t(vertices.size()), nullptr, 0, 2, 0));
    Pigmo2::cRenderableGeom geom;
    geom.mFlags = Pigmo2::kRenderableDoubleSided;
    geom.mDrawCall.Set(3, 1, 12, 3, 0, 2, &data);
    cRenderStateStack& stack = *cRenderStateStack::Current();
    const uint32_t before = stack.Wanted(Gfx::eRenderState::Cull);
    geom.Draw();
    EXPECT_EQ(mRenderer.Gfx().RenderState(Gfx::eRenderState::Cull), uint32_t(Gfx::eCull::None));
    EXPECT_EQ(stack.Wanted(Gfx::eRenderState::Cull), before);
}

TEST_F(Drawing, PrimitiveBatchJoinsUntilKindOrRoomChanges)
{
    InitPrimitiveBatch();
    sUIVertex v{};
    PrimDrawQuad(&v, &v, &v, &v);
    PrimDrawQuad(&v, &v, &v, &v);
    EXPECT_EQ(PrimitiveBatchCount(), 12u);
    PrimDrawLine(&v, &v);
    EXPECT_EQ(PrimitiveBatchCount(), 2u) << "a new kind flushes the quads first";
    FlushPrimitiveBatch();
    BeginPrimitiveBatch(1, 0, 1000);
    EndPrimitiveBatch();
    BeginPrimitiveBatch(1, 0, 23);
    EndPrimitiveBatch();
    EXPECT_EQ(PrimitiveBatchCount(), 1023u);
    BeginPrimitiveBatch(1, 0, 1);
    EndPrimitiveBatch();
    EXPECT_EQ(PrimitiveBatchCount(), 1u) << "reaching 1024 flushes first";
    BeginPrimitiveBatch(2, 0, 4);
    EndPrimitiveBatch();
    EXPECT_EQ(PrimitiveBatchCount(), 0u) << "strips are drawn at once";
    EXPECT_NE(BeginPrimitiveBatch(1, 1, 1024), nullptr) << "large requests go straight to the ring";
    EndPrimitiveBatch();
    EXPECT_EQ(PrimitiveBatchCount(), 0u);
}

} // namespace
