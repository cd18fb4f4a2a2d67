#include "storage/files/compress/lzss_codec.h"

#include "storage/files/compress/match_finder.h"

#include <cstring>

using namespace Lzss;

namespace
{

constexpr uint32_t kMask = kRingSize - 1;

/// Decodes the eight items of a group behind its flag byte, at next, when its input and output are known to
/// be there. Returns the input after the group.
const uint8_t* DecodeWholeGroup(const uint8_t* next, uint8_t* ring, uint32_t& write, uint8_t*& o)
{
    uint32_t flags = *next++;
    for (int item = 0; item < 8; ++item, flags >>= 1)
    {
        if (flags & 1u)
        {
            const uint8_t b = *next++;
            ring[write] = b;
            write = (write + 1) & kMask;
            *o++ = b;
            continue;
        }
        const uint32_t first = next[0], second = next[1];
        next += 2;
        uint32_t from = first | (second & 0xF0u) << 4;
        const uint32_t length = (second & 0x0Fu) + kMinMatch;
        if (from + length <= kRingSize && write + length <= kRingSize)
        {
            // Neither end wraps. Byte by byte all the same: a match may overlap its own output.
            const uint8_t* source = ring + from;
            uint8_t* target = ring + write;
            for (uint32_t k = 0; k < length; ++k)
            {
                const uint8_t b = source[k];
                target[k] = b;
                o[k] = b;
            }
            o += length;
            write = (write + length) & kMask;
            continue;
        }
        for (uint32_t n = length; n > 0; --n)
        {
            const uint8_t b = ring[from];
            from = (from + 1) & kMask;
            ring[write] = b;
            write = (write + 1) & kMask;
            *o++ = b;
        }
    }
    return next;
}

/// The same as DecodeWholeGroup once the output of this call holds the last kRingSize bytes: every match
/// is read from the output behind o, and the ring is left to be filled from the output afterwards. Needs
/// 8 bytes of output room beyond the group's most.
const uint8_t* DecodeGroupFromOutput(const uint8_t* next, uint32_t& write, uint8_t*& o)
{
    uint32_t flags = *next++;
    for (int item = 0; item < 8; ++item, flags >>= 1)
    {
        if (flags & 1u)
        {
            *o++ = *next++;
            write = (write + 1) & kMask;
            continue;
        }
        const uint32_t first = next[0], second = next[1];
        next += 2;
        const uint32_t from = first | (second & 0xF0u) << 4;
        const uint32_t length = (second & 0x0Fu) + kMinMatch;
        // How far back the ring position was written: a match of the write position itself reaches a
        // whole ring back.
        const uint32_t distance = ((write - from - 1) & kMask) + 1;
        const uint8_t* source = o - distance;
        if (distance >= 8)
        {
            // Eight bytes at a time, each read from bytes already final; the last word may write past the
            // match, into room the next item overwrites.
            for (uint32_t k = 0; k < length; k += 8)
                std::memcpy(o + k, source + k, 8);
        }
        else
        {
            // A match that overlaps its own output repeats its first bytes: byte by byte.
            for (uint32_t k = 0; k < length; ++k)
                o[k] = source[k];
        }
        o += length;
        write = (write + length) & kMask;
    }
    return next;
}

/// Puts the last kRingSize bytes of output, ending at end, into the ring, the newest just before write.
void RingFromOutput(uint8_t* ring, uint32_t write, const uint8_t* end)
{
    const uint8_t* oldest = end - kRingSize;
    std::memcpy(ring + write, oldest, kRingSize - write);
    std::memcpy(ring, oldest + (kRingSize - write), write);
}

} // namespace

void cLzssDecoder::Reset()
{
    std::memset(mRing, 0, sizeof(mRing));
    mWrite = kStartPosition;
    mFlags = 0;
    mFlagsLeft = 0;
    mMatchPosition = 0;
    mMatchLeft = 0;
    mHaveFirstByte = false;
}

