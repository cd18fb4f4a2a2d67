// The bike paint's reflection on the OpenGL device (Mesa's software renderer): the environment's cube map
// replaces the sky in it, and without one (the default cube, or a cube that has gone) the paint reflects
// the sky exactly as before. A cube sampler left with a 2D texture would read opaque black instead.

#include "../model/gl_model_world.h"
#include "../render_test_support.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../texture/texture_file_writer.h"
#include "lit_quad_fixture.h"
#include "lit_quad_scene.h"

#include "render/bucket/view.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/texture/texture.h"
#include "render/texture/texture_manager.h"

#include <memory>

namespace
{
using namespace ModelTest;
using namespace LitQuadTest;

constexpr uint32_t kSize = 32;

// The quad faces the camera, so the fresnel term is 0.15 x the reflection: 1 / 0.15 shows the reflection
// alone.
std::vector<uint8_t> PaintMaterials()
{
    return BikePaintMaterials(Colour("bike_paint_params", 1.0f / 0.15f, 1, 0, 1));
}

TEST(BikePaintCubePixels, TheCubeMapReplacesTheSkyAndItsAbsenceGivesTheSkyBack)
{
    auto gl = MakeGlModelWorld(kSize, kSize);
    if (!gl)
        return;
    cModelWorld& world = gl->mWorld;
    auto files = CatalogueTest::CatalogueFiles();
    ASSERT_NO_FATAL_FAILURE(CatalogueTest::UseCatalogueShaders(world, files, {"Bikes"}));
    cEnvironmentLighting lighting;
    lighting.BeginTrackLoad();
    RenderTest::TextureFolder();
    WriteTexture();
    Pigmo2::cGenericTextureManager textures("rtex|lit");
    Pigmo2::cMaterialComboManager materials("paint", PaintMaterials(), &textures);
    lighting.EndTrackLoad();
    WriteModel("paint_quad", Model::WriteModelFile(TexturedQuad()));

    cQuadScene scene("rmodel|paint_quad", materials);
    const auto middle = [&](const char* name) { return scene.Draw(world, name).At(kSize / 2, kSize / 2) & 0xFFFFFFu; };

    const uint32_t sky = middle("bike_paint_sky.png");
    EXPECT_GT((sky & 0xFF) + ((sky >> 8) & 0xFF), 40u) << "the sky's blue and green";

    auto red = std::make_unique<Pigmo2::cTexture>();
    ASSERT_TRUE(red->CreateSolidCube(0xFFFF2000u));
    lighting.SetCloudShadowCubemap(red.get());
    const uint32_t room = middle("bike_paint_cube.png");
    EXPECT_GT((room >> 16) & 0xFF, 200u) << std::hex << room;
    EXPECT_LT(room & 0xFF, 20u) << std::hex << room;

    // A cube that goes leaves the default cube behind, not the 2D default.
    red.reset();
    EXPECT_EQ(middle("bike_paint_cube_gone.png"), sky);

    // A 2D texture is no cube map: the default stands in.
    auto flat = std::make_unique<Pigmo2::cTexture>();
    ASSERT_TRUE(flat->CreateSolid(0xFFFF0000u));
    lighting.SetCloudShadowCubemap(flat.get());
    EXPECT_EQ(middle("bike_paint_flat.png"), sky);
    lighting.SetCloudShadowCubemap(nullptr);
    EXPECT_EQ(middle("bike_paint_none.png"), sky);
}

} // namespace
