#pragma once

// Byte order of values stored big-endian. The readers take bytes, so no alignment is needed.

#include <cstdint>
#include <cstring>

inline uint32_t ByteSwap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

/// The float stored with its bytes swapped at p.
inline float ReadSwappedFloat(const void* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    v = ByteSwap32(v);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

/// count swapped floats from p into out.
inline void ReadSwappedFloats(float* out, const void* p, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        out[i] = ReadSwappedFloat(static_cast<const uint8_t*>(p) + 4 * i);
}

/// A three-component vector stored in four words: the fourth is set to 0.
inline void ReadSwappedVector4Words(float out[4], const void* p)
{
    ReadSwappedFloats(out, p, 3);
    out[3] = 0.0f;
}
