#pragma once

// A fixed number of bits in 32-bit words.

#include <cstdint>
#include <vector>

class cBitSet
{
public:
    cBitSet() = default;
    explicit cBitSet(uint32_t bits) { Resize(bits); }

    /// Sets the bit count; every bit becomes clear.
    void Resize(uint32_t bits)
    {
        mBits = bits;
        mWords.assign((bits + 31) / 32, 0u);
    }
    uint32_t BitCount() const { return mBits; }
    uint32_t WordCount() const { return static_cast<uint32_t>(mWords.size()); }

    /// Out-of-range bits read as clear and ignore writes.
    bool Test(uint32_t bit) const { return bit < mBits && (mWords[bit >> 5] >> (bit & 31)) & 1u; }
    void Set(uint32_t bit)
    {
        if (bit < mBits)
            mWords[bit >> 5] |= 1u << (bit & 31);
    }
    void Clear(uint32_t bit)
    {
        if (bit < mBits)
            mWords[bit >> 5] &= ~(1u << (bit & 31));
    }
    void Assign(uint32_t bit, bool on) { on ? Set(bit) : Clear(bit); }
    void ClearAll() { mWords.assign(mWords.size(), 0u); }
    void SetAll()
    {
        mWords.assign(mWords.size(), ~0u);
        if (mBits & 31)
            mWords.back() &= (1u << (mBits & 31)) - 1u;
    }

    const uint32_t* Words() const { return mWords.data(); }
    uint32_t* Words() { return mWords.data(); }

private:
    uint32_t mBits = 0;
    std::vector<uint32_t> mWords;
};
