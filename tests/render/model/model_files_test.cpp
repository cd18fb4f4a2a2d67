// Model files: a written model read back and submitted, hand-made bytes of both layouts, and damaged files
// that end in an error rather than a crash (a bounded fixed-seed run, meant for the sanitizer build).

#include "model_test_support.h"

#include "../../damaged_bytes.h"

#include "render/model/model_instance.h"

#include "storage/files/archive/ark_cache.h"
#include "storage/files/archive/ark_loader.h"
#include "storage/files/archive/ark_writer.h"

#include "platform/gfx/null/null_device.h"

#include <algorithm>
#include <bit>
#include <random>

namespace
{
using namespace ModelTest;
using RenderTest::cBytes;

class ModelFiles : public ::testing::Test
{
protected:
    cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};

    std::unique_ptr<Model::cModelFile> Read(const std::string& name)
    {
        return std::make_unique<Model::cModelFile>("rmodel|" + name, nullptr, mWorld.mMaterials.get(), false, false);
    }
    void ClearBuckets() { mWorld.mSetup->Manager().ClearAll(); }
};

/// Appends a string as the files store it: length with terminator, text, terminator, (length AND 3) pad.
void AppendString(cBytes& out, const std::string& text)
{
    const uint32_t length = uint32_t(text.size()) + 1;
    out.U32(length).Text(text).U8(0);
    for (uint32_t i = 0; i < (length & 3); ++i)
        out.U8(0xCC);
}

void AppendBounds(cBytes& out, const float (&values)[10])
{
    out.U32(0);
    for (float v : values)
        out.U32(std::bit_cast<uint32_t>(v));
    out.U32(0);
}

void AppendHeader(cBytes& out, uint32_t layout)
{
    out.U32(Model::kModelFileTag).U32(Model::kModelFileVersion).U32(7);
    for (float p : {1.0f, 2.0f, 3.0f})
        out.U32(std::bit_cast<uint32_t>(p));
    out.U32(layout);
}

TEST_F(ModelFiles, WrittenModelReadsBackAndSubmitsByLevelAndMask)
{
    WriteModel("small", Model::WriteModelFile(SmallModel()));
    auto model = Read("small");
    ASSERT_EQ(model->RenderableCount(), 2u);
    EXPECT_EQ(model->VertexDataCount(), 1u);
    EXPECT_EQ(model->Flags(), 0x1234u);
    EXPECT_EQ(model->Parameters()[2], 3.5f);
    EXPECT_FALSE(model->PackedCount());
    EXPECT_TRUE(model->CastsShadows());
    EXPECT_TRUE(model->IsReflectedInTrack());
    EXPECT_FALSE(model->IsReflectedOther());
    const Box3 box = model->GetBoundingBox();
    EXPECT_EQ(box.mMin.y, -2.0f);
    EXPECT_EQ(box.mMax.z, 3.0f);
    EXPECT_EQ(model->GetBoundingSphere().mRadius, 4.0f);
    EXPECT_EQ(model->GetBoundingSphere().mCentre.z, 0.75f);

    // Entries by level: -1 first, then 0, then 2.
    ASSERT_EQ(model->EntryCount(), 3u);
    EXPECT_EQ(model->Entry(0).mLevel, -1);
    EXPECT_EQ(model->Entry(1).mLevel, 0);
    EXPECT_EQ(model->Entry(2).mLevel, 2);
    const cRenderItem& item = *model->Entry(0).mItems[0];
    EXPECT_EQ(item.mInstance, mWorld.Material(1));
    ASSERT_NE(item.mDeclaration, nullptr);
    EXPECT_EQ(item.mDeclaration->Stride(0), 16u);

    Pigmo2::cRenderableBucket* opaque = mWorld.Bucket("opaque");
    Pigmo2::cRenderableBucket* alpha = mWorld.Bucket("alpha");
    Pigmo2::cLocalRenderEnv env;
    struct sCase
    {
        int32_t mLevel;
        uint32_t mMask;
        size_t mOpaque, mAlpha;
    };
    for (const sCase& c : {sCase{0, 0, 2, 0}, sCase{2, 0, 1, 1}, sCase{1, 0, 1, 0},
                           sCase{0, Model::kCastsShadows, 1, 0}, sCase{2, Model::kCastsShadows, 0, 0}})
    {
        env.mLevelOfDetail = c.mLevel;
        model->Submit(&env, c.mMask);
        EXPECT_EQ(BucketCount(opaque), c.mOpaque) << "level " << c.mLevel << " mask " << c.mMask;
        EXPECT_EQ(BucketCount(alpha), c.mAlpha) << "level " << c.mLevel << " mask " << c.mMask;
        ClearBuckets();
    }
    // An inactive bucket takes nothing.
    opaque->mActive = 0;
    env.mLevelOfDetail = 0;
    model->Submit(&env, 0);
    EXPECT_EQ(BucketCount(opaque), 0u);
    opaque->mActive = 1;
}

