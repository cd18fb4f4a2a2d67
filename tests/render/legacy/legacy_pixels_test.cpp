// The legacy 2D path on Mesa's software renderer, read back pixel by pixel: texels land exactly on pixels,
// and the flag word's blending, alpha test, depth modes and culling reach the device.

#include "../render_test_support.h"
#include "../video_environment.h"
#include "legacy_pixel_test.h"

#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/legacy_transforms.h"
#include "render/legacy/primitive_batch.h"

#include "../texture/texture_file_writer.h"

#include "storage/files/handles.h"

#include <random>

namespace
{
using namespace RenderTest;
using namespace LegacyFlags;

/// A legacy texture of one RGBA32 level, read from a stream file.
std::unique_ptr<Texture> MakeTexture(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb)
{
    cBytes stream;
    stream.U16(0).U8(uint8_t(eTextureType::RGBA32)).U8(1).U16(width).U16(height);
    for (uint32_t c : argb)
        stream.U32(c);
    WriteFile("picture.tex", stream.mData);
    Loader loader("rtex|picture.tex");
    auto texture = std::make_unique<Texture>(loader, false);
    EXPECT_FALSE(texture->Failed());
    return texture;
}

class LegacyPixels : public tLegacyPixelTest<>
{
protected:
    void SetUp() override
    {
        TextureFolder();
        tLegacyPixelTest::SetUp();
        // One unit a pixel: the mapped range is one pixel larger than the screen.
        SetOrthoProjection(0, 65, 0, 65, -1, 1, false);
    }

