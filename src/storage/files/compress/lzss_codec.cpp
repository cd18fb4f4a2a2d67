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
    const uint8_t* next = in;
    const uint8_t* const inEnd = in + inSize;
    uint8_t* o = out;
    uint8_t* const outEnd = out + outSize;
    uint32_t write = mWrite;
    while (o < outEnd)
    {
        if (mMatchLeft)
        {
            uint32_t n = mMatchLeft;
            if (n > static_cast<uint32_t>(outEnd - o))
                n = static_cast<uint32_t>(outEnd - o);
            uint32_t from = mMatchPosition;
            for (uint32_t i = 0; i < n; ++i)
            {
                const uint8_t b = mRing[from];
                from = (from + 1) & (kRingSize - 1);
                mRing[write] = b;
                write = (write + 1) & (kRingSize - 1);
                *o++ = b;
            }
            mMatchPosition = from;
            mMatchLeft -= n;
            continue;
        }
        if (mHaveFirstByte)
        {
            if (next == inEnd)
                break;
            const uint8_t second = *next++;
            mHaveFirstByte = false;
            mMatchPosition = mFirstByte | (second & 0xF0u) << 4;
            mMatchLeft = (second & 0x0Fu) + kMinMatch;
            continue;
        }
        if (mFlagsLeft == 0)
        {
            if (next == inEnd)
                break;
            mFlags = *next++;
            mFlagsLeft = 8;
        }
        if (next == inEnd)
            break;
        const bool literal = mFlags & 1u;
        mFlags >>= 1;
        --mFlagsLeft;
        if (literal)
        {
            const uint8_t b = *next++;
            mRing[write] = b;
            write = (write + 1) & (kRingSize - 1);
            *o++ = b;
        }
        else
        {
            mFirstByte = *next++;
            mHaveFirstByte = true;
        }
    }
    mWrite = write;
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
