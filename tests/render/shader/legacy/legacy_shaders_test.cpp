// The legacy shader set: its table, its generated sources compiled on the OpenGL device, the textured 2D
// shader's arithmetic read back, and the fatal error for a missing file.

#include "../../video_environment.h"
#include "../gl_test_device.h"
#include "generated_legacy_source.h"

#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/resources/current_device.h"
#include "render/shader/legacy/legacy_shader_set.h"

#include "platform/gfx/device.h"
#include "platform/gfx/null/null_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace Legacy;

namespace
{
std::string AllButOne(const char* name, eLegacyShaderKind kind)
{
    return std::strcmp(name, "tex_wet_mul_fog") == 0 ? std::string() : GeneratedLegacySource(name, kind);
}

struct sVertex
{
    float x, y, z;
    uint32_t colour; ///< 0xAARRGGBB
    float u, v;
};
} // namespace

TEST(LegacyShaderTable, HoldsEveryShaderOnceWithItsFallBackFirst)
{
    ASSERT_EQ(LegacyPixelShaderTable().size(), 89u);
    ASSERT_EQ(LegacyVertexShaderTable().size(), 53u);
    EXPECT_STREQ(LegacyPixelShaderTable()[0].mName, "gouraud");
    EXPECT_EQ(LegacyPixelShaderTable()[0].mId, 0u);
    EXPECT_STREQ(LegacyVertexShaderTable()[0].mName, "flat");
    EXPECT_EQ(LegacyVertexShaderTable()[0].mId, 1u);
    std::set<uint32_t> pixelIds, vertexIds;
    std::set<std::string> pixelNames, vertexNames;
    for (const auto& e : LegacyPixelShaderTable())
        EXPECT_TRUE(pixelIds.insert(e.mId).second && pixelNames.insert(e.mName).second) << e.mName;
    for (const auto& e : LegacyVertexShaderTable())
        EXPECT_TRUE(vertexIds.insert(e.mId).second && vertexNames.insert(e.mName).second) << e.mName;
    EXPECT_EQ(LegacyShaderPath("tex_fog", eLegacyShaderKind::Pixel), "root_archive|legacyshader/tex_fog.pso");
    EXPECT_EQ(LegacyShaderPath("flat", eLegacyShaderKind::Vertex), "root_archive|legacyshader/flat.vso");
}

TEST(LegacyShaderSet, AMissingFileEndsTheProgramNamingIt)
{
    auto device = Gfx::CreateNullDevice(Gfx::sDeviceSettings());
    SetCurrentGfxDevice(device.get());
    EXPECT_DEATH(
        {
            cLegacyShaderSet set;
            set.Load(true, AllButOne);
        },
        "root_archive\\|legacyshader/tex_wet_mul_fog.pso");
    SetCurrentGfxDevice(nullptr);
}

TEST(LegacyShaderSet, EveryShaderCompilesAndTextured2DIsTwiceTextureTimesColour)
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(16, 16, device);
    if (!device)
        return;
    {
        cGeneratedLegacyShaders shaders(*device);
        EXPECT_EQ(shaders.Set().PixelShaderCount(), 89u);
        EXPECT_EQ(shaders.Set().VertexShaderCount(), 53u);

        Gfx::sTextureDesc desc;
        auto grey = device->CreateTexture(desc);
        const uint32_t texel = 0xFF808080;
        std::memcpy(grey->Lock(0).mBits, &texel, 4);
        grey->Unlock(0);
        device->SetTexture(0, grey.get());
        device->SetRenderState(Gfx::eRenderState::Cull, uint32_t(Gfx::eCull::None));
        device->Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);

        // The 2D batches' choice: gouraud with one texture, and the plain texture mode.
        LegacyShaders()->SelectVertexShader(1 * 256 + 2);
        LegacyShaders()->SelectPixelShader(0x01);
        const uint32_t colour = 0xC8FF8040; // a 200, r 255, g 128, b 64
        const sVertex quad[4] = {{-1, 1, 0.5f, colour, 0, 0},
                                 {1, 1, 0.5f, colour, 1, 0},
                                 {-1, -1, 0.5f, colour, 0, 1},
                                 {1, -1, 0.5f, colour, 1, 1}};
        device->DrawFromMemory(Gfx::ePrimitive::TriangleStrip, 2, quad, sizeof(sVertex));
        std::vector<uint8_t> bgra;
        ASSERT_TRUE(device->ReadPixels(nullptr, {8, 8, 9, 9}, bgra));
        EXPECT_NEAR(bgra[2], 255, 1);
        EXPECT_NEAR(bgra[1], 128, 2) << "grey 128 leaves the colour as it is";
        EXPECT_NEAR(bgra[0], 64, 2);
    }
}

TEST(LegacyShaderSet, SelectingAgainRefreshesConstantsButNotTheShader)
{
    auto device = Gfx::CreateNullDevice(Gfx::sDeviceSettings());
    SetCurrentGfxDevice(device.get());
    {
        cLegacyShaderSet set;
        set.Load(true, GeneratedLegacySource);
        const float towards[3] = {0.0f, 0.0f, 1.0f};
        SetFixedFunctionLight(towards, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f);
        const uint32_t litTex1 = 0x00000109;
        set.SelectVertexShader(litTex1);
        EXPECT_EQ(device->VertexProgram(), set.FindVertexProgram(litTex1));
        float light[4];
        device->VertexFloats(kLegacyLightDir, light, 1);
        EXPECT_FLOAT_EQ(light[2], -1.0f) << "object space, pointing at the light";
        float diffuse[4];
        device->VertexFloats(kLegacyDiffuse, diffuse, 1);
        EXPECT_GT(diffuse[0], 0.0f);

        device->SetVertexProgram(nullptr);
        const float junk[4] = {9, 9, 9, 9};
        device->SetVertexFloats(kLegacyWorldViewProj, junk, 1);
        set.SelectVertexShader(litTex1);
        EXPECT_EQ(device->VertexProgram(), nullptr) << "the same id is not set again";
        float row[4];
        device->VertexFloats(kLegacyWorldViewProj, row, 1);
        EXPECT_NE(row[0], 9.0f) << "its constants are";

        set.SelectVertexShader(0x00ABCDEF);
        EXPECT_EQ(device->VertexProgram(), set.FindVertexProgram(1)) << "an unknown id draws with flat";
        set.SelectPixelShader(0x00EEEEEE);
        EXPECT_EQ(device->PixelProgram(), set.FindPixelProgram(0)) << "an unknown word draws with gouraud";
    }
    SetCurrentGfxDevice(nullptr);
}
