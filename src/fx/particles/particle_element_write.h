#pragma once
// How the pools write an element's vertices into a ring entry. An entry was last written several frames
// ago and is no longer in the cache, so ordinary stores first read each line in only to overwrite all of
// it; whole 16-byte blocks are stored past the cache instead. Each quad kind's element is a whole number
// of blocks (240, 176 and 144 bytes), so every element starts on a block when the buffer does; the rain
// writes all its streaks as one run. Elsewhere, and for a buffer that does not start on a block, it is a
// plain copy.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE__) && defined(__GNUC__) && !defined(__clang__)
#define KV_STREAMED_ELEMENT_WRITES 1
#endif

/// Writes floats from from to to: whole blocks streamed, a last part block copied.
inline void WriteParticleElement(uint8_t* to, const float* from, size_t floats)
{
    size_t done = 0;
#if KV_STREAMED_ELEMENT_WRITES
    using tBlock = float __attribute__((vector_size(16)));
    if ((reinterpret_cast<uintptr_t>(to) & 15u) == 0)
    {
        float* out = reinterpret_cast<float*>(to);
        for (; done + 4 <= floats; done += 4)
        {
            tBlock block;
            std::memcpy(&block, from + done, sizeof(block));
            __builtin_ia32_movntps(out + done, block);
        }
    }
#endif
    std::memcpy(to + done * sizeof(float), from + done, (floats - done) * sizeof(float));
}

/// After the last element of an entry: the streamed stores are ordered before whatever reads the entry.
inline void FinishParticleElementWrites()
{
#if KV_STREAMED_ELEMENT_WRITES
    __builtin_ia32_sfence();
#endif
}
