#pragma once
// The load formats of textures: what a stored texture type becomes on the device.

#include <cstdint>

enum class eTextureType : uint32_t
{
    None,
    DXT1,
    DXT5,
    Alpha,
    Pal,
    RGB16,
    RGB24,
    RGB32,
    RGBA4444,
    RGBA16,
    RGBA32,
    YUV,
    Count
};

/// The value names in order, ending in null: what the enumerated settings read and write, and what the load
/// messages print after "TEX_".
inline constexpr const char* kTextureTypeNames[] = {"NONE",  "DXT1",     "DXT5",   "ALPHA",  "PAL", "RGB16", "RGB24",
                                                    "RGB32", "RGBA4444", "RGBA16", "RGBA32", "YUV", nullptr};
