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

/// Alpha from a texture, a tint and the bike lighting's alpha scale, as the bike paint and rider programs.
sShaderSource FadingShader()
{
    sShaderSource s;
    s.mKey = ShaderKey("Fading");
    s.mVertexRegisters = {{"TransViewProj", 2, 0, 4}};
    s.mVertexSource = "void main() { gl_Position = kvInPosition * kvRows(0); }";
    s.mPixelRegisters = {{"Tint", 2, 0, 1}, {"Map", 3, 0, 1}, {"bikelight_ColourScale", 2, 1, 1}};
    s.mPixelSource = "uniform sampler2D kvSampler0;\n"
                     "void main() { kvOut = vec4(kvPC[0].rgb, texture(kvSampler0, vec2(0.5)).a * kvPC[0].a * "
                     "kvPC[1].w); }";
    s.mVertexGlobals = {"TransViewProj"};
    s.mPixelGlobals = {"bikelight_ColourScale"};
    return s;
}

/// Null where no OpenGL device can be made.
std::unique_ptr<cBucketWorld> GlBucketWorld()
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(kSize, kSize, device);
    return device ? std::make_unique<cBucketWorld>(std::move(device)) : nullptr;
}
} // namespace

TEST(BucketPixels, ThePassDrawsEachEntryWithItsMaterialAndEnvironment)
{
    const std::unique_ptr<cBucketWorld> made = GlBucketWorld();
    if (!made)
        return;
    cBucketWorld& world = *made;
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

TEST(BucketPixels, TheAlphaTestIsDroppedOnlyWhereNothingCanFallUnderIt)
{
    const std::unique_ptr<cBucketWorld> made = GlBucketWorld();
    if (!made)
        return;
    cBucketWorld& world = *made;
    world.mShaders->LoadShaderBytes(WriteFxcFile({FadingShader()}), WriteShadersFile({FadingShader()}), "fading");
    Gfx::IDevice& gfx = *world.mDevice;

    // What a data file's texture becomes once loaded: only the device holds its texels.
    Pigmo2::cTexture stored, storedClear, painted;
    ASSERT_TRUE(stored.CreateSolid(0xFFFFFFFF));
    ASSERT_TRUE(storedClear.CreateSolid(0x00FFFFFF));
    stored.DeviceTexture()->KeepOnlyOnDevice();
    storedClear.DeviceTexture()->KeepOnlyOnDevice();
    // Painted by the game, with clear texels the data builder never saw.
    ASSERT_TRUE(painted.CreateSolid(0x00FFFFFF));
    // Painted by the game, which found every texel whole, as leathers are.
    Pigmo2::cTexture paintedWhole;
    ASSERT_TRUE(paintedWhole.CreateSolid(0xFFFFFFFF));
    paintedWhole.SetAlphaWhole(true);

    struct sCase
    {
        const char* mWhat;
        bool mFlagged;
        const Pigmo2::cTexture* mTexture;
        float mTintAlpha, mBikeAlpha;
        bool mDrawn;
    };
    const sCase cases[] = {
        {"opaque bike", true, &stored, 1.0f, 1.0f, true},
        {"opaque bike, unflagged", false, &stored, 1.0f, 1.0f, true},
        {"opaque rider in painted leathers", true, &paintedWhole, 1.0f, 1.0f, true},
        {"fading rider in painted leathers still fades", true, &paintedWhole, 1.0f, 0.2f, false},
        {"faded bike vanishes as before", true, &stored, 1.0f, 0.2f, false},
        {"painted texture's clear texels still cut", true, &painted, 1.0f, 1.0f, false},
        {"unflagged cut-out texture still cuts", false, &storedClear, 1.0f, 1.0f, false},
        {"unflagged clear tint still cuts", false, &stored, 0.2f, 1.0f, false},
        // A flag the data builder could not have set: it shows that the test really is dropped.
        {"flagged clear tint is drawn without the test", true, &stored, 0.2f, 1.0f, true},
        {"and so is one in painted leathers", true, &paintedWhole, 0.2f, 1.0f, true},
    };
    uint32_t opaqueBytes[3] = {};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const sCase& c = cases[i];
        cShaderInstance material("Fading");
        material.FindBinding("Tint")->Value()->SetVector4(Vector4(0.25f, 0.5f, 0.75f, c.mTintAlpha));
        material.FindBinding("Map")->Value()->SetTexture(c.mTexture);
        cCountingRenderable quad(0);
        quad.mVertices = kLeftHalf;
        quad.mFlags = c.mFlagged ? Pigmo2::kRenderableOpaqueAlpha : 0u;
        cRenderItem item(&quad);
        item.SetVertexDeclaration(world.mDeclaration.get());
        item.SetShaderInstance(&material);
        Pigmo2::cLocalRenderEnv here;
        Place(here, 0.0f);
        // A bike's lighting in its parts' environment, as the frame being drawn reads it.
        here.Drawn(Pigmo2::cLocalRenderEnv::kBikeColourScale).SetVector4(Vector4(1.0f, 1.0f, 1.0f, c.mBikeAlpha));
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);
        world.Bucket("opaque")->Add(&item, &here);
        world.mSetup->Manager().RenderPass(kPassMain);

        const uint32_t pixel = Pixel(gfx, 4, 16);
        EXPECT_EQ((pixel & 0xFFFFFF) != 0, c.mDrawn) << c.mWhat;
        if (i < std::size(opaqueBytes))
            opaqueBytes[i] = pixel;
        Pigmo2::SetCurrentRenderEnv(nullptr);
    }
    for (int shift : {0, 8, 16, 24})
        for (size_t i : {0, 2})
            EXPECT_NEAR(int(opaqueBytes[i] >> shift & 0xFF), int(opaqueBytes[1] >> shift & 0xFF), 1)
                << cases[i].mWhat << " draws the same bytes without the test as with it";
}