TEST_F(ModelFiles, HandMadeGeometryLayoutCountsExtraRecordsAndPadsStrings)
{
    cBytes bytes;
    AppendHeader(bytes, Model::kGeometryLayout);
    bytes.U32(0); // no geometries
    bytes.U32(3); // three records
    // "cPiece" is 7 bytes with its terminator (3 pad bytes); "cPiece7" is 8 (none). The first stands for two
    // records, so the file holds two renderables.
    AppendString(bytes, "cPiece");
    bytes.U32(1).U32(Model::kItemStartMarker);
    AppendString(bytes, "opaque");
    AppendString(bytes, "unused");
    bytes.U32(uint32_t(-1)).U32(1).U32(0).U32(0).U32(3).U32(0).U32(0);
    for (int i = 0; i < 16; ++i)
        bytes.U32(i == 0 ? 16 : 0);
    AppendString(bytes, "shader name");
    bytes.U32(2).U32(Model::kItemEndMarker);
    bytes.U32(1); // body: one extra record
    AppendString(bytes, "cPiece7");
    bytes.U32(0).U32(0);
    AppendBounds(bytes, {-1, 1, -2, 2, -3, 3, 0, 0, 0, 5});
    WriteModel("geometry", bytes.mData);

    auto model = Read("geometry");
    ASSERT_EQ(model->RenderableCount(), 2u);
    EXPECT_EQ(model->GeometryCount(), 0u);
    EXPECT_EQ(model->Renderable(0).GetExtraRecordCount(), 1u);
    ASSERT_EQ(model->EntryCount(), 1u);
    EXPECT_EQ(model->Entry(0).mBucket, mWorld.Bucket("opaque"));
    EXPECT_EQ(model->Entry(0).mItems[0]->mInstance, mWorld.Material(2));
    EXPECT_EQ(model->GetBoundingSphere().mRadius, 5.0f);
    EXPECT_EQ(model->GetBoundingBox().mMin.z, -3.0f);
}

TEST_F(ModelFiles, PackedOldLayoutCountAndUnknownClassStopsReading)
{
    Model::sModelFileRecord record = SmallModel();
    std::vector<uint8_t> bytes = Model::WriteModelFile(record);
    // The renderable word follows tag, version, flags, three parameters and the layout word.
    bytes[7 * 4 + 3] = 0xFF;
    WriteModel("packed", bytes);
    auto packed = Read("packed");
    EXPECT_TRUE(packed->PackedCount());
    EXPECT_EQ(packed->RenderableCount(), 2u);

    // Rename the second renderable's class: the first stays, and the bounds stay at zero.
    const std::string known = "cRenderableGeom";
    auto second = std::search(bytes.begin() + 40 + 1, bytes.end(), known.begin(), known.end());
    second = std::search(second + 1, bytes.end(), known.begin(), known.end());
    ASSERT_NE(second, bytes.end());
    (*second) = 'X';
    WriteModel("unknown", bytes);
    auto unknown = Read("unknown");
    EXPECT_EQ(unknown->RenderableCount(), 1u);
    EXPECT_EQ(unknown->GetBoundingSphere().mRadius, 0.0f);
    EXPECT_EQ(unknown->GetBoundingBox().mMax.x, 0.0f);
    EXPECT_FALSE(unknown->Load("rmodel|unknown"));
}

TEST_F(ModelFiles, MissingOrForeignFilesGiveAnEmptyModelWithZeroBounds)
{
    std::vector<uint8_t> wrongVersion = Model::WriteModelFile(SmallModel());
    wrongVersion[4] = 30;
    WriteModel("version30", wrongVersion);
    for (const char* name : {"no_such_model", "version30"})
    {
        auto model = Read(name);
        EXPECT_EQ(model->RenderableCount(), 0u) << name;
        EXPECT_EQ(model->EntryCount(), 0u) << name;
        EXPECT_EQ(model->GetBoundingSphere().mRadius, 0.0f) << name;
        EXPECT_EQ(model->GetBoundingBox().mMin.x, 0.0f) << name;
        EXPECT_FALSE(model->CastsShadows());
    }
}

