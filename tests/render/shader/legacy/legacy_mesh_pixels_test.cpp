// A legacy mesh node drawn through the legacy shader set on the OpenGL device, at the level asked for.

#include "../gl_test_device.h"
#include "generated_legacy_source.h"

#include "render/bucket/render_env.h"
#include "render/legacy/legacy_shaders.h"
#include "render/resources/current_device.h"
#include "render/shader/legacy/legacy_mesh.h"
#include "render/shader/legacy/legacy_shader_set.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Legacy;

namespace
{
/// Render flag: draw both sides.
constexpr uint32_t kNoCulling = 1u << 1;

void U32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
void F32(std::vector<uint8_t>& b, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(b, v);
}

/// A gouraud node without sectors: level 0 a red strip over the left half, level 1 one triangle of it.
std::vector<uint8_t> GouraudMesh()
{
    std::vector<uint8_t> b;
    U32(b, 0); // sectors
    U32(b, 1);
    U32(b, 2);
    U32(b, 1);
    U32(b, 1); // one colour set
    U32(b, 0); // gouraud: no texture stage
    U32(b, 1);
    U32(b, 0);
    U32(b, 1 | 1 << 16);
    U32(b, 0);
    for (uint32_t v : {0u, 0u, 1u, 0u, 4u, 0u, 4u, 0u, 0u, 0u, 0u, 4u, 0u, 3u})
        U32(b, v);
    U32(b, 1);
    U32(b, 4);
    const float corners[4][2] = {{-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
    for (const auto& c : corners)
    {
        F32(b, c[0]);
        F32(b, c[1]);
        F32(b, 0.5f);
        U32(b, 0xFFFF0000);
    }
    U32(b, 1);
    U32(b, 4);
    for (uint32_t pair : {0x00010000u, 0x00030002u})
        U32(b, pair);
    U32(b, 0);
    return b;
}

uint32_t Pixel(Gfx::IDevice& device, int32_t x, int32_t y)
{
    std::vector<uint8_t> bgra;
    EXPECT_TRUE(device.ReadPixels(nullptr, {x, y, x + 1, y + 1}, bgra));
    uint32_t v = 0;
    if (bgra.size() >= 4)
        std::memcpy(&v, bgra.data(), 4);
    return v & 0xFFFFFF;
}
} // namespace

TEST(LegacyMeshPixels, ANodeDrawsTheLevelAskedFor)
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(16, 16, device);
    if (!device)
        return;
    {
        cGeneratedLegacyShaders shaders(*device);
        cLegacyMesh mesh;
        const uint32_t kinds[1] = {uint32_t(eLegacyVertexKind::Gouraud)};
        ASSERT_TRUE(mesh.LoadBytes(GouraudMesh(), nullptr, kinds, 0, 0));

        for (int level : {0, 1})
        {
            device->Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);
            DrawLegacyMeshNode(mesh, 0, kNoCulling, level);
            EXPECT_EQ(Pixel(*device, 1, 1), 0xFF0000u) << "level " << level;
            EXPECT_EQ(Pixel(*device, 6, 14), level == 0 ? 0xFF0000u : 0u) << "level " << level;
            EXPECT_EQ(Pixel(*device, 12, 8), 0u) << "level " << level;
        }
        // The override wins over the caller's level.
        *Pigmo2::LevelOfDetailOverride().ValuePtr() = 1;
        device->Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);
        DrawLegacyMeshNode(mesh, 0, kNoCulling, 0);
        EXPECT_EQ(Pixel(*device, 6, 14), 0u);
        *Pigmo2::LevelOfDetailOverride().ValuePtr() = -1;
    }
}
