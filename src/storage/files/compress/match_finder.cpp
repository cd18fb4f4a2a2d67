#include "storage/files/compress/match_finder.h"

namespace
{
constexpr size_t kWindow = 8192;
}

cMatchFinder::cMatchFinder(const uint8_t* data, size_t size, uint32_t maxDistance)
    : mData(data), mSize(size), mMaxDistance(maxDistance), mHead(size_t{1} << kHashBits, -1), mPrevious(kWindow, -1)
{
}

uint32_t cMatchFinder::Hash(size_t position) const
{
    const uint32_t v = mData[position] | mData[position + 1] << 8 | mData[position + 2] << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

sMatch cMatchFinder::Longest(size_t position, uint32_t maxLength, bool) const
{
    sMatch best;
    if (position + 3 > mSize)
        return best;
    if (maxLength > mSize - position)
        maxLength = static_cast<uint32_t>(mSize - position);
    int64_t candidate = mHead[Hash(position)];
    for (uint32_t tries = 0; candidate >= 0 && tries < kMaxTries; ++tries)
    {
        const size_t distance = position - static_cast<size_t>(candidate);
        if (distance > mMaxDistance)
            break;
        uint32_t length = 0;
        while (length < maxLength && mData[candidate + length] == mData[position + length])
            ++length;
        // Chains run from near to far, so a strictly longer match is needed to replace the best.
        if (length > best.mLength)
        {
            best.mLength = length;
            best.mDistance = static_cast<uint32_t>(distance);
            if (length == maxLength)
                break;
        }
        const int64_t previous = mPrevious[static_cast<size_t>(candidate) % kWindow];
        if (previous >= candidate)
            break;
        candidate = previous;
    }
    return best;
}

void cMatchFinder::Advance(size_t position, size_t count)
{
    for (size_t p = position; p < position + count; ++p)
    {
        if (p + 3 > mSize)
            continue;
        const uint32_t h = Hash(p);
        mPrevious[p % kWindow] = mHead[h];
        mHead[h] = static_cast<int64_t>(p);
    }
}
