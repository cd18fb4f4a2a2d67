#pragma once

// Hands out ranges of offsets from a space of a given size: first fit, with freed ranges merged again.

#include <cstdint>
#include <vector>

namespace SysUtils
{
struct sMemoryRange
{
    int32_t mOffset = -1;
    int32_t mSize = -1;
};

class cSimpleMemoryManager
{
public:
    /// capacity: the size of the space; it starts as one free range.
    explicit cSimpleMemoryManager(int32_t capacity);
    ~cSimpleMemoryManager() = default;

    /// From the first free range large enough, or {-1, -1}.
    sMemoryRange Allocate(int32_t size);
    /// Gives a range back, merging it with the free ranges it touches. A range that overlaps a free one is
    /// refused with a debug line.
    bool Free(sMemoryRange range);
    /// Prints the free ranges, their count, total and largest size.
    void Dump() const;

    const std::vector<sMemoryRange>& FreeRanges() const { return mFree; }

private:
    std::vector<sMemoryRange> mFree; ///< Sorted by offset
};
} // namespace SysUtils
