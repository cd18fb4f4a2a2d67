#pragma once
// The texture-resolution clamp: how large a loaded 2D texture may be at the current detail level, and the
// statistics of what all loaded 2D textures would cost at each clamp size.

#include "platform/gfx/types.h"

#include <cstdint>

/// 3 (the device limits) while the cap is off; otherwise the setting "GraphicsDetail/TextureResolution"
/// plus the offset of SetTextureSizeCap, limited to 0 to 3.
int TextureDetailLevel();
void SetTextureSizeCap(int levelOffset);
/// Set by the race load's quality set-up, cleared when the race ends.
void SetTextureDetailCapActive(bool active);

struct sClampedSize
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDropped = 0; ///< Top levels that are not created
};
/// Sides rounded up to powers of two, then halved while they exceed the limit of the detail level.
sClampedSize ClampTextureSize(uint32_t width, uint32_t height, uint32_t levels);

float TextureBytesPerPixel(Gfx::eFormat format);
void AddTextureMemoryStats(float bytesPerPixel, uint32_t width, uint32_t height);
void ResetTextureMemoryStats();
void PrintClampedTextureMemory();
/// Counter i: bytes of all loaded 2D textures clamped to 2^i.
uint32_t ClampedTextureMemory(uint32_t i);
