#pragma once
// A set of bones as a bit per bone (bit i is bit i mod 32 of word i / 32). A mask takes its words either
// from storage of its own or from a fixed block it was bound to (the masks stored in a skeleton file);
// a fixed block refuses a request larger than its capacity, and a mask without words treats every bit as
// clear and skips its word loops.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vetrin
{

class cBoneMask
{
public:
    cBoneMask() = default;
    /// Own words for bits bones, all set.
    explicit cBoneMask(uint32_t bits);
    cBoneMask(const cBoneMask&) = delete;
    cBoneMask& operator=(const cBoneMask&) = delete;

    static std::unique_ptr<cBoneMask> Create(uint32_t bits);

    /// Takes its words from storage (capacity 4 x ceil(bits / 32) bytes) and sets every bit.
    void InitFixed(uint32_t* storage, uint32_t bits);
    /// Takes its words from storage of the given capacity in bytes, keeping the bits already there.
    /// False (and no words) when bits needs more than the capacity.
    bool BindFixed(uint32_t* storage, uint32_t capacityBytes, uint32_t bits);

    /// Without force, a mask that has words keeps them for any non-zero bits. Otherwise the words are
    /// given back and new ones (cleared) are taken for the new count.
    void Resize(uint32_t bits, bool force);

    void SetAll();
    void ClearAll();
    void Set(uint32_t bit, bool on);
    bool Test(uint32_t bit) const;
    void OrWith(const cBoneMask& other);
    /// Takes other's bit count and words; nothing happens when this mask has fewer bits and fewer words.
    void CopyFrom(const cBoneMask& other);

    uint32_t BitCount() const { return mBitCount; }
    uint32_t WordCount() const { return mWordCount; }
    bool HasWords() const { return mWords != nullptr; }
    const uint32_t* Words() const { return mWords; }

    static uint32_t WordsFor(uint32_t bits) { return (bits + 31u) / 32u; }

private:
    uint32_t* Allocate(uint32_t words);

    uint32_t mBitCount = 0;
    uint32_t mWordCount = 0;
    uint32_t* mWords = nullptr;
    uint32_t* mFixed = nullptr;  ///< Bound storage, or null for words of its own
    uint32_t mFixedCapacity = 0; ///< Bytes
    std::vector<uint32_t> mOwned;
};

} // namespace Vetrin
