// The studio cube of each class's generic texture set, as the renderer's texture manager reads it: a cube
// record with its whole mip chain on every face, lit overhead and dark underfoot.

#include "../../render/render_test_support.h"
#include "../../render/texture/texture_file_writer.h"

#include "bikes/studio_cube.h"
#include "render_files/texture_file.h"

#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

namespace
{

class StudioCube : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderTest::TextureFolder();
        ASSERT_TRUE(mRenderer.Up());
    }
    RenderTest::cRendererScope mRenderer{false};
};

// Red, green, blue of a face's middle texel at level 0 (A8R8G8B8 lies as blue, green, red, alpha).
std::array<int, 3> Middle(Gfx::cTexture& cube, Gfx::eCubeFace face, uint32_t edge)
{
    const Gfx::sMappedLevel map = cube.Lock(0, face);
    const uint8_t* t = map.mBits + size_t(edge / 2) * map.mPitch + size_t(edge / 2) * 4;
    std::array<int, 3> rgb{t[2], t[1], t[0]};
    cube.Unlock(0, face);
    return rgb;
}

TEST_F(StudioCube, EachClassGetsACubeLitOverheadAndDarkUnderfoot)
{
    std::array<std::array<int, 3>, 2> sides{};
    for (bool street : {false, true})
    {
        RenderTest::WriteFile("generic.textures", Bikes::GenericClassTextures(street, 16));
        Pigmo2::cGenericTextureManager manager("rtex|generic");
        ASSERT_EQ(manager.Count(), 1u);
        Pigmo2::cTexture* cube = manager.FindByName(Bikes::kStudioCubeName);
        ASSERT_NE(cube, nullptr);
        EXPECT_TRUE(cube->IsCube());
        EXPECT_EQ(cube->Id(), RenderFiles::TextureIdOf(Bikes::kStudioCubeName));
        Gfx::cTexture* device = cube->DeviceTexture();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->Width(), 16u);
        EXPECT_EQ(device->Levels(), 5u) << "the whole chain, a record out of step would be refused";
        const std::array<int, 3> up = Middle(*device, Gfx::eCubeFace::PositiveY, 16);
        const std::array<int, 3> down = Middle(*device, Gfx::eCubeFace::NegativeY, 16);
        EXPECT_GT(up[1], 200) << "the soft light overhead";
        EXPECT_LT(down[1], 30) << "the floor";
        float rgb[3];
        // Toward the right-hand strip light, 70 degrees round from straight ahead.
        Bikes::StudioColour(0.94f, 0.0f, 0.34f, street, rgb);
        sides[street] = {int(rgb[0] * 255.0f), int(rgb[1] * 255.0f), int(rgb[2] * 255.0f)};
    }
    EXPECT_GT(sides[0][2], 180) << "the main class's strip is white";
    EXPECT_LT(sides[1][2], 60) << "the street class's strip is the orange accent";
    EXPECT_GT(sides[1][0], 200);
}

TEST(StudioCubeRecords, FacesOfUnequalSizesGiveNoRecord)
{
    std::array<RenderFiles::sRgbaImage, 6> faces;
    for (auto& face : faces)
        face = RenderFiles::sRgbaImage(8, 8);
    faces[3] = RenderFiles::sRgbaImage(8, 4);
    EXPECT_TRUE(RenderFiles::WriteCubeTextureRecord("c", RenderFiles::eTextureStore::Argb, faces).empty());
    faces[3] = RenderFiles::sRgbaImage(6, 6);
    for (auto& face : faces)
        face = RenderFiles::sRgbaImage(6, 6);
    EXPECT_TRUE(RenderFiles::WriteCubeTextureRecord("c", RenderFiles::eTextureStore::Argb, faces).empty());
}

} // namespace
