#include "platform/gfx/format_info.h"

#include <array>

namespace Gfx
{
namespace
{

constexpr std::array<sFormatInfo, size_t(eFormat::Count)> MakeTable()
{
    std::array<sFormatInfo, size_t(eFormat::Count)> t{};
    auto set = [&t](eFormat f, uint8_t bytes, const char* name) {
        t[size_t(f)].mBlockBytes = bytes;
        t[size_t(f)].mName = name;
    };
    set(eFormat::A8R8G8B8, 4, "A8R8G8B8");
    set(eFormat::X8R8G8B8, 4, "X8R8G8B8");
    set(eFormat::R8G8B8, 3, "R8G8B8");
    set(eFormat::R5G6B5, 2, "R5G6B5");
    set(eFormat::X1R5G5B5, 2, "X1R5G5B5");
    set(eFormat::A1R5G5B5, 2, "A1R5G5B5");
    set(eFormat::A4R4G4B4, 2, "A4R4G4B4");
    set(eFormat::X4R4G4B4, 2, "X4R4G4B4");
    set(eFormat::A8, 1, "A8");
    set(eFormat::P8, 1, "P8");
    set(eFormat::V8U8, 2, "V8U8");
    set(eFormat::Q8W8V8U8, 4, "Q8W8V8U8");
    set(eFormat::V16U16, 4, "V16U16");
    set(eFormat::A2W10V10U10, 4, "A2W10V10U10");
    set(eFormat::Q16W16V16U16, 8, "Q16W16V16U16");
    set(eFormat::A2B10G10R10, 4, "A2B10G10R10");
    set(eFormat::A16B16G16R16, 8, "A16B16G16R16");
    set(eFormat::G16R16, 4, "G16R16");
    set(eFormat::R16F, 2, "R16F");
    set(eFormat::G16R16F, 4, "G16R16F");
    set(eFormat::A16B16G16R16F, 8, "A16B16G16R16F");
    set(eFormat::R32F, 4, "R32F");
    set(eFormat::G32R32F, 8, "G32R32F");
    set(eFormat::A32B32G32R32F, 16, "A32B32G32R32F");
    set(eFormat::DXT1, 8, "DXT1");
    set(eFormat::DXT2, 16, "DXT2");
    set(eFormat::DXT3, 16, "DXT3");
    set(eFormat::DXT4, 16, "DXT4");
    set(eFormat::DXT5, 16, "DXT5");
    set(eFormat::YUY2, 2, "YUY2");
    set(eFormat::D16, 2, "D16");
    set(eFormat::D24S8, 4, "D24S8");
    set(eFormat::D24X8, 4, "D24X8");
    set(eFormat::D24FS8, 4, "D24FS8");
    set(eFormat::D32, 4, "D32");
    set(eFormat::D15S1, 2, "D15S1");
    set(eFormat::D24X4S4, 4, "D24X4S4");
    set(eFormat::VendorDepth16, 2, "VendorDepth16");
    set(eFormat::VendorDepth24, 4, "VendorDepth24");
    for (eFormat f : {eFormat::DXT1, eFormat::DXT2, eFormat::DXT3, eFormat::DXT4, eFormat::DXT5})
        t[size_t(f)].mCompressed = true;
    for (eFormat f : {eFormat::D16, eFormat::D24S8, eFormat::D24X8, eFormat::D24FS8, eFormat::D32, eFormat::D15S1,
                      eFormat::D24X4S4, eFormat::VendorDepth16, eFormat::VendorDepth24})
        t[size_t(f)].mDepth = true;
    for (eFormat f : {eFormat::D24S8, eFormat::D24FS8, eFormat::D15S1, eFormat::D24X4S4})
        t[size_t(f)].mStencil = true;
    return t;
}

constexpr auto kTable = MakeTable();

} // namespace

const sFormatInfo& FormatInfo(eFormat format)
{
    const size_t i = size_t(format);
    return kTable[i < kTable.size() ? i : 0];
}

uint32_t FormatPitch(eFormat format, uint32_t width)
{
    const sFormatInfo& info = FormatInfo(format);
    return info.mCompressed ? ((width + 3) / 4) * info.mBlockBytes : width * info.mBlockBytes;
}

uint32_t FormatRows(eFormat format, uint32_t height)
{
    return FormatInfo(format).mCompressed ? (height + 3) / 4 : height;
}

size_t FormatLevelBytes(eFormat format, uint32_t width, uint32_t height)
{
    return size_t(FormatPitch(format, width)) * FormatRows(format, height);
}

uint32_t FullChainLevels(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    uint32_t extent = width > height ? width : height;
    while (extent > 1)
    {
        extent >>= 1;
        ++levels;
    }
    return levels;
}

} // namespace Gfx
