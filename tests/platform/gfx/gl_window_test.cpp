// The OpenGL device in the game's own window: Present shows the back buffer the right way up, a frame drawn
// straight into the window reads back as the back buffer's texture gives it, and full screen covers the
// desktop in the desktop's own mode, which it never changes.

#include "gfx_test_support.h"

#include "platform/platform.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <functional>

namespace GfxTest
{
namespace
{

/// A shown window made for OpenGL; false without a display.
bool OpenWindow(Platform::cWindow& window, int width, int height)
{
    if (!std::getenv("DISPLAY"))
        return false;
    // Left started: shutting down would unload the driver before the leak check can name its allocations.
    if (!Platform::Startup({true, true}))
        return false;
    Platform::sWindowDesc desc;
    desc.mClientWidth = width;
    desc.mClientHeight = height;
    desc.mApi = Platform::eWindowApi::OpenGL;
    if (!window.Create(desc))
        return false;
    window.Show();
    return true;
}

TEST(GlWindow, PresentShowsTheTopRowAtTheTopOfTheWindow)
{
    Platform::cWindow window;
    if (!OpenWindow(window, 64, 64))
        GTEST_SKIP() << "no display";
    sDeviceSettings settings;
    settings.mWidth = 64;
    settings.mHeight = 64;
    settings.mVerticalSync = false;
    std::string reason;
    auto device = CreateGlDeviceForWindow(settings, window, &reason);
    ASSERT_TRUE(device) << reason;
    cPainter paint(*device);
    device->Clear(kClearColour | kClearDepth, 0xFF000000, 1.0f, 0);
    paint.UseColour();
    paint.Quad(0, 0, 64, 16, 0xFFFF0000);
    // The window must be on the screen before what is shown in it can be read.
    for (int i = 0; i < 20; ++i)
    {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    ASSERT_TRUE(device->Present());
    // The window's back buffer, which this renderer keeps through the swap; OpenGL counts its rows from the
    // bottom.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    uint8_t top[4] = {}, bottom[4] = {};
    glReadPixels(8, 60, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, top);
    glReadPixels(8, 4, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, bottom);
    EXPECT_EQ(top[2], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(bottom[2], 0);

    Platform::cWindow closed;
    EXPECT_FALSE(CreateGlDeviceForWindow(settings, closed, &reason));
    EXPECT_FALSE(reason.empty());
}

constexpr uint32_t kSide = 64;

/// Reads texel by texel: the quad's coordinates fall a quarter of a texel into each texel.
const char* const kTexelPixel = R"(
uniform sampler2D kvSampler0;
void main() { kvOut = texelFetch(kvSampler0, ivec2(kvTex0.xy * vec2(textureSize(kvSampler0, 0))), 0); }
)";

/// What every frame of the game starts with: the back buffer cleared with its depth and stencil. Then
/// flat drawing as the picture's last passes and overlays do, with depth tests off: a quad in a viewport of
/// the lower right quarter, one under a scissor, a triangle each way round with counter-clockwise culling,
/// and a texture read texel by texel over the upper half.
void DrawFlat(IDevice& device, cPainter& paint, cTexture* texture, cPixelProgram* texel)
{
    device.Clear(kClearColour | kClearDepth | kClearStencil, 0xFF102030, 1.0f, 0);
    device.SetRenderState(eRenderState::DepthTest, 0);
    device.SetRenderState(eRenderState::DepthWrite, 0);
    paint.UseTexture(texture);
    device.SetPixelProgram(texel);
    const float quarter = 0.25f / float(kSide);
    paint.Quad(0, 0, float(kSide), float(kSide) / 2, 0xFFFFFFFF, 0.5f, quarter, quarter, 1.0f + quarter,
               0.5f + quarter);
    device.SetTexture(0, nullptr);
    paint.UseColour();
    device.SetViewport({kSide / 2, kSide / 2, kSide / 2, kSide / 2, 0.0f, 1.0f});
    paint.Quad(4, 4, 20, 12, 0xFFFF0000);
    device.SetViewport({0, 0, kSide, kSide, 0.0f, 1.0f});
    device.SetRenderState(eRenderState::ScissorTest, 1);
    device.SetScissor({2, 40, 10, 60});
    paint.Quad(0, 36, 30, 62, 0xFF00FF00);
    device.SetRenderState(eRenderState::ScissorTest, 0);
    device.SetRenderState(eRenderState::Cull, uint32_t(eCull::CounterClockwise));
    const sVertex tris[6] = {paint.At(12, 34, 0.5f, 0xFF0000FF), paint.At(28, 34, 0.5f, 0xFF0000FF),
                             paint.At(12, 50, 0.5f, 0xFF0000FF), paint.At(14, 52, 0.5f, 0xFFFFFF00),
                             paint.At(30, 52, 0.5f, 0xFFFFFF00), paint.At(30, 36, 0.5f, 0xFFFFFF00)};
    device.DrawFromMemory(ePrimitive::Triangles, 2, tris, sizeof(sVertex));
    device.SetRenderState(eRenderState::Cull, uint32_t(eCull::None));
}

/// The frames, each drawn and then presented; the picture is read back after the present. Frame 1 goes on
/// to test depth in the back buffer, frame 2 copies from it: both need the back buffer as a texture.
std::vector<std::vector<uint8_t>> DrawFrames(IDevice& device, std::initializer_list<size_t> which)
{
    cPainter paint(device);
    std::string log;
    auto texel = device.CreatePixelProgram(kTexelPixel, &log);
    EXPECT_TRUE(texel) << log;
    std::vector<uint32_t> texels(kSide * kSide);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
            texels[y * kSide + x] = 0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) & 1) * 255;
    auto texture = MakeFilled(device, kSide, kSide, texels.data());
    auto copy = MakeTarget(device, 16, 16);
    const std::function<void()> frames[] = {
        [&] { DrawFlat(device, paint, texture.get(), texel.get()); },
        [&] {
            DrawFlat(device, paint, texture.get(), texel.get());
            device.SetRenderState(eRenderState::DepthTest, 1);
            device.SetRenderState(eRenderState::DepthWrite, 1);
            paint.Quad(36, 36, 60, 60, 0xFFFF00FF, 0.3f);
            paint.Quad(40, 40, 64, 64, 0xFF00FFFF, 0.6f);
        },
        [&] {
            DrawFlat(device, paint, texture.get(), texel.get());
            const sRect from{0, 24, 16, 40};
            EXPECT_TRUE(device.Copy(nullptr, &from, copy.get(), nullptr, eFilter::Point));
            paint.UseTexture(copy.get());
            paint.Quad(44, 44, 60, 60, 0xFFFFFFFF);
        },
    };
    std::vector<std::vector<uint8_t>> pictures;
    for (size_t frame : which)
    {
        frames[frame]();
        EXPECT_TRUE(device.Present());
        pictures.push_back(cPicture(device).mBgra);
    }
    return pictures;
}

TEST(GlWindow, AFrameDrawnIntoTheWindowReadsBackAsTheBackBufferTextureGivesIt)
{
    std::vector<std::vector<uint8_t>> expected;
    {
        std::string reason;
        auto hidden = MakeGlDevice(kSide, kSide, &reason);
        if (!hidden)
            GTEST_SKIP() << reason;
        expected = DrawFrames(*hidden, {0, 1, 2});
    }
    Platform::cWindow window;
    if (!OpenWindow(window, int(kSide), int(kSide)))
        GTEST_SKIP() << "no display";
    for (int i = 0; i < 20; ++i)
    {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    sDeviceSettings settings;
    settings.mWidth = settings.mHeight = kSide;
    settings.mVerticalSync = false;
    // A frame that takes the back buffer back makes the next ones keep it: each is the second of its device.
    for (size_t taking : {1u, 2u})
    {
        std::string reason;
        auto device = CreateGlDeviceForWindow(settings, window, &reason);
        ASSERT_TRUE(device) << reason;
        const std::vector<std::vector<uint8_t>> pictures = DrawFrames(*device, {0, taking});
        ASSERT_EQ(pictures.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            const size_t frame = i == 0 ? 0 : taking;
            ASSERT_EQ(pictures[i].size(), expected[frame].size());
            for (size_t b = 0; b < pictures[i].size(); ++b)
                ASSERT_EQ(int(pictures[i][b]), int(expected[frame][b]))
                    << "frame " << frame << ", pixel " << b / 4 % kSide << "," << b / 4 / kSide;
        }
    }
}

TEST(GlWindow, FullScreenTakesTheDesktopAsItIsAndLeavesItSo)
{
    Platform::cWindow window;
    if (!OpenWindow(window, 96, 64))
        GTEST_SKIP() << "no display";
    SDL_DisplayMode before{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &before), 0) << SDL_GetError();
    const auto settle = [] {
        for (int i = 0; i < 40; ++i)
        {
            SDL_PumpEvents();
            SDL_Delay(5);
        }
    };
    settle();
    window.SetFullScreen(true);
    settle();
    SDL_DisplayMode during{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &during), 0);
    EXPECT_EQ(during.w, before.w);
    EXPECT_EQ(during.h, before.h);
    EXPECT_EQ(during.refresh_rate, before.refresh_rate);
    // The picture follows the window to the desktop's size.
    int width = 0, height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, before.w) << "full screen covers the desktop";
    EXPECT_EQ(height, before.h);
    sDeviceSettings settings;
    settings.mWidth = uint32_t(width);
    settings.mHeight = uint32_t(height);
    settings.mVerticalSync = false;
    std::string reason;
    auto device = CreateGlDeviceForWindow(settings, window, &reason);
    ASSERT_TRUE(device) << reason;
    device->Clear(kClearColour, 0xFF0000FFu, 1.0f, 0);
    EXPECT_TRUE(device->Present());
    // Back in a window (the game then puts back its size and place itself), the desktop kept its mode.
    window.SetFullScreen(false);
    settle();
    SDL_DisplayMode after{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &after), 0);
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.h, before.h);
}

} // namespace
} // namespace GfxTest
