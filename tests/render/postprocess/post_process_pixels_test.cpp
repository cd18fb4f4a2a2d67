// The post-processing chain on the OpenGL device (Mesa's software renderer): a white square in a black
// scene glows into its surroundings, with and without blur passes; the eye adapts to the scene's luminance at
// once after a reset and then at the exposure speed; a dim scene turns blue; depth of field blurs what lies
// away from the focus; switched off, the chain still puts the scene on the screen unchanged.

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
        MakeChain({});
        // Everything is bright, and four times so, for a glow that shows.
        mChain->Bloom().SetThreshold({0.0f, 0.0f, 0.0f, 0.0f});
        mChain->Bloom().SetScale({4.0f, 4.0f, 4.0f, 4.0f});
    }
    void MakeChain(const sPostProcessConfig& config)
    {
        mChain.reset();
        mChain = std::make_unique<cPostProcessChain>(config);
        ASSERT_TRUE(mChain->Prepare());
    }

    void TearDown() override
    {
        mChain.reset();
        ForgetBoundShader();
        mShaders.reset();
        mGlobals.reset();
        ShutdownRenderer();
    }

    /// The scene: black, with the white square, in the middle unless its left and top edges are given.
    void DrawScene(float left = float(kSize - kSquare) / 2.0f, float top = float(kSize - kSquare) / 2.0f,
                   float background = 0.0f, float brightness = 1.0f)
    {
        cRenderDevice& device = *cRenderDevice::Current();
        sRenderTargetSetup square = *mChain->SceneSetup();
        device.SetRenderTargetSetup(&square);
        sClearParams clear;
        clear.mFlags = kClearTarget | kClearZBuffer;
        clear.mColour[0] = clear.mColour[1] = clear.mColour[2] = background;
        clear.mColour[3] = 1.0f;
        device.Clear(clear);
        square.mViewX = left / float(kSize);
        square.mViewY = top / float(kSize);
        square.mViewWidth = square.mViewHeight = float(kSquare) / float(kSize);
        device.SetRenderTargetSetup(&square);
        clear.mFlags = kClearTarget;
        clear.mColour[0] = clear.mColour[1] = clear.mColour[2] = brightness;
        device.Clear(clear);
        device.SetRenderTargetSetup(nullptr);
    }

    /// The scene: one grey all over.
    void DrawGrey(float red, float green, float blue)
    {
        cRenderDevice& device = *cRenderDevice::Current();
        device.SetRenderTargetSetup(mChain->SceneSetup());
        sClearParams clear;
        clear.mFlags = kClearTarget | kClearZBuffer;
        clear.mColour[0] = red;
        clear.mColour[1] = green;
        clear.mColour[2] = blue;
        clear.mColour[3] = 1.0f;
        device.Clear(clear);
        device.SetRenderTargetSetup(nullptr);
    }

    RenderTest::sPixels Show()
    {
        mChain->Render(nullptr);
        return RenderTest::ReadBack(*cRenderDevice::Current()->Device());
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
        // The bloom is an eighth of the picture: a narrow blur keeps the glow near the square.
        mChain->Bloom().SetBlurAmount(0, 1.0f);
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

TEST_F(PostProcessPixels, EachPixelOfTheSceneReachesItsOwnPlaceOnTheScreen)
{
    // No bloom: an off-centre square, composited, covers the pixels it covers with the chain switched off,
    // neither shifted nor mirrored.
    mChain->Bloom().SetThreshold({100.0f, 100.0f, 100.0f, 0.0f});
    RenderTest::sPixels pictures[2];
    for (bool enabled : {false, true})
    {
        mChain->SetEnabled(enabled);
        mChain->ResetAdaptation();
        DrawScene(4.0f, 40.0f);
        pictures[enabled] = Show();
    }
    uint32_t lit = 0;
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
        {
            const bool inside = Grey(pictures[0].At(x, y)) > 128;
            lit += inside;
            ASSERT_EQ(Grey(pictures[1].At(x, y)) > 128, inside) << "at " << x << "," << y;
        }
    EXPECT_EQ(lit, kSquare * kSquare);
}

TEST_F(PostProcessPixels, TheEyeAdaptsAtOnceAfterAResetThenAtTheExposureSpeed)
{
    cToneMapPass& eye = mChain->ToneMap();
    mChain->Bloom().SetThreshold({100.0f, 100.0f, 100.0f, 0.0f});
    eye.SetMidLuminance(0.5f);
    eye.SetBlueShift(0.0f);
    eye.SetExposureSpeed(0.0f);
    // A scene of luminance 0.25 is shown at the mid luminance: twice as bright.
    DrawGrey(0.25f, 0.25f, 0.25f);
    EXPECT_NEAR(int(Grey(Show().At(10, 10))), 128, 6) << "the first frame takes the scene's luminance";
    // With no exposure speed the eye stays where it was: a scene twice as bright shows twice as bright.
    DrawGrey(0.5f, 0.5f, 0.5f);
    EXPECT_GE(Grey(Show().At(10, 10)), 250u);
    mChain->ResetAdaptation();
    DrawGrey(0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(int(Grey(Show().At(10, 10))), 128, 6) << "after a reset";
    // Half the way a frame: the eye moves from 0.5 towards 0.25 and the picture brightens frame by frame.
    eye.SetExposureSpeed(0.5f);
    DrawGrey(0.25f, 0.25f, 0.25f);
    const uint32_t first = Grey(Show().At(10, 10));
    DrawGrey(0.25f, 0.25f, 0.25f);
    const uint32_t second = Grey(Show().At(10, 10));
    EXPECT_NEAR(int(first), 85, 6) << "adapted to 0.375";
    EXPECT_GT(second, first + 10);
}

// The eye's adaptation runs its blur passes as one pass; the picture is the one that a pass each gives, for a
// box and a Gaussian blur, with and without blur passes, from the first frame on as the eye moves. The
// grey square lies off the middle and near a corner, where the passes' filtered taps lean and clamp, on a grey
// that no channel clips, so that every pixel shows where the eye stands.
TEST_F(PostProcessPixels, TheOnePassAdaptationShowsWhatAPassEachShows)
{
    cToneMapPass& eye = mChain->ToneMap();
    mChain->Bloom().SetThreshold({100.0f, 100.0f, 100.0f, 0.0f});
    eye.SetExposureSpeed(0.3f);
    eye.SetMinLuminance(0.01f);
    eye.SetBlueShift(0.0f);
    eye.SetMidLuminance(0.3f);
    eye.SetWhiteLuminance(8.0f);
    for (const auto& [sigma, passes] : {std::pair{0.0f, 5u}, std::pair{1.5f, 2u}, std::pair{0.0f, 0u}})
    {
        eye.SetLuminanceBlurPasses(passes);
        std::vector<RenderTest::sPixels> pictures[2];
        for (bool onePass : {false, true})
        {
            eye.SetOnePassAdaptation(onePass);
            eye.SetBlurAmount(sigma);
            // The square's frames measure unevenly; the even one between moves the eye.
            for (bool square : {true, false, true})
            {
                if (square)
                    DrawScene(4.0f, 40.0f, 0.1f, 0.6f);
                else
                    DrawGrey(0.3f, 0.3f, 0.3f);
                pictures[onePass].push_back(Show());
            }
        }
        for (size_t frame = 0; frame < pictures[0].size(); ++frame)
            for (uint32_t y = 0; y < kSize; ++y)
                for (uint32_t x = 0; x < kSize; ++x)
                {
                    const uint32_t a = pictures[0][frame].At(x, y), b = pictures[1][frame].At(x, y);
                    for (uint32_t shift : {0u, 8u, 16u})
                        ASSERT_NEAR(int(a >> shift & 0xFF), int(b >> shift & 0xFF), 2)
                            << "sigma " << sigma << ", " << passes << " passes, frame " << frame << " at " << x << ","
                            << y;
                }
    }
}

// The scene is reduced to its smallest level in one pass: the eye and the bloom that read it give the picture
// that three halvings give, for a scene off the middle with a glow that no channel clips.
TEST_F(PostProcessPixels, TheOnePassReductionShowsWhatThreeHalvingsShow)
{
    mChain->Bloom().SetScale({0.5f, 0.5f, 0.5f, 0.5f});
    mChain->Bloom().SetBlurAmount(0, 1.0f);
    mChain->ToneMap().SetWhiteLuminance(8.0f);
    RenderTest::sPixels pictures[2];
    for (bool onePass : {false, true})
    {
        mChain->SetOnePassDownSample(onePass);
        mChain->ResetAdaptation();
        DrawScene(4.0f, 40.0f, 0.1f, 0.6f);
        pictures[onePass] = Show();
    }
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            for (uint32_t shift : {0u, 8u, 16u})
                ASSERT_NEAR(int(pictures[0].At(x, y) >> shift & 0xFF), int(pictures[1].At(x, y) >> shift & 0xFF), 2)
                    << "at " << x << "," << y;
}

TEST_F(PostProcessPixels, ADimSceneTurnsBlueOnlyWithBlueShift)
{
    cToneMapPass& eye = mChain->ToneMap();
    mChain->Bloom().SetThreshold({100.0f, 100.0f, 100.0f, 0.0f});
    for (float shift : {0.0f, 1.0f})
    {
        eye.SetBlueShift(shift);
        mChain->ResetAdaptation();
        DrawGrey(0.05f, 0.05f, 0.05f);
        const uint32_t pixel = Show().At(10, 10);
        const int blue = int(pixel & 0xFF), red = int(pixel >> 16 & 0xFF);
        if (shift == 0.0f)
            EXPECT_NEAR(blue, red, 2) << "grey stays grey";
        else
            EXPECT_GT(blue, red + 20) << "the eye sees by night";
    }
}

TEST_F(PostProcessPixels, DepthOfFieldBlursWhatLiesAwayFromTheFocus)
{
    sPostProcessConfig config;
    config.mDepthOfField = true;
    config.mBloom = false;
    config.mToneMapping = false;
    MakeChain(config);
    mChain->SetDepthOfFieldWanted(true);
    ASSERT_TRUE(mChain->DepthOfFieldActive()) << "the device has depth textures";
    cDepthOfFieldPass& dof = mChain->DepthOfField();
    // Depth is 1 - near / distance: 0.9 lies at 10 m, where the focus is; 1.0 lies at the far plane.
    dof.SetViewClip(1.0f, 1.0f);
    dof.mFocusDistance = 10.0f;
    dof.mFocusRange = 5.0f;
    dof.SetBlurAmount(3.0f);
    cRenderDevice& device = *cRenderDevice::Current();
    sRenderTargetSetup part = *mChain->SceneSetup();
    sClearParams clear;
    clear.mColour[3] = 1.0f;
    device.SetRenderTargetSetup(&part);
    clear.mFlags = kClearTarget | kClearZBuffer;
    device.Clear(clear);
    // White stripes two pixels wide, four apart; the left half lies at the focus.
    for (uint32_t x = 0; x < kSize; x += 4)
    {
        part.mViewX = float(x) / float(kSize);
        part.mViewWidth = 2.0f / float(kSize);
        device.SetRenderTargetSetup(&part);
        clear.mFlags = kClearTarget;
        clear.mColour[0] = clear.mColour[1] = clear.mColour[2] = 1.0f;
        device.Clear(clear);
    }
    part.mViewX = 0.0f;
    part.mViewWidth = 0.5f;
    device.SetRenderTargetSetup(&part);
    clear.mFlags = kClearZBuffer;
    clear.mDepth = 0.9f;
    device.Clear(clear);
    device.SetRenderTargetSetup(nullptr);
    const RenderTest::sPixels pixels = Show();
    RenderTest::SavePicture(pixels, "depth_of_field.png");
    const auto contrast = [&pixels](uint32_t from) {
        int low = 255, high = 0;
        for (uint32_t x = from; x < from + 8; ++x)
        {
            low = std::min(low, int(Grey(pixels.At(x, kSize / 2))));
            high = std::max(high, int(Grey(pixels.At(x, kSize / 2))));
        }
        return high - low;
    };
    EXPECT_GE(contrast(8), 240) << "in focus, the stripes stay sharp";
    EXPECT_LE(contrast(kSize - 16), 100) << "far from the focus, they blur together";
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
    EXPECT_EQ(mChain->BloomTarget()->Desc().mWidth, kSize / 16) << "an eighth, below three levels";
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

namespace
{
TEST(GaussianTaps, WeightsSumToOneAroundTheCentreTap)
{
    const tGaussianTaps box = BuildGaussianTaps(0.25f, 0.0f, 0.0f);
    for (const Vector4& t : box)
        EXPECT_FLOAT_EQ(t.z, 1.0f / 13.0f) << "sigma 0 is a box";
    EXPECT_FLOAT_EQ(box[6].x, 0.0f);
    EXPECT_FLOAT_EQ(box[5].x, 0.25f);
    EXPECT_FLOAT_EQ(box[7].x, -0.25f);
    EXPECT_FLOAT_EQ(box[0].x, 1.5f);
    const tGaussianTaps bell = BuildGaussianTaps(0.0f, 0.5f, 2.0f);
    float sum = 0.0f;
    for (const Vector4& t : bell)
        sum += t.z;
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_GT(bell[6].z, bell[5].z);
    EXPECT_FLOAT_EQ(bell[4].z, bell[8].z);
    EXPECT_FLOAT_EQ(bell[12].y, -3.0f);
    // A sigma so small that every weight but the centre's underflows keeps the centre alone, never NaN.
    const tGaussianTaps needle = BuildGaussianTaps(1.0f, 0.0f, 1e-20f);
    EXPECT_FLOAT_EQ(needle[6].z, 1.0f);
    EXPECT_FLOAT_EQ(needle[0].z, 0.0f);
}
} // namespace
