#pragma once
// The OpenGL device of the drawing tests, on Mesa's software renderer. Without one the test is skipped when
// there is no display and fails when there is one; the caller then returns.

#include "platform/gfx/device.h"
#include "platform/gfx/gl/gl_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

inline void MakeTestGlDevice(uint32_t width, uint32_t height, std::unique_ptr<Gfx::IDevice>& device)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    Gfx::sDeviceSettings settings;
    settings.mWidth = width;
    settings.mHeight = height;
    settings.mVerticalSync = false;
    std::string reason;
    device = Gfx::CreateGlDevice(settings, nullptr, &reason);
    if (!device && !std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display: " << reason;
    if (!device)
        GTEST_FAIL() << reason;
}
