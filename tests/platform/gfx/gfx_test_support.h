#pragma once
// Shared by the device tests: making devices, drawing screen-space quads and checking pixels.

#include "platform/gfx/device.h"
#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/null/null_device.h"
#include "platform/gfx/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GfxTest
{

using namespace Gfx;

inline std::unique_ptr<IDevice> MakeGlDevice(uint32_t width = 64, uint32_t height = 64, std::string* reason = nullptr)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    sDeviceSettings settings;
    settings.mWidth = width;
    settings.mHeight = height;
    settings.mVerticalSync = false;
    std::string why;
    auto device = CreateGlDevice(settings, nullptr, &why);
    if (reason)
        *reason = why;
    return device;
}

inline std::unique_ptr<IDevice> MakeNullDevice(uint32_t width = 64, uint32_t height = 64)
{
    sDeviceSettings settings;
    settings.mWidth = width;
    settings.mHeight = height;
    return CreateNullDevice(settings);
}

/// A colour target of the lost pool.
inline std::unique_ptr<cTexture> MakeTarget(IDevice& device, uint32_t width, uint32_t height)
{
    sTextureDesc desc;
    desc.mWidth = width;
    desc.mHeight = height;
    desc.mUsage = kUsageRenderTarget;
    desc.mPool = ePool::Lost;
    return device.CreateTexture(desc);
}

/// An A8R8G8B8 texture of one level holding the given texels, rows from the top.
inline std::unique_ptr<cTexture> MakeFilled(IDevice& device, uint32_t width, uint32_t height, const uint32_t* texels)
{
    sTextureDesc desc;
    desc.mWidth = width;
    desc.mHeight = height;
    auto texture = device.CreateTexture(desc);
    if (texture)
    {
        std::memcpy(texture->Lock(0).mBits, texels, size_t(width) * height * 4);
        texture->Unlock(0);
    }
    return texture;
}

/// One vertex in screen pixels (converted to clip space when drawn), with a colour and a texture coordinate.
struct sVertex
{
    float x, y, z, w;
    uint32_t colour; ///< 0xAARRGGBB
    float u, v;
};

constexpr sVertexElement kElements[] = {
    {0, 0, eElementType::Float4, eElementUsage::Position, 0},
    {0, 16, eElementType::Colour, eElementUsage::Colour, 0},
    {0, 20, eElementType::Float2, eElementUsage::TexCoord, 0},
};

inline const char* const kPlainVertex = R"(
void main()
{
    gl_Position = kvInPosition;
    kvColour0 = kvInColour0;
    kvTex0 = kvInTexCoord0;
}
)";

inline const char* const kColourPixel = "void main() { kvOut = kvColour0; }\n";
inline const char* const kTexturedPixel = R"(
uniform sampler2D kvSampler0;
void main() { kvOut = texture(kvSampler0, kvTex0.xy) * kvColour0; }
)";

/// A device with the plain programs and the vertex layout above, drawing quads given in pixels.
class cPainter
{
public:
    explicit cPainter(IDevice& device) : mDevice(device)
    {
        std::string log;
        mLayout = device.CreateVertexLayout(kElements);
        mVertex = device.CreateVertexProgram(kPlainVertex, &log);
        EXPECT_TRUE(mVertex) << log;
        mColour = device.CreatePixelProgram(kColourPixel, &log);
        EXPECT_TRUE(mColour) << log;
        mTextured = device.CreatePixelProgram(kTexturedPixel, &log);
        EXPECT_TRUE(mTextured) << log;
    }

    void UseColour()
    {
        mDevice.SetVertexLayout(mLayout.get());
        mDevice.SetVertexProgram(mVertex.get());
        mDevice.SetPixelProgram(mColour.get());
    }
    void UseTexture(cTexture* texture)
    {
        mDevice.SetVertexLayout(mLayout.get());
        mDevice.SetVertexProgram(mVertex.get());
        mDevice.SetPixelProgram(mTextured.get());
        mDevice.SetTexture(0, texture);
    }

    /// Pixel-space position on the current viewport to a vertex.
    sVertex At(float px, float py, float z, uint32_t colour, float u = 0, float v = 0) const
    {
        const sViewport& vp = mDevice.Viewport();
        return {px / float(vp.mWidth) * 2.0f - 1.0f, 1.0f - py / float(vp.mHeight) * 2.0f, z, 1.0f, colour, u, v};
    }

    /// A rectangle from (x0, y0) to (x1, y1) in pixels; clockwise on the screen.
    void Quad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.5f, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1)
    {
        const sVertex v[4] = {At(x0, y0, z, colour, u0, v0), At(x1, y0, z, colour, u1, v0),
                              At(x0, y1, z, colour, u0, v1), At(x1, y1, z, colour, u1, v1)};
        mDevice.DrawFromMemory(ePrimitive::TriangleStrip, 2, v, sizeof(sVertex));
    }

    IDevice& mDevice;
    std::unique_ptr<cVertexLayout> mLayout;
    std::unique_ptr<cVertexProgram> mVertex;
    std::unique_ptr<cPixelProgram> mColour, mTextured;
};

/// Pixels of a colour target as 0xAARRGGBB, rows from the top.
class cPicture
{
public:
    cPicture(IDevice& device, cTexture* target = nullptr)
    {
        cTexture* t = target ? target : device.BackBuffer();
        mWidth = t->Width();
        mHeight = t->Height();
        EXPECT_TRUE(device.ReadPixels(t, {0, 0, int32_t(mWidth), int32_t(mHeight)}, mBgra));
        mBgra.resize(size_t(mWidth) * mHeight * 4);
    }
    uint32_t At(uint32_t x, uint32_t y) const
    {
        uint32_t v;
        std::memcpy(&v, &mBgra[(size_t(y) * mWidth + x) * 4], 4);
        return v;
    }
    /// Saved beside the test programs, for looking at.
    void Save(const std::string& name) const
    {
        const std::filesystem::path folder = std::filesystem::path(KORVAN_BINARY_DIR) / "tests" / "gfx_pictures";
        std::error_code ignored; // Another test may make the folder at the same moment
        std::filesystem::create_directories(folder, ignored);
        std::string error;
        EXPECT_TRUE(WritePng((folder / (name + ".png")).string(), mWidth, mHeight, mBgra.data(), false, &error))
            << error;
    }
    uint32_t mWidth = 0, mHeight = 0;
    std::vector<uint8_t> mBgra;
};

/// Channel-wise closeness, for blends whose rounding may differ by one step.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

inline std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

} // namespace GfxTest
