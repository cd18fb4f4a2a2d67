// A textured model drawn through the catalogue's "lit_object" material on the OpenGL device (Mesa's software
// renderer): each texel comes out as texture x (sky ambient + sun), with the light colours taken from the
// first material that names them, and the sky ambient alone once the sun is behind the surface.

#include "../model/gl_model_world.h"
#include "../render_test_support.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../texture/texture_file_writer.h"
#include "../video_environment.h"
#include "lit_quad_fixture.h"
#include "lit_quad_scene.h"
#include "lit_quad_world.h"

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
uint32_t Expected(const uint8_t texel[3], const Vector4& light)
{
    uint32_t out = 0xFF000000u;
    const float channels[3] = {light.x, light.y, light.z};
    for (int c = 0; c < 3; ++c)
    {
        const float v = std::min(255.0f, std::round(float(texel[c]) * channels[c]));
        out |= uint32_t(v) << (16 - 8 * c);
    }
    return out;
}

TEST(LitMaterialPixels, TexelsAreLitBySunAndSkyFromTheFirstMaterialThatNamesThem)
{
    auto lit = cLitWorld::Make(kSize, {"Models"});
    if (!lit)
        return;
    cModelWorld& world = lit->World();
    cEnvironmentLighting& lighting = lit->Lighting();
    ASSERT_EQ(lit->Textures().Count(), 1u);
    Pigmo2::cMaterialComboManager materials("lit", Materials(), &lit->Textures());
    lit->EndLoad();
    EXPECT_FLOAT_EQ(lighting.Cached(cEnvironmentLighting::kDiffuse).x, 0.6f) << "the first material's light";
    EXPECT_FLOAT_EQ(lighting.Cached(cEnvironmentLighting::kAmbient).x, lighting.Daylight().mAmbient.x)
        << "a light no material names keeps the built-in daylight";
    WriteModel("lit_textured_quad", Model::WriteModelFile(TexturedQuad()));

    cQuadScene scene("rmodel|lit_textured_quad", materials);
    const auto drawPicture = [&](const char* name) { return scene.Draw(world, name); };
    const Vector4 ambient = lighting.Daylight().mAmbient;
    // The quad spans pixels 19.2 to 44.8; pixels 25 and 38 lie in the middle of its halves. The normal is
    // level, so the sky gives 0.7 of the ambient colour.
    const uint32_t left = 25, right = 38, y = kSize / 2;
    const Vector4 sunlit(ambient.x * 0.7f + 0.6f, ambient.y * 0.7f + 0.6f, ambient.z * 0.7f + 0.6f, 1);
    RenderTest::sPixels pixels = drawPicture("lit_material_sun.png");
    EXPECT_LE(RenderTest::ChannelDistance(pixels.At(left, y), Expected(kTexels[0], sunlit)), 3);
    EXPECT_LE(RenderTest::ChannelDistance(pixels.At(right, y), Expected(kTexels[1], sunlit)), 3);
    EXPECT_EQ(pixels.At(kSize / 2, 2) & 0xFFFFFF, 0x0000FFu) << "the clear colour above the quad";

    // The sun behind the quad: the sky ambient alone.
    GlobalShaderRegisters()->FindConstant("light_sun_direction")->SetVector4({0, 0, 1, 0});
    const Vector4 shaded(ambient.x * 0.7f, ambient.y * 0.7f, ambient.z * 0.7f, 1);
    pixels = drawPicture("lit_material_shade.png");
    EXPECT_LE(RenderTest::ChannelDistance(pixels.At(left, y), Expected(kTexels[0], shaded)), 3);
    EXPECT_LE(RenderTest::ChannelDistance(pixels.At(right, y), Expected(kTexels[1], shaded)), 3);
}

} // namespace
