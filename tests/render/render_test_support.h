#pragma once
// Shared by the renderer's tests: a renderer started on the null device or on the OpenGL one (Mesa's software
// renderer, off screen), pixel read-back and pictures written for looking at.

#include "render/renderer/renderer.h"

#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/null/null_device.h"
#include "platform/gfx/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace RenderTest
{

inline std::unique_ptr<Gfx::IDevice> MakeDevice(bool gl, uint32_t width, uint32_t height)
{
    Gfx::sDeviceSettings settings;
    settings.mWidth = width;
    settings.mHeight = height;
    settings.mVerticalSync = false;
    if (!gl)
        return Gfx::CreateNullDevice(settings);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::string reason;
    return Gfx::CreateGlDevice(settings, nullptr, &reason);
}

/// Starts the renderer for one test and shuts it down after.
class cRendererScope
{
public:
    cRendererScope(bool gl, uint32_t width = 64, uint32_t height = 64)
    {
        auto device = MakeDevice(gl, width, height);
        if (!device)
            return;
        sRenderDeviceSettings settings;
        settings.mWidth = width;
        settings.mHeight = height;
        settings.mVerticalSync = false;
        mUp = InitRenderer(settings, std::move(device));
    }
    ~cRendererScope() { ShutdownRenderer(); }
    bool Up() const { return mUp; }
    Gfx::IDevice& Gfx() const { return *cRenderDevice::Current()->Device(); }

private:
    bool mUp = false;
};

/// Skips the test when no OpenGL device can be made here.
#define RENDER_REQUIRE_GL(scope)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(scope).Up())                                                                                             \
        {                                                                                                              \
            if (!std::getenv("DISPLAY"))                                                                               \
                GTEST_SKIP() << "no display";                                                                          \
            FAIL() << "no OpenGL device";                                                                              \
        }                                                                                                              \
    } while (0)

struct sPixels
{
    uint32_t mWidth = 0, mHeight = 0;
    std::vector<uint8_t> mBgra;
    /// 0xAARRGGBB
    uint32_t At(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = &mBgra[(size_t(y) * mWidth + x) * 4];
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

inline sPixels ReadBack(Gfx::IDevice& device)
{
    sPixels out;
    const Gfx::cTexture* back = device.BackBuffer();
    out.mWidth = back->Width();
    out.mHeight = back->Height();
    Gfx::sRect rect{0, 0, int32_t(out.mWidth), int32_t(out.mHeight)};
    EXPECT_TRUE(device.ReadPixels(nullptr, rect, out.mBgra));
    return out;
}

/// Writes the picture beside the test programs, for looking at.
inline void SavePicture(const sPixels& pixels, const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(KORVAN_BINARY_DIR) / "render_pictures";
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(
        Gfx::WritePng((folder / name).string(), pixels.mWidth, pixels.mHeight, pixels.mBgra.data(), false, &error))
        << error;
}

inline int ChannelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return worst;
}

} // namespace RenderTest