TEST_F(ModelFiles, EntryTableRefusesPairsBeyondItsCapacity)
{
    Model::cModelBase model("particles");
    BucketTest::cCountingRenderable renderable(0);
    EXPECT_FALSE(model.AddRenderItem(mWorld.Bucket("opaque"), std::make_unique<cRenderItem>(&renderable), 0))
        << "no table reserved yet";
    model.ReserveRenderItems(Model::cModelFile::kEntryCapacity);
    for (int32_t level = 0; level < 80; ++level)
        model.AddRenderItem(mWorld.Bucket("opaque"), std::make_unique<cRenderItem>(&renderable), level);
    EXPECT_EQ(model.EntryCount(), Model::cModelFile::kEntryCapacity);
    // An existing pair still takes items.
    EXPECT_TRUE(model.AddRenderItem(mWorld.Bucket("opaque"), std::make_unique<cRenderItem>(&renderable), 3));
    EXPECT_EQ(model.Entry(3).mItems.size(), 2u);
    model.ReserveRenderItems(0);
    EXPECT_EQ(model.EntryCount(), 0u);
}

TEST_F(ModelFiles, TruncatedFilesFailAndKeepOnlyWholeParts)
{
    const std::vector<uint8_t> whole = Model::WriteModelFile(SmallModel());
    // The closing word of the bounds is read and ignored: only it may go missing without an error.
    for (size_t cut = 0; cut + 4 < whole.size(); cut += 3)
    {
        WriteModel("cut", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        auto model = Read("cut");
        EXPECT_FALSE(model->Load("rmodel|cut")) << "cut at " << cut;
        EXPECT_LE(model->RenderableCount(), 2u) << "a second read starts afresh";
        // Items of a renderable whose record was cut are dropped with it.
        for (size_t e = 0; e < model->EntryCount(); ++e)
            for (const auto& item : model->Entry(e).mItems)
            {
                bool kept = false;
                for (size_t r = 0; r < model->RenderableCount(); ++r)
                    kept = kept || item->mRenderable == &model->Renderable(r);
                EXPECT_TRUE(kept) << "cut at " << cut;
            }
    }
}

TEST_F(ModelFiles, MutatedFilesNeverCrash)
{
    const std::vector<uint8_t> whole = Model::WriteModelFile(SmallModel());
    std::mt19937 random(20261228);
    for (int round = 0; round < 400; ++round)
    {
        WriteModel("mutated", DamagedCopy(whole, random));
        auto model = Read("mutated");
        EXPECT_LE(model->RenderableCount(), 2u);
        Pigmo2::cLocalRenderEnv env;
        model->Submit(&env, 0);
        ClearBuckets();
    }
}

} // namespace

// A model packed into an archive is read through a decoder that only moves forward. Shifting the records a
// byte at a time over the length of one item puts a declaration record across each of the decoder's buffer
// edges at every place, so none may be read by seeking back.
TEST_F(ModelFiles, PackedArchiveEntryReadsFrontToBack)
{
    static ArkFactory archives("rmodel_archive", "rmodel|");
    VesRegisterFactory(&archives);
    Model::sModelFileRecord record = SmallModel();
    for (Model::sModelRenderableRecord& renderable : record.mRenderables)
        for (Model::sModelItemRecord& item : renderable.mItems)
            item.mElements.assign(7, {0, 0, 3, 0, 0});
    for (int i = 0; i < 6; ++i)
        record.mRenderables.push_back(record.mRenderables[size_t(i % 2)]);
    for (const eVesCompression packing : {eVesCompression::Lzss, eVesCompression::Lzah})
        for (uint32_t shift = 0; shift < 256; ++shift)
        {
            Model::sModelFileRecord shifted = record;
            shifted.mVertexData[0].mVertices.resize(64 + shift, 0);
            cArkWriter writer;
            writer.Add("big.caff", Model::WriteModelFile(shifted), packing);
            const std::vector<uint8_t> archive = writer.Build(eVesCompression::Stored);
            std::ofstream(ModelFolder() / "big.ark", std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
            ArkCloseArchive();
            auto model = std::make_unique<Model::cModelFile>("rmodel_archive|big/big", nullptr, mWorld.mMaterials.get(),
                                                             false, false);
            ASSERT_EQ(model->RenderableCount(), 8u) << "packing " << int(packing) << " shift " << shift;
            ASSERT_EQ(model->EntryCount(), 3u);
            ASSERT_EQ(model->Entry(0).mItems.size(), 4u);
            ASSERT_NE(model->Entry(0).mItems[3]->mDeclaration, nullptr);
            EXPECT_EQ(model->Entry(0).mItems[3]->mDeclaration->Stride(0), 16u);
        }
    ArkCloseArchive();
}