size_t cLzssDecoder::Decode(const uint8_t* in, size_t inSize, size_t& used, uint8_t* out, size_t outSize)
{
    // The state lives in locals while decoding: stores through the byte pointers could otherwise
    // alias the members and force a reload of each one per byte.
    const uint8_t* next = in;
    const uint8_t* const inEnd = in + inSize;
    uint8_t* o = out;
    uint8_t* const outEnd = out + outSize;
    uint8_t* const ring = mRing;
    uint32_t write = mWrite;
    uint32_t flags = mFlags;
    uint32_t flagsLeft = mFlagsLeft;
    uint32_t matchPosition = mMatchPosition;
    uint32_t matchLeft = mMatchLeft;
    bool haveFirstByte = mHaveFirstByte;
    uint8_t firstByte = mFirstByte;
    // A whole group of eight items, its flag byte included, reads at most this much input and makes at most
    // this much output.
    constexpr size_t kGroupInput = 1 + 8 * 2;
    constexpr size_t kGroupOutput = 8 * kMaxMatch;
    // While set, the ring lags the output and is refilled from it before anything else reads it.
    bool ringBehind = false;
    while (o < outEnd)
    {
        // Between groups, with room for a whole one on both sides, the group runs without the checks that
        // let decoding stop and resume inside it: no item of it can meet either end.
        if (flagsLeft == 0 && !matchLeft && !haveFirstByte && static_cast<size_t>(inEnd - next) >= kGroupInput &&
            static_cast<size_t>(outEnd - o) >= kGroupOutput)
        {
            if (static_cast<size_t>(o - out) >= kRingSize && static_cast<size_t>(outEnd - o) >= kGroupOutput + 8)
            {
                next = DecodeGroupFromOutput(next, write, o);
                ringBehind = true;
            }
            else
            {
                if (ringBehind)
                    RingFromOutput(ring, write, o);
                ringBehind = false;
                next = DecodeWholeGroup(next, ring, write, o);
            }
            continue;
        }
        if (ringBehind)
        {
            RingFromOutput(ring, write, o);
            ringBehind = false;
        }
        if (matchLeft)
        {
            uint32_t n = matchLeft;
            if (n > static_cast<uint32_t>(outEnd - o))
                n = static_cast<uint32_t>(outEnd - o);
            matchLeft -= n;
            while (n--)
            {
                const uint8_t b = ring[matchPosition];
                matchPosition = (matchPosition + 1) & kMask;
                ring[write] = b;
                write = (write + 1) & kMask;
                *o++ = b;
            }
            continue;
        }
        if (haveFirstByte)
        {
            if (next == inEnd)
                break;
            const uint8_t second = *next++;
            haveFirstByte = false;
            matchPosition = firstByte | (second & 0xF0u) << 4;
            matchLeft = (second & 0x0Fu) + kMinMatch;
            continue;
        }
        if (flagsLeft == 0)
        {
            if (next == inEnd)
                break;
            flags = *next++;
            flagsLeft = 8;
        }
        if (next == inEnd)
            break;
        const bool literal = flags & 1u;
        flags >>= 1;
        --flagsLeft;
        if (literal)
        {
            const uint8_t b = *next++;
            ring[write] = b;
            write = (write + 1) & kMask;
            *o++ = b;
        }
        else
        {
            firstByte = *next++;
            haveFirstByte = true;
        }
    }
    if (ringBehind)
        RingFromOutput(ring, write, o);
    mWrite = write;
    mFlags = flags;
    mFlagsLeft = flagsLeft;
    mMatchPosition = matchPosition;
    mMatchLeft = matchLeft;
    mHaveFirstByte = haveFirstByte;
    mFirstByte = firstByte;
    used = static_cast<size_t>(next - in);
    return static_cast<size_t>(o - out);
}

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> coded;
    coded.reserve(size + size / 8 + 16);
    cMatchFinder finder(data, size, kRingSize - 1);
    size_t flagsAt = 0;
    uint32_t items = 8;
    size_t at = 0;
    while (at < size)
    {
        if (items == 8)
        {
            flagsAt = coded.size();
            coded.push_back(0);
            items = 0;
        }
        const sMatch match = finder.Longest(at, kMaxMatch, false);
        if (match.mLength >= kMinMatch)
        {
            const uint32_t ring = static_cast<uint32_t>(kStartPosition + at - match.mDistance) & (kRingSize - 1);
            coded.push_back(static_cast<uint8_t>(ring & 0xFF));
            coded.push_back(static_cast<uint8_t>((ring >> 4 & 0xF0) | (match.mLength - kMinMatch)));
            finder.Advance(at, match.mLength);
            at += match.mLength;
        }
        else
        {
            coded[flagsAt] |= static_cast<uint8_t>(1u << items);
            coded.push_back(data[at]);
            finder.Advance(at, 1);
            ++at;
        }
        ++items;
    }
    return coded;
}
