// Legacy mesh files: hand-made meshes read with their stage limits and colour sets, and damaged ones
// refused without a crash (fixed-seed bounded fuzz, run under the address sanitizer).

#include "render/resources/current_device.h"
#include "render/shader/legacy/legacy_mesh.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "platform/gfx/null/null_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace Legacy;

namespace
{
using tBytes = std::vector<uint8_t>;

void U32(tBytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
void U16(tBytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void F32(tBytes& b, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(b, v);
}

/// One node, one group of three textured stages, four vertices of position, colour and three coordinate
/// pairs (40 bytes), two appended colour arrays; level 0 a strip of four, level 1 a list of three.
tBytes ThreeStageMesh(uint32_t extraFlags, uint32_t modes)
{
    tBytes b;
    U32(b, 1);
    for (float v : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f})
        F32(b, v);
    U32(b, 1); // nodes
    U32(b, 2); // levels
    U32(b, 1); // groups
    U32(b, 3 | extraFlags);
    U32(b, modes);
    for (uint16_t t : {0, 1, 2})
        U16(b, t);
    U32(b, 1); // records
    U32(b, 0);
    for (uint16_t c : {1, 1, 0, 0})
        U16(b, c);
    for (uint32_t v : {0u, 0u, 1u, 0u, 4u, 0u, 4u, 0u, 0u, 0u, 0u, 4u, 0u, 3u})
        U32(b, v);
    U32(b, 1); // vertex buffers
    U32(b, 4);
    for (uint32_t v = 0; v < 4; ++v)
    {
        for (float p : {float(v), 0.f, 0.f})
            F32(b, p);
        U32(b, 0xFF000000 | v);
        for (uint32_t stage = 0; stage < 3; ++stage)
        {
            F32(b, float(10 * stage + v));
            F32(b, 0.5f);
        }
    }
    for (uint32_t set = 1; set <= 2; ++set)
        for (uint32_t v = 0; v < 4; ++v)
            U32(b, 0xAA000000 | set << 8 | v);
    U32(b, 1); // index buffers
    U32(b, 4);
    for (uint16_t i : {0, 1, 2, 3})
        U16(b, i);
    U32(b, 0); // textures
    return b;
}

float CoordinateAt(const cLegacyMesh& mesh, uint32_t vertex, uint32_t offset)
{
    const uint8_t* bits = mesh.mVertexBuffers[0]->Lock(0, 0);
    float f;
    std::memcpy(&f, bits + vertex * mesh.mStrides[0] + offset, 4);
    mesh.mVertexBuffers[0]->Unlock();
    return f;
}

uint32_t ColourAt(const cLegacyMesh& mesh, uint32_t vertex)
{
    const uint8_t* bits = mesh.mVertexBuffers[0]->Lock(0, 0);
    uint32_t c;
    std::memcpy(&c, bits + vertex * mesh.mStrides[0] + 12, 4);
    mesh.mVertexBuffers[0]->Unlock();
    return c;
}

class LegacyMesh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDevice = Gfx::CreateNullDevice(Gfx::sDeviceSettings());
        SetCurrentGfxDevice(mDevice.get());
    }
    void TearDown() override
    {
        *LegacyMeshSettings().mTextureLayers.ValuePtr() = 4;
        SetCurrentGfxDevice(nullptr);
    }
    std::unique_ptr<Gfx::IDevice> mDevice;
    const uint32_t mKinds[1] = {2};
};
} // namespace

TEST_F(LegacyMesh, ReadsAllStagesAndTheChosenColourSet)
{
    cLegacyMesh mesh;
    ASSERT_TRUE(mesh.LoadBytes(ThreeStageMesh(0, 0x00020201), nullptr, mKinds, 2, 2));
    ASSERT_EQ(mesh.mSectors.size(), 1u);
    EXPECT_EQ(mesh.mSectors[0].mMax[1], 1.0f);
    EXPECT_EQ(mesh.mLevels, 2u);
    EXPECT_EQ(mesh.mStrides[0], 40u);
    EXPECT_EQ(CoordinateAt(mesh, 3, 32), 23.0f) << "stage 2's u of vertex 3";
    EXPECT_EQ(ColourAt(mesh, 1), 0xAA000201u) << "the second appended colours";
    EXPECT_EQ(mesh.mTextures.size(), 2u) << "no own textures, two extra slots";

    cLegacyMesh stored;
    ASSERT_TRUE(stored.LoadBytes(ThreeStageMesh(0, 0x00020201), nullptr, mKinds, 0, 0));
    EXPECT_EQ(ColourAt(stored, 1), 0xFF000001u);
}

TEST_F(LegacyMesh, TwoLayersDropTheThirdStageOrMoveItIntoTheSecond)
{
    *LegacyMeshSettings().mTextureLayers.ValuePtr() = 2;
    cLegacyMesh dropped;
    ASSERT_TRUE(dropped.LoadBytes(ThreeStageMesh(0, 0x00050201), nullptr, mKinds, 0, 0));
    EXPECT_EQ(dropped.mStrides[0], 32u);
    EXPECT_EQ(dropped.mNodes[0][0].mModes, 0x00000201u);
    EXPECT_EQ(dropped.mNodes[0][0].mTextures[2], -1);
    EXPECT_EQ(CoordinateAt(dropped, 2, 24), 12.0f) << "stage 1's u stays";

    cLegacyMesh moved;
    ASSERT_TRUE(moved.LoadBytes(ThreeStageMesh(kMeshStage2IntoStage1, 0x00050201), nullptr, mKinds, 0, 0));
    EXPECT_EQ(moved.mStrides[0], 32u);
    EXPECT_EQ(moved.mNodes[0][0].mModes, 0x00000501u);
    EXPECT_EQ(moved.mNodes[0][0].mTextures[1], 2);
    EXPECT_EQ(CoordinateAt(moved, 2, 24), 22.0f) << "stage 2's coordinates in stage 1's place";
}

TEST_F(LegacyMesh, DamagedFilesAreRefusedWhole)
{
    const tBytes good = ThreeStageMesh(0, 0x00020201);
    auto previous = SetDebugSink([](const char*) {});
    size_t refused = 0;
    for (size_t n = 0; n < good.size(); ++n)
    {
        cLegacyMesh mesh;
        refused += !mesh.LoadBytes(tBytes(good.begin(), good.begin() + n), nullptr, mKinds, 0, 1);
        EXPECT_TRUE(mesh.mNodes.empty() || mesh.mVertexBuffers.size() == 1u);
    }
    EXPECT_EQ(refused, good.size()) << "every truncation";
    std::mt19937 random(21);
    for (int round = 0; round < 2000; ++round)
    {
        tBytes bad = good;
        for (int c = 1 + int(random() % 3); c > 0; --c)
            bad[random() % bad.size()] = random() % 2 ? 0xFF : uint8_t(random());
        cLegacyMesh mesh;
        if (mesh.LoadBytes(bad, nullptr, mKinds, 0, 1))
            DrawLegacyMeshNode(mesh, 0, 0, -2);
    }
    SetDebugSink(previous);
}