    static sUIVertex V(float x, float y, uint32_t argb, float u = 0, float v = 0, float z = 0)
    {
        sUIVertex out;
        out.x = x, out.y = y, out.z = z, out.mColour = argb, out.u = u, out.v = v;
        return out;
    }
    void Quad(float x0, float y0, float x1, float y1, uint32_t argb, float z = 0)
    {
        const sUIVertex a = V(x0, y0, argb, 0, 0, z), b = V(x1, y0, argb, 1, 0, z), c = V(x1, y1, argb, 1, 1, z),
                        d = V(x0, y1, argb, 0, 1, z);
        PrimDrawQuadColoured(&a, &b, &c, &d);
        FlushPrimitiveBatch();
    }
};

TEST_F(LegacyPixels, TexelsLandExactlyOnPixels)
{
    std::mt19937 random(5);
    std::vector<uint32_t> texels(64 * 64);
    for (uint32_t& t : texels)
        t = 0xFF000000 | (random() & 0xFFFFFF);
    auto texture = MakeTexture(64, 64, texels);
    SetRenderStateFlags(kNoCull | (1u << kDepthShift), ~0u);
    BindTexture(texture.get());
    // Grey 128 is neutral: textured 2D draws twice texture times vertex colour.
    Quad(0, 0, 64, 64, 0xFF808080);
    const sPixels pixels = ReadBack(*mDevice);
    SavePicture(pixels, "legacy_texels.png");
    int worst = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            worst = std::max(worst, ChannelDistance(pixels.At(x, y), texels[y * 64 + x]));
    EXPECT_LE(worst, 1) << "linear filtering would blend neighbours if a texel missed its pixel";
}

TEST_F(LegacyPixels, FlagWordBlendsTestsAlphaDepthAndCulls)
{
    const uint32_t noDepth = 1u << kDepthShift;
    // Opaque red everywhere, then blend mode 1 with half-transparent blue over the top-left quarter.
    BindTexture(nullptr);
    SetRenderStateFlags(kNoCull | noDepth, ~0u);
    Quad(0, 0, 64, 64, 0xFFFF0000);
    SetRenderStateFlags(kNoCull | noDepth | (1u << kBlendShift), ~0u);
    Quad(0, 0, 32, 32, 0x800000FF);

    // Alpha test, reference 128: the texture's transparent left half leaves the red below it.
    std::vector<uint32_t> texels(8 * 8);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = (i % 8 < 4) ? 0x0000FF00 : 0xFF00FF00;
    auto texture = MakeTexture(8, 8, texels);
    SetRenderStateFlags(kNoCull | noDepth | (128u << kAlphaRefShift), ~0u);
    BindTexture(texture.get());
    Quad(32, 0, 64, 32, 0xFF808080);

    // Depth mode 0 (test and write): a far quad does not cover a near one.
    BindTexture(nullptr);
    SetRenderStateFlags(kNoCull, ~0u);
    Quad(0, 32, 32, 64, 0xFFFFFF00, 0.2f);
    Quad(0, 32, 32, 64, 0xFFFFFFFF, 0.8f);

    // Culling: clockwise on the screen is culled with bit 0; the same triangle turned round draws.
    SetRenderStateFlags(kCullClockwise | noDepth, ~0u);
    const sUIVertex a = V(32, 32, 0xFF00FFFF), b = V(64, 32, 0xFF00FFFF), c = V(32, 64, 0xFF00FFFF);
    const sUIVertex d = V(64, 64, 0xFFFF00FF);
    PrimDrawTriangle(&a, &b, &c); // clockwise with y down: culled
    PrimDrawTriangle(&b, &d, &c); // also clockwise: culled
    FlushPrimitiveBatch();
    const sUIVertex e = V(64, 40, 0xFFFF00FF), f = V(40, 64, 0xFFFF00FF);
    PrimDrawTriangle(&d, &e, &f); // counter-clockwise: drawn
    FlushPrimitiveBatch();

    const sPixels pixels = ReadBack(*mDevice);
    SavePicture(pixels, "legacy_states.png");
    EXPECT_LE(ChannelDistance(pixels.At(10, 10), 0xFF7F0080), 2) << "half blue over red";
    EXPECT_EQ(pixels.At(40, 10) & 0xFFFFFF, 0xFF0000u) << "alpha-tested texels leave red";
    EXPECT_EQ(pixels.At(56, 10) & 0xFFFFFF, 0x00FF00u) << "opaque texels pass the alpha test";
    EXPECT_EQ(pixels.At(10, 50) & 0xFFFFFF, 0xFFFF00u) << "the near quad stays in front";
    EXPECT_EQ(pixels.At(36, 36) & 0xFFFFFF, 0xFF0000u) << "clockwise triangles are culled";
    EXPECT_EQ(pixels.At(60, 60) & 0xFFFFFF, 0xFF00FFu) << "the counter-clockwise one draws";
}

TEST_F(LegacyPixels, TextureStagesDrawWhateverProgramTheSceneLeftBound)
{
    // The 3D scene binds programs of its own; with pixel shaders off the 2D path draws through the texture
    // stages, whatever program was left on the device. Here one that ignores the texture paints solid white.
    std::string log;
    auto solid = mDevice->CreatePixelProgram("void main() { kvOut = vec4(1.0); }\n", &log);
    ASSERT_TRUE(solid) << log;
    mDevice->SetPixelProgram(solid.get());

    // A glyph: opaque green ink on the left half, clear on the right.
    std::vector<uint32_t> texels(8 * 8);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = (i % 8 < 4) ? 0xFF00FF00 : 0x0000FF00;
    auto texture = MakeTexture(8, 8, texels);
    SetRenderStateFlags(kNoCull | (1u << kDepthShift) | (1u << kBlendShift) | (1u << kAlphaRefShift), ~0u);
    BindTexture(texture.get());
    Quad(0, 0, 64, 64, 0xFF808080);
    BindTexture(nullptr);
    Quad(0, 48, 16, 64, 0xFFFF0000);

    const sPixels pixels = ReadBack(*mDevice);
    SavePicture(pixels, "legacy_stages_over_program.png");
    EXPECT_EQ(pixels.At(10, 10) & 0xFFFFFF, 0x00FF00u) << "the ink takes the texture's colour";
    EXPECT_EQ(pixels.At(50, 10) & 0xFFFFFF, 0x000000u) << "clear texels leave the background";
    EXPECT_EQ(pixels.At(8, 56) & 0xFFFFFF, 0xFF0000u) << "untextured quads take their vertex colour";
}

} // namespace
