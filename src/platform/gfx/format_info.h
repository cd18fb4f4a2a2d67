#pragma once
// Sizes and kinds of the pixel formats, shared by both back ends and by the callers that fill textures.

#include "platform/gfx/types.h"

#include <cstddef>
#include <cstdint>

namespace Gfx
{

struct sFormatInfo
{
    uint8_t mBlockBytes = 0; ///< Bytes per pixel, or per 4 x 4 block when compressed
    bool mCompressed = false;
    bool mDepth = false;
    bool mStencil = false;
    const char* mName = "Unknown";
};

const sFormatInfo& FormatInfo(eFormat format);

/// Bytes of one row of pixels (or of 4 x 4 blocks) at the given width; rows are packed without padding.
uint32_t FormatPitch(eFormat format, uint32_t width);
/// Rows of pixels (or of blocks) at the given height.
uint32_t FormatRows(eFormat format, uint32_t height);
size_t FormatLevelBytes(eFormat format, uint32_t width, uint32_t height);

/// Size of a mip level: halved per level, never below 1.
inline uint32_t LevelExtent(uint32_t extent, uint32_t level)
{
    const uint32_t e = level < 32 ? extent >> level : 0;
    return e ? e : 1;
}

/// Levels of a full chain down to 1 x 1.
uint32_t FullChainLevels(uint32_t width, uint32_t height);

} // namespace Gfx
