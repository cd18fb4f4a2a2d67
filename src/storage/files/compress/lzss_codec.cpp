#include "storage/files/compress/lzss_codec.h"

#include "storage/files/compress/match_finder.h"

#include <cstring>

using namespace Lzss;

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
    constexpr uint32_t kMask = kRingSize - 1;
    uint32_t write = mWrite;
    uint32_t flags = mFlags;
    uint32_t flagsLeft = mFlagsLeft;
    uint32_t matchPosition = mMatchPosition;
    uint32_t matchLeft = mMatchLeft;
    bool haveFirstByte = mHaveFirstByte;
    uint8_t firstByte = mFirstByte;
    while (o < outEnd)
    {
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
