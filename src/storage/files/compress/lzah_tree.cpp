#include "storage/files/compress/lzah_tree.h"

#include <cstring>

using namespace Lzah;

namespace Lzah
{

const sPositionCodes& PositionCodes()
{
    static const sPositionCodes codes = [] {
        sPositionCodes c{};
        // How many of the 64 values take each code length, in rising order of the values.
        const int counts[] = {1, 3, 8, 12, 24, 16};
        int value = 0;
        unsigned code = 0;
        for (int length = 3; length <= 8; ++length)
        {
            for (int i = 0; i < counts[length - 3]; ++i, ++value)
            {
                c.mCode[value] = static_cast<uint8_t>(code);
                c.mLength[value] = static_cast<uint8_t>(length);
                const unsigned span = 1u << (8 - length);
                for (unsigned k = 0; k < span; ++k)
                {
                    c.mDecodeValue[code + k] = static_cast<uint8_t>(value);
                    c.mDecodeLength[code + k] = static_cast<uint8_t>(length);
                }
                code += span;
            }
        }
        return c;
    }();
    return codes;
}

} // namespace Lzah

void cLzahTree::Start()
{
    for (int i = 0; i < kSymbols; ++i)
    {
        mFrequency[i] = 1;
        mSon[i] = static_cast<int16_t>(i + kNodes);
        mParent[i + kNodes] = static_cast<int16_t>(i);
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j)
    {
        mFrequency[j] = static_cast<uint16_t>(mFrequency[i] + mFrequency[i + 1]);
        mSon[j] = static_cast<int16_t>(i);
        mParent[i] = mParent[i + 1] = static_cast<int16_t>(j);
    }
    mFrequency[kNodes] = 0xFFFF;
    mParent[kRoot] = 0;
}

void cLzahTree::Rebuild()
{
    // Gather the leaves in their order, halving their counts.
    int j = 0;
    for (int i = 0; i < kNodes; ++i)
    {
        if (mSon[i] >= kNodes)
        {
            mFrequency[j] = static_cast<uint16_t>((mFrequency[i] + 1) / 2);
            mSon[j] = mSon[i];
            ++j;
        }
    }
    // Join successive pairs; each new node goes after the last node whose count is not greater.
    for (int i = 0, n = kSymbols; n < kNodes; i += 2, ++n)
    {
        const uint16_t f = static_cast<uint16_t>(mFrequency[i] + mFrequency[i + 1]);
        int k = n - 1;
        while (f < mFrequency[k])
            --k;
        ++k;
        const size_t moved = static_cast<size_t>(n - k);
        std::memmove(&mFrequency[k + 1], &mFrequency[k], moved * sizeof(mFrequency[0]));
        mFrequency[k] = f;
        std::memmove(&mSon[k + 1], &mSon[k], moved * sizeof(mSon[0]));
        mSon[k] = static_cast<int16_t>(i);
    }
    for (int i = 0; i < kNodes; ++i)
    {
        const int k = mSon[i];
        if (k >= kNodes)
            mParent[k] = static_cast<int16_t>(i);
        else
            mParent[k] = mParent[k + 1] = static_cast<int16_t>(i);
    }
}

void cLzahTree::Update(int symbol)
{
    if (mFrequency[kRoot] >= kMaxFrequency)
        Rebuild();
    int c = mParent[symbol + kNodes];
    do
    {
        const uint16_t k = ++mFrequency[c];
        int l = c + 1;
        if (k > mFrequency[l])
        {
            // Swap with the last node of lower count, then go on from its place.
            while (k > mFrequency[++l])
            {
            }
            --l;
            mFrequency[c] = mFrequency[l];
            mFrequency[l] = k;
            const int i = mSon[c];
            mParent[i] = static_cast<int16_t>(l);
            if (i < kNodes)
                mParent[i + 1] = static_cast<int16_t>(l);
            const int j = mSon[l];
            mSon[l] = static_cast<int16_t>(i);
            mParent[j] = static_cast<int16_t>(c);
            if (j < kNodes)
                mParent[j + 1] = static_cast<int16_t>(c);
            mSon[c] = static_cast<int16_t>(j);
            c = l;
        }
        c = mParent[c];
    } while (c != 0);
}
