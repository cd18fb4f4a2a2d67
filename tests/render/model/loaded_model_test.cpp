// Prepared models read from hand-made bytes: buffers filled from the data block, renderables and their items
// in the named buckets, and damaged files that load nothing rather than crash.

#include "model_test_support.h"

#include "../../damaged_bytes.h"

#include "render/geometry/draw_primitive.h"
#include "render/model/loaded_model.h"
#include "render/model/loaded_model_format.h"

#include "platform/gfx/null/null_device.h"

#include <fstream>
#include <random>

namespace
{
using namespace ModelTest;
using RenderTest::cBytes;

void WritePrepared(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(ModelFolder() / (name + ".model"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// Two triangles of four vertices (16 bytes each) and six indices; one renderable drawn in "opaque" at
/// every level and in "alpha" at level 1.
std::vector<uint8_t> Quad(uint32_t primitive = 4, uint32_t indexCount = 6, uint32_t groupBucket = 1)
{
    cBytes b;
    const uint32_t vertexBytes = 4 * 16, indexBytes = 6 * 2;
    b.U32(vertexBytes + indexBytes);
    for (uint32_t i = 0; i < 16; ++i)
        b.U32(0x3F800000u); // 1.0f
    for (uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u})
        b.U8(uint8_t(i)).U8(0);
    b.U32(0);
    // Buckets: "alpha", "opaque".
    b.U32(2).U8(5).Text("alpha").U8(6).Text("opaque");
    // One declaration: a float4 position.
    b.U32(1).U32(16).U32(1).U32(0).U32(0).U32(3).U32(0).U32(0);
    while (b.mData.size() % 8)
        b.U8(0);
    // The image: header, one renderable, one vertex buffer, one index buffer, two groups.
    const uint32_t header = 32, renderables = header, vertices = renderables + 32, indices = vertices + 16,
                   groups = indices + 8;
    b.U32(1).U32(renderables).U32(1).U32(vertices).U32(1).U32(indices).U32(2).U32(groups);
    b.U32(primitive).U32(0).U32(4).U32(16).U32(0).U32(indexCount).U32(1).U32(0);
    b.U32(0).U32(vertexBytes).U32(0).U32(0);
    b.U32(vertexBytes).U32(indexBytes);
    for (const auto& [bucket, level] : {std::pair{groupBucket, -1}, std::pair{0u, 1}})
    {
        b.U32(0).U32(bucket).U32(0).U32(1).U32(uint32_t(level));
        for (int i = 0; i < 9; ++i)
            b.U32(0);
    }
    return b.mData;
}

class LoadedModels : public ::testing::Test
{
protected:
    cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};

    std::unique_ptr<Model::cLoadedModel> Read(const std::string& name)
    {
        return std::make_unique<Model::cLoadedModel>("rmodel|" + name, nullptr, mWorld.mMaterials.get());
    }
};

TEST_F(LoadedModels, BuffersRenderablesAndItemsComeFromTheImage)
{
    WritePrepared("quad", Quad());
    auto model = Read("quad");
    ASSERT_TRUE(model->Loaded());
    ASSERT_EQ(model->PreparedRenderableCount(), 1u);
    Model::cModelRenderable& quad = model->PreparedRenderable(0);
    EXPECT_EQ(quad.Primitive(), ePrimitiveType::TriangleList);
    EXPECT_EQ(quad.IndexCount(), 6u);
    EXPECT_EQ(quad.GetStride(), 16u);
    EXPECT_EQ(quad.mFlags & Pigmo2::kRenderableDoubleSided, Pigmo2::kRenderableDoubleSided);
    EXPECT_EQ(model->VertexBufferCount(), 1u);
    EXPECT_EQ(model->IndexBufferCount(), 1u);
    EXPECT_EQ(model->GetBoundingSphere().mRadius, Model::kUnbounded) << "the form stores no bounds";

    cRenderableBucketManager& buckets = mWorld.mSetup->Manager();
    Pigmo2::cRenderableBucket* opaque = buckets.FindBucket("opaque");
    Pigmo2::cRenderableBucket* alpha = buckets.FindBucket("alpha");
    Pigmo2::cLocalRenderEnv env;
    model->Submit(&env, 0);
    EXPECT_EQ(BucketCount(opaque), 1u);
    EXPECT_EQ(BucketCount(alpha), 0u) << "level 1 only";
    buckets.ClearAll();
    // Drawing goes through the static path; on the null device it only has to stay inside the buffers.
    Pigmo2::cDrawPrimitive draw;
    model->PreparedRenderable(0).Draw();
}

// "lod/override" reaches the models: a forced level beyond the model's coarsest draws its coarsest, and a
// level that picks what the model shows (a readout's digit) is left alone.
TEST_F(LoadedModels, TheForcedLevelOfDetailDrawsEachModelAtItsNearestLevel)
{
    WritePrepared("quad", Quad());
    auto model = Read("quad");
    ASSERT_TRUE(model->Loaded());
    cRenderableBucketManager& buckets = mWorld.mSetup->Manager();
    Pigmo2::cRenderableBucket* opaque = buckets.FindBucket("opaque");
    Pigmo2::cRenderableBucket* alpha = buckets.FindBucket("alpha");
    struct sCase
    {
        int mOverride;
        bool mPicksShape;
        size_t mAlpha; ///< The level 1 item
    };
    for (const sCase& c :
         {sCase{-1, false, 0}, sCase{1, false, 1}, sCase{2, false, 1}, sCase{0, false, 0}, sCase{2, true, 0}})
    {
        *Pigmo2::LevelOfDetailOverride().ValuePtr() = c.mOverride;
        Pigmo2::cLocalRenderEnv env;
        env.mLevelPicksShape = c.mPicksShape;
        model->Submit(&env, 0);
        EXPECT_EQ(BucketCount(opaque), 1u) << c.mOverride;
        EXPECT_EQ(BucketCount(alpha), c.mAlpha) << c.mOverride << (c.mPicksShape ? " picking the shape" : "");
        buckets.ClearAll();
    }
    *Pigmo2::LevelOfDetailOverride().ValuePtr() = -1;
}

TEST_F(LoadedModels, RecordsThatReachOutsideTheFileLoadNothing)
{
    struct sCase
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
    };
    const sCase cases[] = {
        {"an unknown primitive", Quad(9)},
        {"more indices than the buffer", Quad(4, 7)},
        {"a bucket beyond the table", Quad(4, 6, 2)},
        {"an empty file", {}},
    };
    for (const sCase& c : cases)
    {
        WritePrepared("bad", c.mBytes);
        auto model = Read("bad");
        EXPECT_FALSE(model->Loaded()) << c.mWhat;
        EXPECT_EQ(model->PreparedRenderableCount(), 0u) << c.mWhat;
        EXPECT_EQ(model->EntryCount(), 0u) << c.mWhat;
    }
    EXPECT_FALSE(Read("missing")->Loaded());
}

TEST_F(LoadedModels, TruncatedAndMutatedFilesNeverCrash)
{
    const std::vector<uint8_t> whole = Quad();
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        WritePrepared("cut", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_FALSE(Read("cut")->Loaded()) << "cut at " << cut;
    }
    std::mt19937 random(20261229);
    for (int round = 0; round < 300; ++round)
    {
        WritePrepared("mutated", DamagedCopy(whole, random));
        auto model = Read("mutated");
        Pigmo2::cLocalRenderEnv env;
        model->Submit(&env, 0);
        mWorld.mSetup->Manager().ClearAll();
    }
}

} // namespace
