// The imposter atlas on the OpenGL device (Mesa's software renderer): a refresh clears what it redraws and
// reduces it into the drawn mip levels through "DownSample1x1LOD"; the small levels hold each slot's blob;
// a refresh with nothing to redraw leaves the atlas as it was.

#include "../../render/render_test_support.h"
#include "../../render/shader/catalogue/catalogue_files.h"

#include "anim/crowd/character_imposter_manager.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/shader.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_set.h"
#include "render/texture/render_target.h"

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using SkinnedModel::cCharacterImposterManager;

/// One level of the atlas as ARGB words, rows from the top.
struct sLevel
{
    uint32_t mWidth = 0;
    std::vector<uint8_t> mBgra;

    uint32_t At(uint32_t x, uint32_t y) const
    {
        uint32_t argb = 0;
        std::memcpy(&argb, &mBgra[(size_t(y) * mWidth + x) * 4], 4);
        return argb;
    }
};

sLevel ReadLevel(Gfx::IDevice& gfx, Gfx::cTexture* atlas, uint32_t level)
{
    sLevel read;
    read.mWidth = 1024u >> level;
    EXPECT_TRUE(gfx.ReadPixels(atlas, {0, 0, int32_t(read.mWidth), int32_t(read.mWidth)}, read.mBgra, level))
        << "level " << level;
    return read;
}

uint32_t Argb(const std::array<float, 4>& c)
{
    const auto byte = [](float v) { return uint32_t(v * 255.0f + 0.5f); };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

TEST(ImposterAtlasPixels, ARefreshClearsAndReducesTheAtlasAndTheSmallLevelsHoldBlobs)
{
    RenderTest::cRendererScope renderer(true, 16, 16);
    RENDER_REQUIRE_GL(renderer);
    Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
    const auto files = CatalogueTest::CatalogueFiles();
    cGlobalShaderRegisters globals(files.at("default.global_regs"));
    cShaderManager shaders(false);
    ASSERT_NE(shaders.LoadShaderBytes(files.at("shaders/CustomShaders.fxc"), files.at("shaders/CustomShaders.shaders"),
                                      "custom"),
              0u);
    cShaderLibrary library;
    library.Adopt(
        std::make_unique<Pigmo2::cMaterialComboManager>("custom", files.at("custom_shaders.shaderinst"), nullptr));

    cCharacterImposterManager& imposters = cCharacterImposterManager::Get();
    SkinnedModel::sImposterSetup setup;
    setup.mTileWidth = setup.mTileHeight = 64;
    setup.mFacingAngleCount = 4;
    setup.mSlotCount = 64;
    imposters.mEnabled = true;
    ASSERT_TRUE(imposters.Init(setup));
    ASSERT_NE(imposters.Atlas(), nullptr);
    Gfx::cTexture* atlas = imposters.Atlas()->Surface();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(imposters.MipsToGenerate(), 2);

    // The first refresh clears the whole atlas and reduces it into levels 1 and 2; levels 3 on are blobs.
    imposters.SetClearColour(0.2f, 0.4f, 0.6f);
    const uint32_t clear = Argb({0.2f, 0.4f, 0.6f, 0.0f});
    imposters.RefreshAtlas();
    for (uint32_t level : {0u, 1u, 2u})
    {
        const sLevel read = ReadLevel(gfx, atlas, level);
        const uint32_t last = read.mWidth - 1;
        for (const auto& [x, y] : {std::pair{0u, 0u}, {last, 0u}, {last / 2, last / 3}, {0u, last}, {last, last}})
            EXPECT_EQ(read.At(x, y), clear) << "level " << level << " at " << x << ", " << y;
    }
    // Slot 1 at angle 2 is tile 6, at texel 384 of the top row; slot 9 at angle 0 is tile 36, in row 2.
    struct sBlob
    {
        int32_t mSlot, mTile;
    };
    // From level 7 on a tile is under a texel and neighbouring slots share one.
    for (uint32_t level : {3u, 4u, 6u})
    {
        const sLevel read = ReadLevel(gfx, atlas, level);
        const std::array<int32_t, 4> blob = imposters.BlobAt(int32_t(level));
        for (const sBlob& b : {sBlob{1, 6}, sBlob{9, 36}})
        {
            const auto tile = imposters.TileRect(b.mTile);
            const uint32_t x = uint32_t(tile.mX) >> level, y = uint32_t(tile.mY) >> level;
            const uint32_t inside = Argb(cCharacterImposterManager::BlobColour(b.mSlot));
            EXPECT_EQ(read.At(x + uint32_t(blob[0]), y + uint32_t(blob[1])), inside)
                << "level " << level << ", slot " << b.mSlot;
            EXPECT_EQ(read.At(x + uint32_t(blob[0] + blob[2] - 1), y + uint32_t(blob[1] + blob[3] - 1)), inside)
                << "level " << level << ", slot " << b.mSlot;
            if (blob[0] > 0)
            {
                EXPECT_EQ(read.At(x + uint32_t(blob[0]) - 1, y + uint32_t(blob[1])), clear) << "level " << level;
            }
        }
    }

    // Texels written into a tile after the refresh stay through a refresh that has no exemplar to redraw, and
    // go with the next whole clear.
    gfx.SetDepthTarget(nullptr);
    gfx.SetColourTargetLevel(atlas, 0);
    const Gfx::sViewport saved = gfx.Viewport();
    gfx.SetViewport({384, 0, 64, 64, 0.0f, 1.0f});
    gfx.Clear(Gfx::kClearColour, 0xFF102030, 1.0f, 0);
    gfx.SetViewport(saved);
    imposters.RefreshAtlas();
    EXPECT_EQ(ReadLevel(gfx, atlas, 0).At(400, 10), 0xFF102030u) << "an unrefreshed tile is kept";
    EXPECT_EQ(ReadLevel(gfx, atlas, 1).At(200, 5), clear) << "and its reduction is not redrawn";
    imposters.ClearAtlasNextRefresh();
    imposters.RefreshAtlas();
    EXPECT_EQ(ReadLevel(gfx, atlas, 0).At(400, 10), clear);

    imposters.Shutdown();
    imposters.mEnabled = false;
    ForgetBoundShader();
}

} // namespace
