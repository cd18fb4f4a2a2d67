// Texture files and managers: records land in their textures, ids resolve through parents, and the clamp
// drops the top levels of large textures.

#include "texture_file_writer.h"

#include "../render_test_support.h"

#include "render/texture/texture_detail.h"
#include "render/texture/texture_manager.h"

namespace
{
using namespace RenderTest;
using Pigmo2::cTexture;

class TextureFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TextureFolder();
        ASSERT_TRUE(mRenderer.Up());
    }
    cRendererScope mRenderer{false};
};

std::vector<uint8_t> LevelBits(const cTexture& texture, uint32_t level)
{
    Gfx::cTexture* t = texture.DeviceTexture();
    const Gfx::sMappedLevel map = t->Lock(level);
    std::vector<uint8_t> out(map.mBits, map.mBits + size_t(map.mPitch) * t->Height(level));
    t->Unlock(level);
    return out;
}

TEST_F(TextureFiles, RecordsLandInTheirTexturesAndTheFirstOfAnIdStays)
{
    cBytes records;
    const auto big = Pattern(4 * 4 * 4, 1), mid = Pattern(2 * 2 * 4, 2), small = Pattern(4, 3);
    AppendTextureRecord(records, "road", 7, 4, 4, {big, mid, small});
    AppendTextureRecord(records, "kerb", 3, 1, 1, {Pattern(4, 9)});
    AppendTextureRecord(records, "again", 7, 1, 1, {Pattern(4, 5)});
    WriteFile("set.textures", TextureFile(records.mData, 3));

    Pigmo2::cGenericTextureManager manager("rtex|set");
    ASSERT_EQ(manager.Count(), 2u);
    cTexture* road = manager.FindById(7, false);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->Name(), "road");
    EXPECT_EQ(road->Width(), 4u);
    EXPECT_EQ(LevelBits(*road, 0), big);
    EXPECT_EQ(LevelBits(*road, 2), small);
    EXPECT_EQ(manager.FindByName("road"), road);
    EXPECT_EQ(manager.FindByName("Road"), nullptr) << "names compare exactly";
    EXPECT_EQ(manager.FindById(4, false), nullptr);
}

TEST_F(TextureFiles, LocalManagersFallBackAndFilterAgainstTheirParent)
{
    cBytes parentRecords, childRecords;
    AppendTextureRecord(parentRecords, "one", 1, 1, 1, {Pattern(4, 1)});
    AppendTextureRecord(parentRecords, "two", 2, 1, 1, {Pattern(4, 2)});
    AppendTextureRecord(childRecords, "two-local", 2, 1, 1, {Pattern(4, 3)});
    AppendTextureRecord(childRecords, "three", 3, 1, 1, {Pattern(4, 4)});
    WriteFile("parent.textures", TextureFile(parentRecords.mData, 2));
    WriteFile("child.textures", TextureFile(childRecords.mData, 2));
    WriteFile("old.textures", TextureFile(childRecords.mData, 2, 7));

    Pigmo2::cGenericTextureManager parent("rtex|parent");
    Pigmo2::cFilterLocalTextureManager filter("rtex|child", &parent);
    EXPECT_EQ(filter.Count(), 1u);
    EXPECT_EQ(filter.FindById(2, false), parent.FindById(2, false));
    EXPECT_EQ(filter.FindById(3, false)->Name(), "three");

    Pigmo2::cLocalTextureManager local("rtex|child", &parent, true);
    EXPECT_EQ(local.FindById(2, false)->Name(), "two-local");
    EXPECT_EQ(local.FindByName("one"), parent.FindById(1, false));
    EXPECT_EQ(local.FindById(99, false), Pigmo2::DefaultTexture());
    EXPECT_EQ(local.FindById(99, true), nullptr);

    Pigmo2::cLocalTextureManager old("rtex|old", &parent, true);
    EXPECT_EQ(old.Count(), 0u) << "version 7 loads nothing";
    EXPECT_EQ(old.FindById(1, false), parent.FindById(1, false));
    Pigmo2::cGenericTextureManager missing("rtex|missing");
    EXPECT_EQ(missing.Count(), 0u);
}

