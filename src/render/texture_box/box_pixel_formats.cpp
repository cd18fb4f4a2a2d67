#include "render/texture_box/box_pixel_formats.h"

#include <cstddef>

using Gfx::eFormat;

Gfx::eFormat BoxPixelFormatToDevice(eBoxPixelFormat format)
{
    switch (format)
    {
    case eBoxPixelFormat::A4R4G4B4: return eFormat::A4R4G4B4;
    case eBoxPixelFormat::R5G6B5: return eFormat::R5G6B5;
    case eBoxPixelFormat::A1R5G5B5: return eFormat::A1R5G5B5;
    case eBoxPixelFormat::R8G8B8: return eFormat::R8G8B8;
    case eBoxPixelFormat::A8R8G8B8: return eFormat::A8R8G8B8;
    case eBoxPixelFormat::P8: return eFormat::P8;
    case eBoxPixelFormat::DXT1: return eFormat::DXT1;
    case eBoxPixelFormat::DXT5: return eFormat::DXT5;
    case eBoxPixelFormat::YUY2: return eFormat::YUY2;
    case eBoxPixelFormat::A8: return eFormat::A8;
    default: return eFormat::Unknown;
    }
}

uint32_t BoxPixelFormatBits(eBoxPixelFormat format)
{
    switch (format)
    {
    case eBoxPixelFormat::A4R4G4B4:
    case eBoxPixelFormat::R5G6B5:
    case eBoxPixelFormat::A1R5G5B5: return 16;
    case eBoxPixelFormat::R8G8B8: return 24;
    case eBoxPixelFormat::A8R8G8B8: return 32;
    case eBoxPixelFormat::P8:
    case eBoxPixelFormat::DXT5:
    case eBoxPixelFormat::A8: return 8;
    // A block of 4 x 4 pixels in 8 bytes.
    case eBoxPixelFormat::DXT1:
    case eBoxPixelFormat::P4: return 4;
    default: return 0;
    }
}

eBoxPixelFormat BoxPixelFormatForBits(uint32_t bits, bool alpha)
{
    switch (bits)
    {
    case 4: return eBoxPixelFormat::P4;
    case 8: return eBoxPixelFormat::P8;
    case 16: return alpha ? eBoxPixelFormat::A1R5G5B5 : eBoxPixelFormat::R5G6B5;
    case 24: return eBoxPixelFormat::R8G8B8;
    case 32: return eBoxPixelFormat::A8R8G8B8;
    default: return eBoxPixelFormat::None;
    }
}

Gfx::eFormat DeviceFormatForColourBits(uint32_t colourBits, uint32_t alphaBits)
{
    if (colourBits == 12 && alphaBits == 0)
        return eFormat::X4R4G4B4;
    if (colourBits == 12 && alphaBits == 4)
        return eFormat::A4R4G4B4;
    if (colourBits == 15 && alphaBits == 1)
        return eFormat::A1R5G5B5;
    if (colourBits == 16)
        return eFormat::R5G6B5;
    if (colourBits == 24 && alphaBits == 0)
        return eFormat::R8G8B8;
    if (colourBits == 24 && alphaBits == 8)
        return eFormat::A8R8G8B8;
    if (colourBits == 32)
        return eFormat::X8R8G8B8;
    return eFormat::Unknown;
}

Gfx::eFormat DeviceFormatForBits(uint32_t bits, bool alpha)
{
    switch (bits)
    {
    case 16: return alpha ? eFormat::A1R5G5B5 : eFormat::R5G6B5;
    case 24: return eFormat::R8G8B8;
    case 32: return alpha ? eFormat::A8R8G8B8 : eFormat::X8R8G8B8;
    default: return eFormat::Unknown;
    }
}

Gfx::eFormat DepthFormatForBits(uint32_t depthBits, uint32_t stencilBits)
{
    if (depthBits == 32)
        return eFormat::D32;
    if (depthBits == 24 && stencilBits == 0)
        return eFormat::D24X8;
    if (depthBits == 24 && stencilBits == 4)
        return eFormat::D24X4S4;
    if (depthBits == 24 && stencilBits == 8)
        return eFormat::D24S8;
    if (depthBits == 15 && stencilBits == 1)
        return eFormat::D15S1;
    return eFormat::D16;
}

const std::array<Gfx::sVertexElement, 3> kBoxVertexElements = {{
    {0, uint16_t(offsetof(sBoxVertex, mX)), Gfx::eElementType::Float3, Gfx::eElementUsage::Position, 0},
    {0, uint16_t(offsetof(sBoxVertex, mColour)), Gfx::eElementType::Colour, Gfx::eElementUsage::Colour, 0},
    {0, uint16_t(offsetof(sBoxVertex, mU)), Gfx::eElementType::Float2, Gfx::eElementUsage::TexCoord, 0},
}};
