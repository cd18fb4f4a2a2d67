#pragma once
// The texture-box system's own numbering of pixel formats, and the conversions between it, bit depths and
// device formats that come with it.

#include "platform/gfx/types.h"

#include <array>
#include <cstdint>

enum class eBoxPixelFormat : uint32_t
{
    None = 0, ///< Not a format
    A4R4G4B4 = 1,
    R5G6B5 = 2,
    A1R5G5B5 = 3,
    R8G8B8 = 4,
    A8R8G8B8 = 5,
    P8 = 6,
    P4 = 7, ///< Four bits a pixel, palettised; the device has no format for it
    DXT1 = 8,
    DXT5 = 9,
    YUY2 = 10,
    Unformatted = 11,
    A8 = 12,
};

/// Unknown for P4, Unformatted and any number outside the list.
Gfx::eFormat BoxPixelFormatToDevice(eBoxPixelFormat format);
/// 0 for the formats without a fixed size and for numbers outside the list.
uint32_t BoxPixelFormatBits(eBoxPixelFormat format);
/// The palettised or plain format of that many bits; None for other sizes.
eBoxPixelFormat BoxPixelFormatForBits(uint32_t bits, bool alpha);
/// From the bits of colour and of alpha: 12+0, 12+4, 15+1, 16, 24+0, 24+8 and 32; Unknown otherwise.
Gfx::eFormat DeviceFormatForColourBits(uint32_t colourBits, uint32_t alphaBits);
/// 16, 24 and 32 bits, with or without alpha; Unknown otherwise.
Gfx::eFormat DeviceFormatForBits(uint32_t bits, bool alpha);
/// 32, 24 with 0, 4 or 8 stencil bits, 15 with 1; D16 for anything else.
Gfx::eFormat DepthFormatForBits(uint32_t depthBits, uint32_t stencilBits);

/// A textured, coloured vertex: position, colour, texture coordinates, in stream 0.
struct sBoxVertex
{
    float mX, mY, mZ;
    uint32_t mColour; ///< 0xAARRGGBB
    float mU, mV;
};
static_assert(sizeof(sBoxVertex) == 24);
extern const std::array<Gfx::sVertexElement, 3> kBoxVertexElements;