TEST_F(TextureFiles, SharedDefaultsAreTransparentAndOpaqueBlack)
{
    Pigmo2::cGenericTextureManager any("rtex|none");
    ASSERT_NE(Pigmo2::DefaultTexture(), nullptr);
    EXPECT_EQ(LevelBits(*Pigmo2::DefaultTexture(), 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(LevelBits(*Pigmo2::BlackTexture(), 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_TRUE(Pigmo2::DefaultCubeTexture()->IsCube());
}

TEST_F(TextureFiles, ClampDropsTopLevelsAtLowDetail)
{
    struct sCase
    {
        int mCapOffset;
        bool mCap;
        uint32_t mWidth, mHeight, mLevels;
        uint32_t mOutWidth, mOutHeight, mDropped;
    };
    // GraphicsDetail/TextureResolution defaults to 2; the offset moves the level.
    const sCase cases[] = {
        {-2, true, 512, 256, 10, 256, 128, 1},    {-2, true, 2048, 2048, 12, 256, 256, 3},
        {0, true, 4096, 4096, 13, 2048, 2048, 1}, {0, false, 300, 300, 1, 512, 512, 0},
        {-2, true, 1024, 4, 11, 1024, 4, 0},      {-2, true, 1024, 1024, 1, 1024, 1024, 0},
    };
    for (const sCase& c : cases)
    {
        SetTextureDetailCapActive(c.mCap);
        SetTextureSizeCap(c.mCapOffset);
        const sClampedSize out = ClampTextureSize(c.mWidth, c.mHeight, c.mLevels);
        EXPECT_EQ(out.mWidth, c.mOutWidth) << c.mWidth << "x" << c.mHeight;
        EXPECT_EQ(out.mHeight, c.mOutHeight) << c.mWidth << "x" << c.mHeight;
        EXPECT_EQ(out.mDropped, c.mDropped) << c.mWidth << "x" << c.mHeight;
    }
    SetTextureDetailCapActive(false);
    SetTextureSizeCap(0);
}

TEST_F(TextureFiles, OddSizesAndOversizedLevelsStayInStep)
{
    cBytes records;
    // Not a power of two: created at 512 x 512, left clear, its bytes passed over.
    AppendTextureRecord(records, "odd", 1, 300, 300, {Pattern(300 * 300 * 4, 1)});
    // A level whose byte count exceeds what the level holds: the rows are cut to the pitch.
    AppendTextureRecord(records, "wide", 2, 4, 4, {Pattern(100, 2)});
    AppendTextureRecord(records, "after", 3, 1, 1, {Pattern(4, 3)});
    WriteFile("odd.textures", TextureFile(records.mData, 3));
    Pigmo2::cGenericTextureManager manager("rtex|odd");
    ASSERT_EQ(manager.Count(), 3u);
    cTexture* odd = manager.FindById(1, false);
    EXPECT_EQ(odd->DeviceTexture()->Width(), 512u);
    EXPECT_EQ(LevelBits(*odd, 0), std::vector<uint8_t>(512 * 512 * 4, 0));
    const auto wide = LevelBits(*manager.FindById(2, false), 0);
    const auto source = Pattern(100, 2);
    for (uint32_t row = 0; row < 4; ++row)
        EXPECT_TRUE(std::equal(wide.begin() + row * 16, wide.begin() + row * 16 + 16, source.begin() + row * 25));
    EXPECT_EQ(manager.FindById(3, false)->Name(), "after");
}

TEST_F(TextureFiles, MemoryStatisticsCountEveryLevelAboveOnePixel)
{
    ResetTextureMemoryStats();
    AddTextureMemoryStats(4.0f, 4, 4); // levels 4x4 and 2x2
    EXPECT_EQ(ClampedTextureMemory(0), 0u);
    EXPECT_EQ(ClampedTextureMemory(1), 16u) << "only the 2 x 2 level fits a clamp of 2";
    EXPECT_EQ(ClampedTextureMemory(2), 80u);
    ResetTextureMemoryStats();
    EXPECT_EQ(ClampedTextureMemory(2), 0u);
}

TEST(TextureFormats, FileCodesAndNames)
{
    EXPECT_EQ(TextureFormatFromFileCode(2), Gfx::eFormat::A8R8G8B8);
    EXPECT_EQ(TextureFormatFromFileCode(33), Gfx::eFormat::DXT1);
    EXPECT_EQ(TextureFormatFromFileCode(37), Gfx::eFormat::DXT5);
    EXPECT_EQ(TextureFormatFromFileCode(51), Gfx::eFormat::Q16W16V16U16);
    EXPECT_EQ(TextureFormatFromFileCode(3), Gfx::eFormat::Unknown);
    EXPECT_STREQ(TextureFormatName(Gfx::eFormat::DXT3), "unknown");
    EXPECT_STREQ(TextureFormatName(Gfx::eFormat::A8), "FMT_A8");
    EXPECT_EQ(TextureBytesPerPixel(Gfx::eFormat::DXT1), 0.5f);
}

} // namespace
