// The 2D layer's widescreen flag follows the display mode the game's device opens and every mode it
// changes to, so the menus and the HUD are laid out in the widened space on a wide display and not
// stretched sideways.
#include "../../render/render_test_support.h"
#include "frontend/draw/menu_space.h"
#include "game/render/render_setup.h"
#include "render/device/render_device.h"
#include "render/legacy/legacy_transforms.h"

#include <gtest/gtest.h>

namespace
{

struct sMode
{
    uint32_t mWidth, mHeight;
    bool mWide;
};

constexpr sMode kModes[] = {
    {1920, 1080, true}, {1280, 720, true}, {1680, 1050, true},  {720, 480, true},
    {1024, 768, false}, {640, 480, false}, {1280, 1024, false}, {700, 500, false}, // exactly 1.4
};

TEST(DisplayMode, TheWidescreenFlagFollowsTheModeTheDeviceOpensAndEveryChange)
{
    SetWidescreenOutput(false);
    for (const sMode& mode : kModes)
    {
        SCOPED_TRACE(std::to_string(mode.mWidth) + "x" + std::to_string(mode.mHeight));
        // The game's set-up on the null device: the reset hook installed and run once.
        RenderTest::cRendererScope renderer(false, mode.mWidth, mode.mHeight);
        ASSERT_TRUE(renderer.Up());
        cRenderDevice* device = cRenderDevice::Current();
        device->SetAfterResetCallback(&AfterDeviceReset);
        AfterDeviceReset();
        EXPECT_EQ(WidescreenOutput(), mode.mWide);
        EXPECT_FLOAT_EQ(ScreenLeftWide(true), mode.mWide ? -0.125f : 0.0f);
        EXPECT_FLOAT_EQ(SafeAreaRight(true), mode.mWide ? 1.125f - 1.25f * kTitleSafeMargin : 1.0f - kTitleSafeMargin);
        EXPECT_EQ(IsWideAspect(), mode.mWide);

        // A new mode (the window dragged to another shape) renews the flag, both ways.
        sRenderDeviceSettings settings = device->Settings();
        settings.mWidth = mode.mWide ? 1024 : 1920;
        settings.mHeight = mode.mWide ? 768 : 1080;
        ASSERT_TRUE(device->ChangeSettings(settings));
        EXPECT_EQ(WidescreenOutput(), !mode.mWide);
    }
    SetWidescreenOutput(false);
}

} // namespace
