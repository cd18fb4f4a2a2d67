// A frame drawn through the bucket pass on the OpenGL device: materials from a shader set, per-object
// transforms from render environments, read back.

#include "../shader/gl_test_device.h"
#include "../video_environment.h"
#include "bucket_test_support.h"

#include "core/maths/matrix44.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace BucketTest;

namespace
{
constexpr uint32_t kSize = 32;
/// The left half of clip space as a strip, counter-clockwise on the screen as models are.
constexpr float kLeftHalf[16] = {-1, 1, 0.5f, 1, -1, -1, 0.5f, 1, 0, 1, 0.5f, 1, 0, -1, 0.5f, 1};

uint32_t Pixel(Gfx::IDevice& device, int32_t x, int32_t y)
{
    std::vector<uint8_t> bgra;
    EXPECT_TRUE(device.ReadPixels(nullptr, {x, y, x + 1, y + 1}, bgra));
    uint32_t v = 0;
    if (bgra.size() >= 4)
        std::memcpy(&v, bgra.data(), 4);
    return v;
}

/// Writes the object-to-clip matrix of the frame being drawn.
void Place(Pigmo2::cLocalRenderEnv& env, float shiftX)
{
    Matrix44 m;
    m[3] = Vector4(shiftX, 0.0f, 0.0f, 1.0f);
    env.Drawn(Pigmo2::cLocalRenderEnv::kTransViewProj).SetMatrix(m);
}
} // namespace

TEST(BucketPixels, ThePassDrawsEachEntryWithItsMaterialAndEnvironment)
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(kSize, kSize, device);
    if (!device)
        return;
    cBucketWorld world(std::move(device));
    Gfx::IDevice& gfx = *world.mDevice;
    gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);

    cCountingRenderable left(0), right(1), hidden(2);
    for (cCountingRenderable* r : {&left, &right, &hidden})
        r->mVertices = kLeftHalf;
    cRenderItem items[] = {world.Item(left, 1), world.Item(right, 2), world.Item(hidden, 3)};
    Pigmo2::cLocalRenderEnv here, there;
    Place(here, 0.0f);
    Place(there, 1.0f);
    Pigmo2::cRenderableBucket* opaque = world.Bucket("opaque");
    opaque->Add(&items[1], &there);
    opaque->Add(&items[0], &here);
    // Behind the green quad: the depth test keeps it out.
    Pigmo2::cLocalRenderEnv behind;
    Matrix44 far;
    far[3] = Vector4(1.0f, 0.0f, 0.25f, 1.0f);
    behind.Drawn(Pigmo2::cLocalRenderEnv::kTransViewProj).SetMatrix(far);
    opaque->Add(&items[2], &behind);
    world.mSetup->Manager().RenderPass(kPassMain);

    EXPECT_EQ(hidden.mDraws, 1);
    EXPECT_EQ(Pixel(gfx, 4, 16), 0xFFFF0000u) << "red material on the left";
    EXPECT_EQ(Pixel(gfx, 28, 16), 0xFF00FF00u) << "green material moved right by its environment";
}
