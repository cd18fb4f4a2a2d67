#include "anim/clips/bone_mask.h"

#include <algorithm>

namespace Vetrin
{

cBoneMask::cBoneMask(uint32_t bits)
{
    Resize(bits, true);
    SetAll();
}

std::unique_ptr<cBoneMask> cBoneMask::Create(uint32_t bits)
{
    return std::make_unique<cBoneMask>(bits);
}

uint32_t* cBoneMask::Allocate(uint32_t words)
{
    if (mFixed != nullptr)
        return uint64_t(words) * 4u <= mFixedCapacity ? mFixed : nullptr;
    mOwned.assign(words, 0u);
    return mOwned.data();
}

void cBoneMask::InitFixed(uint32_t* storage, uint32_t bits)
{
    mOwned.clear();
    mFixed = storage;
    mFixedCapacity = WordsFor(bits) * 4u;
    mBitCount = bits;
    mWordCount = WordsFor(bits);
    mWords = Allocate(mWordCount);
    SetAll();
}

bool cBoneMask::BindFixed(uint32_t* storage, uint32_t capacityBytes, uint32_t bits)
{
    mOwned.clear();
    mFixed = storage;
    mFixedCapacity = capacityBytes;
    mBitCount = bits;
    mWordCount = WordsFor(bits);
    mWords = Allocate(mWordCount);
    return mWords != nullptr;
}

void cBoneMask::Resize(uint32_t bits, bool force)
{
    if (!force && bits != 0 && mWords != nullptr)
        return;
    mWords = nullptr;
    if (mFixed == nullptr)
        mOwned.clear();
    mBitCount = bits;
    mWordCount = WordsFor(bits);
    if (mWordCount != 0)
    {
        mWords = Allocate(mWordCount);
        if (mWords != nullptr && mFixed != nullptr)
            std::fill(mWords, mWords + mWordCount, 0u);
    }
}

void cBoneMask::SetAll()
{
    if (mWords != nullptr)
        std::fill(mWords, mWords + mWordCount, 0xFFFFFFFFu);
}

void cBoneMask::ClearAll()
{
    if (mWords != nullptr)
        std::fill(mWords, mWords + mWordCount, 0u);
}

void cBoneMask::Set(uint32_t bit, bool on)
{
    if (mWords == nullptr || bit >= mWordCount * 32u)
        return;
    const uint32_t flag = 1u << (bit % 32u);
    mWords[bit / 32u] = on ? (mWords[bit / 32u] | flag) : (mWords[bit / 32u] & ~flag);
}

bool cBoneMask::Test(uint32_t bit) const
{
    if (mWords == nullptr || bit >= mWordCount * 32u)
        return false;
    return (mWords[bit / 32u] >> (bit % 32u)) & 1u;
}

void cBoneMask::OrWith(const cBoneMask& other)
{
    if (mWords == nullptr || other.mWords == nullptr)
        return;
    const uint32_t words = std::min(mWordCount, other.mWordCount);
    for (uint32_t i = 0; i < words; ++i)
        mWords[i] |= other.mWords[i];
}

void cBoneMask::CopyFrom(const cBoneMask& other)
{
    if (mBitCount < other.mBitCount && mWordCount < other.mWordCount)
        return;
    mBitCount = other.mBitCount;
    if (mWords == nullptr || other.mWords == nullptr)
        return;
    const uint32_t words = std::min(mWordCount, other.mWordCount);
    std::copy(other.mWords, other.mWords + words, mWords);
}

} // namespace Vetrin
