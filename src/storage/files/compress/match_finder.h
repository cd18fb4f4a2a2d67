#pragma once
// Longest-match search over the bytes already coded, by hash chains of three-byte prefixes.

#include <cstddef>
#include <cstdint>
#include <vector>

struct sMatch
{
    uint32_t mLength = 0;
    uint32_t mDistance = 0; ///< 1 = the byte just before
};

class cMatchFinder
{
public:
    cMatchFinder(const uint8_t* data, size_t size, uint32_t maxDistance);

    /// The longest match for the bytes at position, at most maxLength long. Equal lengths keep the
    /// nearer one.
    sMatch Longest(size_t position, uint32_t maxLength, bool) const;
    /// Enters the positions [position, position + count) into the chains.
    void Advance(size_t position, size_t count);

private:
    static constexpr uint32_t kHashBits = 15;
    static constexpr uint32_t kMaxTries = 256;
    uint32_t Hash(size_t position) const;

    const uint8_t* mData;
    size_t mSize;
    uint32_t mMaxDistance;
    std::vector<int64_t> mHead;
    std::vector<int64_t> mPrevious; ///< Indexed by position modulo the window
};
