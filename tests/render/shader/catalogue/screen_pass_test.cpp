// A full-screen pass through the renderer's start-up, the catalogue's sprite shader and a source texture.

#include "../../render_test_support.h"
#include "catalogue_files.h"

#include "render/renderer/renderer.h"
#include "render/shader/catalogue/shader_catalogue.h"
#include "render/shader/debug_texture_list.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/screen_pass.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_set.h"
#include "render/texture/texture.h"

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

TEST(ScreenPass, CopiesItsSourceOverTheWholeTarget)
{
    RenderTest::cRendererScope renderer(true, 16, 16);
    RENDER_REQUIRE_GL(renderer);
    Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
    {
        auto byPath = CatalogueTest::CatalogueFiles();
        cGlobalShaderRegisters globals(byPath["default.global_regs"]);
        cShaderManager manager(false);
        manager.LoadShaderBytes(byPath["shaders/CustomShaders.fxc"], byPath["shaders/CustomShaders.shaders"], "custom");
        cShader* sprite = manager.FindShader(ShaderKey("SpriteShader"));
        ASSERT_NE(sprite, nullptr);

        Pigmo2::CreateDefaultTextures();
        Pigmo2::cTexture source;
        ASSERT_TRUE(source.CreateSolid(0xFF3366CC));
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);
        // Passes draw under their own states; here only the culling is in the way.
        gfx.SetRenderState(Gfx::eRenderState::Cull, uint32_t(Gfx::eCull::None));
        cScreenPass pass;
        const sSamplerPair point[] = {{Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Point)}};
        pass.RenderPass(nullptr, &source, point, *sprite);
        std::vector<uint8_t> bgra;
        ASSERT_TRUE(gfx.ReadPixels(nullptr, {0, 0, 16, 16}, bgra));
        uint32_t corner, centre;
        std::memcpy(&corner, &bgra[0], 4);
        std::memcpy(&centre, &bgra[(8 * 16 + 8) * 4], 4);
        EXPECT_EQ(corner & 0xFFFFFF, 0x3366CCu);
        EXPECT_EQ(centre & 0xFFFFFF, 0x3366CCu);

        // The debug list shows its first texture in the first slot of the row, then empties itself.
        gfx.Clear(Gfx::kClearColour, 0xFF000000, 1.0f, 0);
        Pigmo2::cTexture shown;
        ASSERT_TRUE(shown.CreateSolid(0xFF20C040));
        cDebugTextureList list;
        list.Init();
        EXPECT_TRUE(list.Add(&shown));
        list.Draw();
        EXPECT_EQ(list.Count(), 0u);
        ASSERT_TRUE(gfx.ReadPixels(nullptr, {0, 0, 16, 16}, bgra));
        uint32_t inSlot, outside;
        std::memcpy(&inSlot, &bgra[(4 * 16 + 1) * 4], 4); // clip (-0.8, 0.45)
        std::memcpy(&outside, &bgra[(12 * 16 + 8) * 4], 4);
        EXPECT_EQ(inSlot & 0xFFFFFF, 0x20C040u);
        EXPECT_EQ(outside & 0xFFFFFF, 0u);
        ForgetBoundShader();
    }
}
