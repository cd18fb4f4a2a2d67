#include "render/texture/texture_detail.h"

#include "render/resources/current_device.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <array>

namespace
{
TypedTweakVariable<int> gTextureResolution(2, "GraphicsDetail/TextureResolution", 0, 3);
int gCapOffset = 0;
bool gCapActive = false;
std::array<uint32_t, 16> gClampedBytes{};

uint32_t NextPowerOfTwo(uint32_t v)
{
    uint32_t p = 1;
    while (p < v && p < 0x80000000u)
        p <<= 1;
    return p;
}
} // namespace

int TextureDetailLevel()
{
    if (!gCapActive)
        return 3;
    return std::clamp(gTextureResolution.Value() + gCapOffset, 0, 3);
}

void SetTextureSizeCap(int levelOffset)
{
    gCapOffset = levelOffset;
}

void SetTextureDetailCapActive(bool active)
{
    gCapActive = active;
    if (active)
        gCapOffset = 0;
}

sClampedSize ClampTextureSize(uint32_t width, uint32_t height, uint32_t levels)
{
    uint32_t maxW = 4096, maxH = 4096;
    if (const Gfx::IDevice* device = CurrentGfxDevice())
    {
        maxW = device->Caps().mMaxTextureWidth;
        maxH = device->Caps().mMaxTextureHeight;
    }
    const int level = TextureDetailLevel();
    if (level < 3)
    {
        const uint32_t limit = 256u << (level == 0 ? 0 : level + 1);
        maxW = std::min(maxW, limit);
        maxH = std::min(maxH, limit);
    }
    sClampedSize out{NextPowerOfTwo(width), NextPowerOfTwo(height), 0};
    while ((out.mWidth > maxW || out.mHeight > maxH) && out.mWidth > 4 && out.mHeight > 4 && out.mDropped + 1 < levels)
    {
        out.mWidth /= 2;
        out.mHeight /= 2;
        ++out.mDropped;
    }
    return out;
}

float TextureBytesPerPixel(Gfx::eFormat format)
{
    using Gfx::eFormat;
    switch (format)
    {
    case eFormat::A8R8G8B8:
    case eFormat::X8R8G8B8:
    case eFormat::Q8W8V8U8:
    case eFormat::V16U16:
    case eFormat::A2W10V10U10:
    case eFormat::A2B10G10R10:
    case eFormat::A16B16G16R16:
    case eFormat::D24S8:
    case eFormat::D24X8:
    case eFormat::D24FS8:
    case eFormat::R32F:
    case eFormat::VendorDepth24: return 4.0f;
    case eFormat::V8U8:
    case eFormat::D16:
    case eFormat::R16F:
    case eFormat::VendorDepth16: return 2.0f;
    case eFormat::DXT1: return 0.5f;
    case eFormat::Q16W16V16U16:
    case eFormat::A16B16G16R16F: return 8.0f;
    case eFormat::A32B32G32R32F: return 16.0f;
    default: return 1.0f;
    }
}

void AddTextureMemoryStats(float bytesPerPixel, uint32_t width, uint32_t height)
{
    uint32_t w = width ? width : 1, h = height ? height : 1;
    while (w > 1 || h > 1)
    {
        const uint32_t bytes = uint32_t(bytesPerPixel * float(w) * float(h));
        for (uint32_t i = 0; i < gClampedBytes.size(); ++i)
            if (w <= (1u << i) || h <= (1u << i))
                gClampedBytes[i] += bytes;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
}

void ResetTextureMemoryStats()
{
    gClampedBytes.fill(0);
}

uint32_t ClampedTextureMemory(uint32_t i)
{
    return i < gClampedBytes.size() ? gClampedBytes[i] : 0;
}

void PrintClampedTextureMemory()
{
    DebugPrintf("\nClamped Texture consumption..\n");
    for (uint32_t i = 7; i <= 12; ++i)
        DebugPrintf("\t2D Textures clamped to %dx%d would consume %.2fmb\n", 1 << i, 1 << i,
                    double(gClampedBytes[i]) / double(1 << 20));
}
