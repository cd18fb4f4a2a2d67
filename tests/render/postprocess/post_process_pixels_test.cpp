// The post-processing chain on the OpenGL device (Mesa's software renderer): a white square in a black
// scene glows into its surroundings, with and without blur passes; switched off, the chain still puts the
// scene on the screen unchanged.

#include "../render_test_support.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../shader/gl_test_device.h"
#include "../video_environment.h"

#include "render/postprocess/post_process_chain.h"
#include "render/renderer/renderer.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_set.h"

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kSize = 64;
constexpr uint32_t kSquare = 16; ///< Pixels, in the middle of the scene

uint32_t Grey(uint32_t pixel)
{
    return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3;
}

class PostProcessPixels : public testing::Test
{
protected:
    void SetUp() override
    {
        std::unique_ptr<Gfx::IDevice> device;
        MakeTestGlDevice(kSize, kSize, device);
        if (!device)
            GTEST_SKIP() << "no OpenGL";
        sRenderDeviceSettings settings;
        settings.mWidth = settings.mHeight = kSize;
        settings.mVerticalSync = false;
        ASSERT_TRUE(InitRenderer(settings, std::move(device)));
        auto files = CatalogueTest::CatalogueFiles();
        mGlobals = std::make_unique<cGlobalShaderRegisters>(files.at("default.global_regs"));
        mShaders = std::make_unique<cShaderManager>(false);
        ASSERT_NE(mShaders->LoadShaderBytes(files.at("shaders/CustomShaders.fxc"),
                                            files.at("shaders/CustomShaders.shaders"), "custom"),
                  0u);
        mChain = std::make_unique<cPostProcessChain>();
        ASSERT_TRUE(mChain->Prepare());
        // Everything is bright, and four times so, for a glow that shows.
        mChain->Bloom().SetThreshold({0.0f, 0.0f, 0.0f, 0.0f});
        mChain->Bloom().SetScale({4.0f, 4.0f, 4.0f, 4.0f});
    }
    void TearDown() override
    {
        mChain.reset();
        ForgetBoundShader();
        mShaders.reset();
        mGlobals.reset();
        ShutdownRenderer();
    }

    /// The scene: black, with the white square.
    void DrawScene()
    {
        cRenderDevice& device = *cRenderDevice::Current();
        sRenderTargetSetup square = *mChain->SceneSetup();
        device.SetRenderTargetSetup(&square);
        sClearParams clear;
        clear.mFlags = kClearTarget | kClearZBuffer;
        clear.mColour[3] = 1.0f;
        device.Clear(clear);
        square.mViewX = square.mViewY = float(kSize - kSquare) / 2.0f / float(kSize);
        square.mViewWidth = square.mViewHeight = float(kSquare) / float(kSize);
        device.SetRenderTargetSetup(&square);
        clear.mFlags = kClearTarget;
        clear.mColour[0] = clear.mColour[1] = clear.mColour[2] = 1.0f;
        device.Clear(clear);
        device.SetRenderTargetSetup(nullptr);
    }

    RenderTest::sPixels Picture(const char* name)
    {
        DrawScene();
        mChain->Render(nullptr);
        RenderTest::sPixels pixels = RenderTest::ReadBack(*cRenderDevice::Current()->Device());
        RenderTest::SavePicture(pixels, name);
        return pixels;
    }

    std::unique_ptr<cGlobalShaderRegisters> mGlobals;
    std::unique_ptr<cShaderManager> mShaders;
    std::unique_ptr<cPostProcessChain> mChain;
};

TEST_F(PostProcessPixels, ABrightSquareGlowsIntoItsSurroundings)
{
    // One pixel outside the square's edge.
    const uint32_t centre = kSize / 2, beside = (kSize + kSquare) / 2 + 1;
    for (uint32_t passes : {1u, 0u})
    {
        mChain->Bloom().SetBlurPassCount(passes);
        const RenderTest::sPixels pixels = Picture(passes ? "bloom_blurred.png" : "bloom_unblurred.png");
        EXPECT_GE(Grey(pixels.At(centre, centre)), 250u) << passes << " blur passes";
        EXPECT_GE(Grey(pixels.At(beside, centre)), 24u) << "the glow beside the square, " << passes << " passes";
        EXPECT_LE(Grey(pixels.At(2, 2)), 2u) << "far from the square, " << passes << " passes";
    }
}

TEST_F(PostProcessPixels, SwitchedOffTheSceneStillReachesTheScreenUnchanged)
{
    mChain->SetEnabled(false);
    const RenderTest::sPixels pixels = Picture("post_process_off.png");
    const uint32_t centre = kSize / 2, beside = (kSize + kSquare) / 2 + 1;
    EXPECT_EQ(pixels.At(centre, centre) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels.At(beside, centre) & 0xFFFFFF, 0u) << "no glow";
}

} // namespace

namespace
{
TEST_F(PostProcessPixels, TheTargetsFollowTheBackBufferThroughAReset)
{
    cRenderDevice& device = *cRenderDevice::Current();
    sRenderDeviceSettings smaller = device.Settings();
    smaller.mWidth = smaller.mHeight = kSize / 2;
    ASSERT_TRUE(device.ChangeSettings(smaller));
    ASSERT_TRUE(mChain->Prepare());
    EXPECT_EQ(mChain->SceneTarget()->Desc().mWidth, kSize / 2);
    EXPECT_EQ(mChain->BloomTarget()->Desc().mWidth, kSize / 8);
    // After a simulated loss the remade surfaces draw again.
    device.Device()->SimulateLoss();
    device.Present();
    ASSERT_TRUE(mChain->Prepare());
    mChain->SetEnabled(false);
    DrawScene();
    mChain->Render(nullptr);
    const RenderTest::sPixels pixels = RenderTest::ReadBack(*device.Device());
    EXPECT_EQ(pixels.mWidth, kSize / 2);
    EXPECT_EQ(pixels.At(kSize / 4, kSize / 4) & 0xFFFFFF, 0xFFFFFFu) << "the square, at the new size";
}
} // namespace
