#pragma once
// Small readers that the renderer's file formats share. Each checks what it reads against the bytes left.

#include <cstdint>
#include <string>

class Loader;

struct sRenderableBox
{
    float mMin[4] = {0, 0, 0, 0}; ///< x, y, z and a fourth component kept at 0
    float mMax[4] = {0, 0, 0, 0};
};

struct sRenderableSphere
{
    float mCentre[3] = {0, 0, 0};
    float mRadius = 0.0f;
};

/// u32, min.x, max.x, min.y, max.y, min.z, max.z, sphere x, y, z, radius, u32.
bool ReadRenderableBounds(Loader& loader, sRenderableBox& box, sRenderableSphere& sphere);
/// u32 count n, n bytes, then n & 3 pad bytes. A text that does not fit the capacity is skipped and the
/// buffer emptied. The buffer always ends terminated. False when the bytes are not there.
bool ReadSizedString(Loader& loader, char* buffer, uint32_t capacity);
bool ReadSizedStringObject(Loader& loader, std::string& text, uint32_t capacity = 256);
bool CheckU32(Loader& loader, uint32_t expected);
/// The version is read only when the tag matches.
bool CheckTagAndVersion(Loader& loader, uint32_t tag, uint32_t version);
/// Opens "<name>.<extension>".
bool OpenSideFile(Loader& loader, const char* name, const char* extension);
