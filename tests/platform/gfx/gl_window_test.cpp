// The OpenGL device in the game's own window: Present shows the back buffer the right way up.

#include "gfx_test_support.h"

#include "platform/platform.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace GfxTest
{
namespace
{

TEST(GlWindow, PresentShowsTheTopRowAtTheTopOfTheWindow)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    // Left started: shutting down would unload the driver before the leak check can name its allocations.
    ASSERT_TRUE(Platform::Startup({true, true}));
    Platform::cWindow window;
    Platform::sWindowDesc desc;
    desc.mClientWidth = 64;
    desc.mClientHeight = 64;
    desc.mApi = Platform::eWindowApi::OpenGL;
    ASSERT_TRUE(window.Create(desc));
    window.Show();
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

} // namespace
} // namespace GfxTest
