#pragma once
// LZSS coding: a 4096-byte ring, items in groups of eight behind a flag byte (bit set: literal byte;
// bit clear: two bytes giving a ring position and a length of 3 to 18).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lzss
{
constexpr uint32_t kRingSize = 4096;
constexpr uint32_t kStartPosition = 4078;
constexpr uint32_t kMinMatch = 3;
constexpr uint32_t kMaxMatch = 18;
} // namespace Lzss

/// A decoder that can stop and resume anywhere: between items, inside a match, or between the two
/// bytes of a match.
class cLzssDecoder
{
public:
    cLzssDecoder() { Reset(); }
    void Reset();

    /// Decodes until outSize bytes are produced or the input is used up. used receives the input bytes
    /// consumed; the result is the count of bytes produced.
    size_t Decode(const uint8_t* in, size_t inSize, size_t& used, uint8_t* out, size_t outSize);

private:
    uint8_t mRing[Lzss::kRingSize];
    uint32_t mWrite = 0;
    uint32_t mFlags = 0;
    uint32_t mFlagsLeft = 0;
    uint32_t mMatchPosition = 0;
    uint32_t mMatchLeft = 0;
    bool mHaveFirstByte = false;
    uint8_t mFirstByte = 0;
};

/// The coded data alone, without the size word.
std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size);
