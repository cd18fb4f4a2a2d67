#pragma once
// How the pools write an element's vertices into a ring entry. An entry was last written several frames
// ago and is no longer in the cache, so ordinary stores first read each line in only to overwrite all of
// it; whole 16-byte blocks are stored past the cache instead. Each quad kind's element is a whole number
// of blocks (240, 176 and 144 bytes), so every element starts on a block when the buffer does; the rain
// writes all its streaks as one run. Elsewhere, and for a buffer that does not start on a block, it is a
// plain copy.
//
// An element is written from a function of the float's index rather than from an array: each block is then
// put together in registers. Loading a block from four floats just stored one by one would wait for the
// stores to reach the cache, at every block of every particle.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE__) && defined(__GNUC__) && !defined(__clang__)
#define KV_STREAMED_ELEMENT_WRITES 1
#endif

/// The index of one float of an element, as a compile-time constant: decltype(i)::value.
template <size_t kIndex>
using tElementFloat = std::integral_constant<size_t, kIndex>;

namespace ParticleElementWriteDetail
{
#if KV_STREAMED_ELEMENT_WRITES
using tBlock = float __attribute__((vector_size(16)));

template <size_t kFirst, class tAt>
inline tBlock Block(const tAt& at)
{
    return tBlock{at(tElementFloat<kFirst>{}), at(tElementFloat<kFirst + 1>{}), at(tElementFloat<kFirst + 2>{}),
                  at(tElementFloat<kFirst + 3>{})};
}

template <class tAt, size_t... kBlocks>
inline void StreamBlocks(float* out, const tAt& at, std::index_sequence<kBlocks...>)
{
    (__builtin_ia32_movntps(out + 4 * kBlocks, Block<4 * kBlocks>(at)), ...);
}
#endif

template <class tAt, size_t... kFloats>
inline void CopyFloats(uint8_t* to, const tAt& at, std::index_sequence<kFloats...>)
{
    const float element[] = {at(tElementFloat<kFloats>{})...};
    std::memcpy(to, element, sizeof(element));
}
} // namespace ParticleElementWriteDetail

/// Writes kFloats floats to to, float i being at(tElementFloat<i>{}).
template <size_t kFloats, class tAt>
inline void WriteParticleElement(uint8_t* to, const tAt& at)
{
#if KV_STREAMED_ELEMENT_WRITES
    if constexpr (kFloats % 4 == 0)
    {
        if ((reinterpret_cast<uintptr_t>(to) & 15u) == 0)
        {
            ParticleElementWriteDetail::StreamBlocks(reinterpret_cast<float*>(to), at,
                                                     std::make_index_sequence<kFloats / 4>{});
            return;
        }
    }
#endif
    ParticleElementWriteDetail::CopyFloats(to, at, std::make_index_sequence<kFloats>{});
}

/// Writes floats from from to to, which were stored long enough ago: whole blocks streamed, a last part
/// block copied.
inline void WriteParticleRun(uint8_t* to, const float* from, size_t floats)
{
    size_t done = 0;
#if KV_STREAMED_ELEMENT_WRITES
    using ParticleElementWriteDetail::tBlock;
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

/// The indices of count quads from quad first on (each quad's four vertices as 0 1 2 0 2 3), at out, the
/// index memory of quad first: four quads make three whole blocks, streamed where they start on a block.
inline void WriteQuadIndices(uint16_t* out, int32_t first, int32_t count)
{
    constexpr int32_t kPerQuad = 6;
    const auto one = [](uint16_t* at, int32_t quad) {
        const uint16_t base = uint16_t(quad * 4);
        const uint16_t quadIndices[kPerQuad] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                                base, uint16_t(base + 2), uint16_t(base + 3)};
        std::memcpy(at, quadIndices, sizeof(quadIndices));
    };
    int32_t k = 0;
#if KV_STREAMED_ELEMENT_WRITES
    using tIndices = int16_t __attribute__((vector_size(16)));
    for (; k < count && (reinterpret_cast<uintptr_t>(out + k * kPerQuad) & 15u) != 0; ++k)
        one(out + k * kPerQuad, first + k);
    if (k + 4 <= count)
    {
        // Four quads from quad q: q's vertices and those of the next three, in three blocks.
        const tIndices pattern[3] = {
            {0, 1, 2, 0, 2, 3, 4, 5}, {6, 4, 6, 7, 8, 9, 10, 8}, {10, 11, 12, 13, 14, 12, 14, 15}};
        for (; k + 4 <= count; k += 4)
        {
            const tIndices base = tIndices{} + int16_t((first + k) * 4);
            long long* at = reinterpret_cast<long long*>(out + k * kPerQuad);
            for (int b = 0; b < 3; ++b)
            {
                using tLanes = long long __attribute__((vector_size(16)));
                __builtin_ia32_movntdq(reinterpret_cast<tLanes*>(at + 2 * b), tLanes(pattern[b] + base));
            }
        }
    }
#endif
    for (; k < count; ++k)
        one(out + k * kPerQuad, first + k);
}

/// After the last element of an entry: the streamed stores are ordered before whatever reads the entry.
inline void FinishParticleElementWrites()
{
#if KV_STREAMED_ELEMENT_WRITES
    __builtin_ia32_sfence();
#endif
}
