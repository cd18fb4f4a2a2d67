// The bike lighting modes drawn through the catalogue's "bike_paint" material on the OpenGL device (Mesa's
// software renderer): the plain mode leaves the lit paint exactly as an object that never set them, the
// coloured mode scales it and the glow adds to it; the weather's shine scales its highlight.

#include "../model/gl_model_world.h"
#include "../render_test_support.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../texture/texture_file_writer.h"
#include "lit_quad_fixture.h"
#include "lit_quad_scene.h"
#include "lit_quad_world.h"

#include "race/bike_draw/drawn_bike.h"
#include "render/bucket/render_env.h"
#include "render/bucket/view.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/texture/texture_manager.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace ModelTest;
using namespace LitQuadTest;

constexpr uint32_t kSize = 64;

/// The quad's paint without the clear coat's reflection, lit as the lit objects are.
std::vector<uint8_t> PaintMaterials()
{
    return BikePaintMaterials(Colour("bike_paint_params", 0, 1, 0, 0), {Colour("light_diffuse", 0.6f, 0.6f, 0.6f, 1),
                                                                        Colour("light_sun_direction", 0, 0, -1, 0)});
}

int Channel(uint32_t pixel, int c)
{
    return int((pixel >> (16 - 8 * c)) & 0xFF);
}

TEST(BikeLightingPixels, PlainDrawsThePaintUnchangedColouredScalesItAndGlowAddsToIt)
{
    auto lit = cLitWorld::Make(kSize, {"Models", "Bikes"});
    if (!lit)
        return;
    cModelWorld& world = lit->World();
    cEnvironmentLighting& lighting = lit->Lighting();
    Pigmo2::cMaterialComboManager materials("paint", PaintMaterials(), &lit->Textures());
    lit->EndLoad();
    WriteModel("bike_lit_quad", Model::WriteModelFile(TexturedQuad()));

    cQuadScene scene("rmodel|bike_lit_quad", materials);
    const auto draw = [&](const char* name, const sBikeLighting* asked) {
        if (asked)
        {
            const sBikeLightingValues values = BikeLightingValues(*asked, true, false);
            Pigmo2::cLocalRenderEnv& env = *scene.Instance().Env();
            using Slot = Pigmo2::cLocalRenderEnv::eSlot;
            for (uint32_t b = 0; b < 2; ++b)
            {
                env.Value(Slot::kBikeColourScale, b).SetVector4(values.mColourScale);
                env.Value(Slot::kBikeGlow, b).SetVector4(values.mGlow);
            }
        }
        return scene.Draw(world, name);
    };
    // Pixels 25 and 38 lie in the middle of the quad's two halves.
    const uint32_t left = 25, right = 38, y = kSize / 2;
    const RenderTest::sPixels untouched = draw("bike_lighting_untouched.png", nullptr);
    const Vector4 ambient = lighting.Daylight().mAmbient;
    const float sunlit[3] = {ambient.x * 0.7f + 0.6f, ambient.y * 0.7f + 0.6f, ambient.z * 0.7f + 0.6f};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Channel(untouched.At(left, y), c), std::min(255.0f, kTexels[0][c] * sunlit[c]), 3)
            << "the paint lit as before, channel " << c;

    const sBikeLighting plain;
    const RenderTest::sPixels same = draw("bike_lighting_plain.png", &plain);
    ASSERT_EQ(same.mBgra.size(), untouched.mBgra.size());
    EXPECT_TRUE(same.mBgra == untouched.mBgra) << "the plain mode draws the same bytes";

    sBikeLighting coloured;
    coloured.mColour = 0.5f;
    const RenderTest::sPixels darker = draw("bike_lighting_coloured.png", &coloured);
    sBikeLighting glowing;
    glowing.mColour = 1.0f;
    glowing.mGlowStrength = 1.0f;
    glowing.mGlowFactor = 1.0f;
    const RenderTest::sPixels brighter = draw("bike_lighting_glow.png", &glowing);
    for (const uint32_t x : {left, right})
        for (int c = 0; c < 3; ++c)
        {
            const int base = Channel(untouched.At(x, y), c);
            EXPECT_NEAR(Channel(darker.At(x, y), c), base * 0.5f, 2) << "coloured at 0.5, channel " << c;
            // Glow (0.5, 0.5, 0.5) at strength 0.5 adds a quarter of white.
            EXPECT_NEAR(Channel(brighter.At(x, y), c), std::min(255.0f, base + 63.75f), 2) << "glowing, channel " << c;
        }
    EXPECT_EQ(brighter.At(kSize / 2, 2) & 0xFFFFFF, 0x0000FFu) << "the clear colour around the quad";
}

TEST(BikeLightingPixels, TheWeathersShineScalesThePaintsHighlight)
{
    auto lit = cLitWorld::Make(kSize, {"Models", "Bikes"});
    if (!lit)
        return;
    cModelWorld& world = lit->World();
    cEnvironmentLighting& lighting = lit->Lighting();
    // No clear coat, a highlight of 0.3: with the sun behind the camera it peaks in the middle of the quad.
    Pigmo2::cMaterialComboManager materials(
        "paint",
        BikePaintMaterials(Colour("bike_paint_params", 0, 1, 0.3f, 1),
                           {Colour("light_diffuse", 0.6f, 0.6f, 0.6f, 1), Colour("light_sun_direction", 0, 0, -1, 0)}),
        &lit->Textures());
    lit->EndLoad();
    WriteModel("bike_shine_quad", Model::WriteModelFile(TexturedQuad()));
    cQuadScene scene("rmodel|bike_shine_quad", materials);
    const auto draw = [&](const char* name, float shine) {
        Pigmo2::cLocalRenderEnv& env = *scene.Instance().Env();
        for (uint32_t b = 0; b < 2; ++b)
            env.Value(Pigmo2::cLocalRenderEnv::kBikeShine, b).SetVector4(Vector4(shine, shine, shine, 1.0f));
        return scene.Draw(world, name);
    };
    const uint32_t left = 25, y = kSize / 2;
    const RenderTest::sPixels sunny = draw("bike_shine_sunny.png", 1.0f);
    const RenderTest::sPixels none = draw("bike_shine_none.png", 0.0f);
    const RenderTest::sPixels doubled = draw("bike_shine_doubled.png", 2.0f);
    const Vector4 ambient = lighting.Daylight().mAmbient;
    const Vector4 specular = lighting.Daylight().mSpecular;
    // Blue, which the left half's texel has least of: lit, then the highlight's share on top.
    const float lighted = kTexels[0][2] * (ambient.z * 0.7f + 0.6f);
    EXPECT_NEAR(Channel(none.At(left, y), 2), lighted, 3) << "no shine: no highlight";
    EXPECT_NEAR(Channel(sunny.At(left, y), 2), lighted + specular.z * 0.3f * 255.0f, 3) << "the material's own";
    EXPECT_NEAR(Channel(doubled.At(left, y), 2), lighted + specular.z * 0.6f * 255.0f, 3) << "twice the material's";
}

} // namespace
