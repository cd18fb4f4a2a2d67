#include "core/simple_memory_manager.h"

#include <algorithm>

#include "core/debug_output.h"

namespace SysUtils
{
cSimpleMemoryManager::cSimpleMemoryManager(int32_t capacity)
{
    if (capacity > 0)
        mFree.push_back({0, capacity});
}

sMemoryRange cSimpleMemoryManager::Allocate(int32_t size)
{
    if (size <= 0)
        return {};
    for (auto it = mFree.begin(); it != mFree.end(); ++it)
    {
        if (it->mSize < size)
            continue;
        const sMemoryRange result{it->mOffset, size};
        it->mOffset += size;
        it->mSize -= size;
        if (it->mSize == 0)
            mFree.erase(it);
        return result;
    }
    return {};
}

bool cSimpleMemoryManager::Free(sMemoryRange range)
{
    if (range.mOffset < 0 || range.mSize <= 0)
        return false;
    auto next = std::lower_bound(mFree.begin(), mFree.end(), range,
                                 [](const sMemoryRange& a, const sMemoryRange& b) { return a.mOffset < b.mOffset; });
    const int64_t end = static_cast<int64_t>(range.mOffset) + range.mSize;
    const bool overlapsNext = next != mFree.end() && end > next->mOffset;
    const bool overlapsPrevious =
        next != mFree.begin() && static_cast<int64_t>((next - 1)->mOffset) + (next - 1)->mSize > range.mOffset;
    if (overlapsNext || overlapsPrevious)
    {
        DebugPrintf("Range %d+%d overlaps a free range; not freed\n", range.mOffset, range.mSize);
        return false;
    }
    if (next != mFree.end() && end == next->mOffset)
    {
        range.mSize += next->mSize;
        next = mFree.erase(next);
    }
    if (next != mFree.begin() && (next - 1)->mOffset + (next - 1)->mSize == range.mOffset)
    {
        (next - 1)->mSize += range.mSize;
        return true;
    }
    mFree.insert(next, range);
    return true;
}

void cSimpleMemoryManager::Dump() const
{
    int32_t total = 0;
    int32_t largest = 0;
    for (const sMemoryRange& range : mFree)
    {
        DebugPrintf("  ==Free Block @ %8d; size %8d\n", range.mOffset, range.mSize);
        total += range.mSize;
        largest = std::max(largest, range.mSize);
    }
    DebugPrintf("===========Block Count  %8d\nTotal Size   %8d\nMax Size     %8d\n===========", mFree.size(), total,
                largest);
}
} // namespace SysUtils
