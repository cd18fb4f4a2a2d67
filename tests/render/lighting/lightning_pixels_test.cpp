// A lightning flash drawn through the catalogue's materials on the OpenGL device (Mesa's software renderer):
// the race's flash adds its cold white to the sky and moves the scene's ambient light towards it, and
// both are as the track has them once the flash is gone.

#include "../render_test_support.h"
#include "lit_quad_fixture.h"
#include "lit_quad_scene.h"
#include "lit_quad_world.h"

#include "fx/rain/lightning.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using namespace ModelTest;
using namespace LitQuadTest;

constexpr uint32_t kSize = 64;

int Channel(uint32_t pixel, int c)
{
    return int((pixel >> (16 - 8 * c)) & 0xFF);
}

/// The quad as the sky: its texture shown as it is.
std::vector<uint8_t> SkyMaterials()
{
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    sMaterialRecord sky{1, "sky", ShaderKey("sky"), {}, {}};
    sky.mPixelValues = {{"sky_texture", 3, {}, kTextureId, clamp}};
    return WriteShaderInstanceFile({sky});
}

TEST(LightningPixels, AFlashWhitensTheSkyAndBrightensTheSceneUntilItIsGone)
{
    auto lit = cLitWorld::Make(kSize, {"Models"});
    if (!lit)
        return;
    cModelWorld& world = lit->World();
    Pigmo2::cMaterialComboManager skyMaterials("sky", SkyMaterials(), &lit->Textures());
    Pigmo2::cMaterialComboManager litMaterials("lit", Materials(), &lit->Textures());
    lit->EndLoad();
    // A model file each: a model keeps the materials it was first loaded with.
    WriteModel("flash_sky_quad", Model::WriteModelFile(TexturedQuad()));
    WriteModel("flash_lit_quad", Model::WriteModelFile(TexturedQuad()));
    cQuadScene sky("rmodel|flash_sky_quad", skyMaterials);
    cQuadScene scene("rmodel|flash_lit_quad", litMaterials);
    // The sun behind the quad: it is lit by the ambient light alone, 0.7 of it for a level normal.
    GlobalShaderRegisters()->FindConstant("light_sun_direction")->SetVector4({0, 0, 1, 0});

    const uint32_t x = 25, y = kSize / 2;
    const RenderTest::sPixels skyBefore = sky.Draw(world, "lightning_sky_before.png");
    const RenderTest::sPixels litBefore = scene.Draw(world, "lightning_scene_before.png");
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Channel(skyBefore.At(x, y), c), kTexels[0][c], 2) << "the sky's own colour, channel " << c;

    sLightningTweaks& tweaks = LightningTweaks();
    tweaks.mForce.SetClamped(255);
    tweaks.mFlashFreq.SetClamped(1); // a group every step: the first frame flashes at full strength
    {
        cRaceLightning lightning(1, false, false);
        EXPECT_FLOAT_EQ(lightning.Show(0), 1.0f);
        const RenderTest::sPixels skyFlash = sky.Draw(world, "lightning_sky_flash.png");
        const RenderTest::sPixels litFlash = scene.Draw(world, "lightning_scene_flash.png");
        // The ambient light is 1.6 times the flash's colour: the quad shows its texel times 0.7 of that.
        const float white[3] = {0.80f, 0.86f, 1.0f};
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(Channel(skyFlash.At(x, y), c), std::min(255.0f, kTexels[0][c] + white[c] * 255.0f), 2)
                << "the flash adds to the sky, channel " << c;
            EXPECT_NEAR(Channel(litFlash.At(x, y), c), std::min(255.0f, kTexels[0][c] * white[c] * 1.6f * 0.7f), 3)
                << "the scene at the flash, channel " << c;
            EXPECT_GT(Channel(litFlash.At(x, y), c), Channel(litBefore.At(x, y), c) + 10) << "channel " << c;
        }
    }
    tweaks.mForce.SetClamped(0);
    tweaks.mFlashFreq.SetClamped(10000);
    const RenderTest::sPixels skyAfter = sky.Draw(world, "lightning_sky_after.png");
    const RenderTest::sPixels litAfter = scene.Draw(world, "lightning_scene_after.png");
    EXPECT_TRUE(skyAfter.mBgra == skyBefore.mBgra) << "the sky as it was";
    EXPECT_TRUE(litAfter.mBgra == litBefore.mBgra) << "the scene as it was";
}

} // namespace
