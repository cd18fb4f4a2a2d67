// The OpenGL device in the game's own window: Present shows the back buffer the right way up, and full screen
// covers the desktop in the desktop's own mode, which it never changes.

#include "gfx_test_support.h"

#include "platform/platform.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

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
