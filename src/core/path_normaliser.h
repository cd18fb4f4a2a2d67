#pragma once

// Paths of the tweak tree and the like: components separated by '\' or '/', with "." and "..".

#include <cstdint>

#include "core/string_base.h"

/// True when, after white space, the text starts with '\' or '/'.
bool IsAbsolutePath(const char* text);
inline bool IsAbsolutePath(const Core::cStringBase& path)
{
    return IsAbsolutePath(path.CStr());
}

/// A normalised path and the components it was built from.
struct sNormalisedPath
{
    static constexpr int32_t kMaxComponents = 16;

    sNormalisedPath() = default;
    // The component pointers point into this record's own buffer.
    sNormalisedPath(const sNormalisedPath&) = delete;
    sNormalisedPath& operator=(const sNormalisedPath&) = delete;

    Core::cFixedString<256> mPath{"\\"}; ///< "\" followed by the components joined with '\'
    char mComponentBuffer[256] = {};
    const char* mComponents[kMaxComponents] = {};
    int32_t mComponentCount = 0;
};

/// Joins text to the current path (unless it is absolute), resolves "." and "..", and records the components.
/// A component beyond the sixteenth is refused with a debug line. Returns false when anything was refused.
bool NormalisePath(sNormalisedPath& path, const char* text);
