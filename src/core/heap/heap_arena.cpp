#include "core/heap/heap_arena.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/debug_output.h"
#include "core/string_base.h"
#include "platform/memory/memory.h"

namespace Drom
{

struct cHeapArena::sFreeBlock
{
    int64_t mSize; ///< The whole extent in bytes
    sFreeBlock* mNext;
};

struct cHeapArena::sRange
{
    cHeapArena* mOwner; ///< The level the range was borrowed from; null for memory from outside or growth
    void* mSystemBlock; ///< What the system allocator returned for a grown range, else null
    size_t mSize;       ///< Bytes including this header
    sRange* mNext;
};

struct cHeapArena::sReleaseNode
{
    ReleaseFunction mFunction;
    void* mUser;
    sReleaseNode* mNext;
};

struct cHeapArena::sRangeNode
{
    RangeFunction mOnAdd;
    RangeFunction mOnRemove;
    void* mUser;
    sRangeNode* mNext;
};

struct cHeapArena::sLevelNode
{
    LevelPushFunction mOnPush;
    LevelPopFunction mOnPop;
    void* mUser;
    sLevelNode* mNext;
};

/// How a block taken with LevelAllocLow is marked for the sanitizer: a block for a caller becomes usable as
/// a whole; a block that becomes a range of an inner level stays poisoned but for its header.
enum class cHeapArena::eTake
{
    ForCaller,
    ForRange,
};

namespace
{

struct sBlockHeader
{
    int32_t mSize;
    int32_t mTag;
    int32_t mEndMark;
    int32_t mSpare;
};
static_assert(sizeof(sBlockHeader) == cHeapArena::kHeaderBytes);

constexpr int32_t kEndLow = 0;
constexpr int32_t kEndHigh = 1;

std::atomic<int32_t> gNextTag{1};
std::atomic<cHeapArena*> gRegisteredRoot{nullptr};

int32_t NextTag()
{
    return gNextTag.fetch_add(1, std::memory_order_relaxed) & 0xFFFF;
}

constexpr uintptr_t RoundUp(uintptr_t value, uintptr_t step)
{
    return (value + step - 1) & ~(step - 1);
}

constexpr uintptr_t RoundDown(uintptr_t value, uintptr_t step)
{
    return value & ~(step - 1);
}

size_t NormaliseAlignment(size_t alignment)
{
    size_t result = cHeapArena::kGranule;
    while (result < alignment)
        result <<= 1;
    return result;
}

sBlockHeader* HeaderOf(const void* block)
{
    return reinterpret_cast<sBlockHeader*>(reinterpret_cast<uintptr_t>(block) - cHeapArena::kHeaderBytes);
}

/// Real start and extent of a block with a header.
void BlockExtent(const void* block, uintptr_t& start, size_t& extent)
{
    const sBlockHeader* header = HeaderOf(block);
    const uintptr_t headerAt = reinterpret_cast<uintptr_t>(header);
    if (header->mSize < 0)
    {
        const uintptr_t gap = static_cast<uintptr_t>(-static_cast<int64_t>(header->mSize));
        start = headerAt - gap;
        extent = gap + static_cast<size_t>(*reinterpret_cast<const int32_t*>(start));
    }
    else
    {
        start = headerAt;
        extent = static_cast<size_t>(header->mSize);
    }
}

size_t FreePayload(int64_t size)
{
    return size > 16 ? RoundDown(static_cast<uintptr_t>(size - 16), 16) : 0;
}

void MarkUsable(uintptr_t start, size_t bytes)
{
    Platform::UnpoisonMemory(reinterpret_cast<const void*>(start), bytes);
}

void MarkUnusable(uintptr_t start, size_t bytes)
{
    Platform::PoisonMemory(reinterpret_cast<const void*>(start), bytes);
}

} // namespace

void cHeapArena::Reset(bool mayGrow)
{
    mRanges = nullptr;
    mFreeList = nullptr;
    mParent = nullptr;
    mTag = NextTag();
    mMayGrow = mayGrow;
    mOwned = false;
    mLiveCount = 0;
    mReleaseCallbacks = nullptr;
    mRangeCallbacks = nullptr;
    mLevelCallbacks = nullptr;
    mCurrent = nullptr;
    mDepth = 0;
}

void cHeapArena::Init(void* range, size_t size, bool registerRoot)
{
    Reset(false);
    const uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(range), kGranule);
    const uintptr_t end = RoundDown(reinterpret_cast<uintptr_t>(range) + size, kGranule);
    if (range != nullptr && end > start + kRangeHeaderBytes + kHeaderBytes)
        AddRange(reinterpret_cast<void*>(start), end - start, nullptr, nullptr);
    if (registerRoot)
        gRegisteredRoot = this;
}

void cHeapArena::InitGrowable()
{
    Reset(true);
}

void cHeapArena::Destroy()
{
    while (mDepth > 0)
        PopLevel();
    // The callback nodes live in the ranges: run them all before the first range goes.
    for (const sRange* range = mRanges; range != nullptr; range = range->mNext)
        for (const sRangeNode* node = mRangeCallbacks; node != nullptr; node = node->mNext)
            if (node->mOnRemove != nullptr)
                node->mOnRemove(const_cast<sRange*>(range), range->mSize, node->mUser);
    mRangeCallbacks = nullptr;
    while (mRanges != nullptr)
        RemoveRange(mRanges);
    mFreeList = nullptr;
    mLiveCount = 0;
    mReleaseCallbacks = nullptr;
    mRangeCallbacks = nullptr;
    mLevelCallbacks = nullptr;
    cHeapArena* self = this;
    gRegisteredRoot.compare_exchange_strong(self, nullptr);
}

cHeapArena* cHeapArena::GetRegisteredRoot()
{
    return gRegisteredRoot;
}

void* cHeapArena::AllocLow(size_t size, size_t alignment)
{
    return Current()->LevelAllocLow(size, NormaliseAlignment(alignment), eTake::ForCaller);
}

void* cHeapArena::AllocHigh(size_t size, size_t alignment)
{
    return Current()->LevelAllocHigh(size, NormaliseAlignment(alignment));
}

void* cHeapArena::AllocRaw(size_t size, size_t alignment)
{
    return Current()->LevelAllocRaw(size, NormaliseAlignment(alignment));
}

cHeapArena* cHeapArena::FindLevel(int32_t tag)
{
    for (cHeapArena* level = Current(); level != nullptr; level = level->mParent)
        if (level->mTag == tag)
            return level;
    return nullptr;
}

bool cHeapArena::Free(void* block)
{
    if (block == nullptr)
        return true;
    cHeapArena* level = FindLevel(HeaderOf(block)->mTag);
    if (level == nullptr)
        return false;
    level->LevelFree(block);
    return true;
}

int32_t cHeapArena::BlockSize(const void* block)
{
    return HeaderOf(block)->mSize;
}

int32_t cHeapArena::BlockEndMark(const void* block)
{
    return HeaderOf(block)->mEndMark;
}

int32_t cHeapArena::BlockTag(const void* block)
{
    return HeaderOf(block)->mTag;
}

size_t cHeapArena::BlockPayloadBytes(const void* block)
{
    uintptr_t start = 0;
    size_t extent = 0;
    BlockExtent(block, start, extent);
    return start + extent - reinterpret_cast<uintptr_t>(block);
}

bool cHeapArena::IsInCurrentLevel(const void* block) const
{
    return HeaderOf(block)->mTag == Current()->mTag;
}

size_t cHeapArena::GetFreeStats(size_t* total, int* count) const
{
    return Current()->LevelFreeStats(total, count);
}

size_t cHeapArena::LevelFreeStats(size_t* total, int* count) const
{
    size_t sum = 0;
    size_t largest = 0;
    int blocks = 0;
    for (const sFreeBlock* free = mFreeList; free != nullptr; free = free->mNext)
    {
        ++blocks;
        const size_t payload = FreePayload(free->mSize);
        sum += payload;
        if (payload > largest)
            largest = payload;
    }
    if (total != nullptr)
        *total = sum;
    if (count != nullptr)
        *count = blocks;
    return largest;
}

size_t cHeapArena::GetUsedBytes() const
{
    const cHeapArena* level = Current();
    if (level->mRanges == nullptr)
        return 0;
    size_t ranges = 0;
    for (const sRange* range = level->mRanges; range != nullptr; range = range->mNext)
        ranges += range->mSize;
    size_t free = 0;
    for (const sFreeBlock* block = level->mFreeList; block != nullptr; block = block->mNext)
        free += static_cast<size_t>(block->mSize);
    return ranges - free;
}

bool cHeapArena::HasLiveBlocks() const
{
    return Current()->mLiveCount != 0;
}

int cHeapArena::GetLiveCount() const
{
    return Current()->mLiveCount;
}

void cHeapArena::PrintUsedBlocks() const
{
    // Blocks are not listed one by one: a level knows only its free blocks.
    DebugPrintf("[Can't print used memory blocks as MEM_USED_LIST isn't defined]\n");
}

int32_t cHeapArena::GetCurrentTag() const
{
    return Current()->mTag;
}

void* cHeapArena::LevelAllocLow(size_t size, size_t alignment, eTake take)
{
    if (size > kMaxRequest)
        return nullptr;
    size_t need = RoundUp(size, kGranule) + kHeaderBytes;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        sFreeBlock* previous = nullptr;
        for (sFreeBlock* free = mFreeList; free != nullptr; previous = free, free = free->mNext)
        {
            const uintptr_t freeStart = reinterpret_cast<uintptr_t>(free);
            const uintptr_t freeEnd = freeStart + static_cast<uintptr_t>(free->mSize);
            const uintptr_t payload = RoundUp(freeStart + kHeaderBytes, alignment);
            const uintptr_t headerAt = payload - kHeaderBytes;
            if (headerAt + need > freeEnd)
                continue;
            sFreeBlock* const next = free->mNext;
            const size_t available = freeEnd - headerAt;
            sFreeBlock* const link =
                available - need > kHeaderBytes ? reinterpret_cast<sFreeBlock*>(headerAt + need) : next;
            if (link != next)
            {
                MarkUsable(headerAt + need, kHeaderBytes);
                link->mSize = static_cast<int64_t>(available - need);
                link->mNext = next;
            }
            else
            {
                need = available;
            }
            (previous != nullptr ? previous->mNext : mFreeList) = link;

            const uintptr_t gap = headerAt - freeStart;
            if (take == eTake::ForCaller)
                MarkUsable(freeStart, gap + need);
            else
                MarkUsable(freeStart, gap + kHeaderBytes);
            sBlockHeader* header = reinterpret_cast<sBlockHeader*>(headerAt);
            if (gap != 0)
            {
                *reinterpret_cast<int32_t*>(freeStart) = static_cast<int32_t>(need);
                header->mSize = -static_cast<int32_t>(gap);
            }
            else
            {
                header->mSize = static_cast<int32_t>(need);
            }
            header->mTag = mTag;
            header->mEndMark = kEndLow;
            header->mSpare = 0;
            ++mLiveCount;
            return reinterpret_cast<void*>(payload);
        }
        if (attempt == 0 && !Grow(need + alignment))
            break;
    }
    size_t total = 0;
    const size_t largest = LevelFreeStats(&total, nullptr);
    DebugPrintf("unable to allocate %'d bytes [got %'d, largest %'d]\n", need, total, largest);
    return nullptr;
}

void* cHeapArena::LevelAllocHigh(size_t size, size_t alignment)
{
    if (size > kMaxRequest)
        return nullptr;
    size_t need = RoundUp(size, kGranule) + kHeaderBytes;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        sFreeBlock* best = nullptr;
        sFreeBlock* bestPrevious = nullptr;
        uintptr_t bestHeader = 0;
        sFreeBlock* previous = nullptr;
        for (sFreeBlock* free = mFreeList; free != nullptr; previous = free, free = free->mNext)
        {
            if (static_cast<size_t>(free->mSize) < need)
                continue;
            const uintptr_t freeStart = reinterpret_cast<uintptr_t>(free);
            const uintptr_t freeEnd = freeStart + static_cast<uintptr_t>(free->mSize);
            const uintptr_t headerAt = RoundDown(freeEnd - need + kHeaderBytes, alignment) - kHeaderBytes;
            if (headerAt < freeStart)
                continue;
            best = free;
            bestPrevious = previous;
            bestHeader = headerAt;
        }
        if (best == nullptr)
        {
            if (attempt == 0 && Grow(need))
                continue;
            size_t total = 0;
            const size_t largest = LevelFreeStats(&total, nullptr);
            DebugPrintf("unable to allocate %'d bytes [high] [got %'d, largest %'d]\n", need, total, largest);
            break;
        }
        const uintptr_t freeStart = reinterpret_cast<uintptr_t>(best);
        const uintptr_t freeEnd = freeStart + static_cast<uintptr_t>(best->mSize);
        need = freeEnd - bestHeader; // alignment slack above the block joins it
        const uintptr_t below = bestHeader - freeStart;
        uintptr_t start = bestHeader;
        sBlockHeader* header = reinterpret_cast<sBlockHeader*>(bestHeader);
        if (below > kHeaderBytes)
        {
            best->mSize = static_cast<int64_t>(below);
            MarkUsable(bestHeader, need);
            header->mSize = static_cast<int32_t>(need);
        }
        else
        {
            (bestPrevious != nullptr ? bestPrevious->mNext : mFreeList) = best->mNext;
            start = freeStart;
            MarkUsable(start, below + need);
            if (below != 0)
            {
                *reinterpret_cast<int32_t*>(freeStart) = static_cast<int32_t>(need);
                header->mSize = -static_cast<int32_t>(below);
            }
            else
            {
                header->mSize = static_cast<int32_t>(need);
            }
        }
        header->mTag = mTag;
        header->mEndMark = kEndHigh;
        header->mSpare = 0;
        ++mLiveCount;
        return reinterpret_cast<void*>(bestHeader + kHeaderBytes);
    }
    return nullptr;
}

void* cHeapArena::LevelAllocRaw(size_t size, size_t alignment)
{
    if (size > kMaxRequest)
        return nullptr;
    const size_t bytes = size == 0 ? kGranule : RoundUp(size, kGranule);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        sFreeBlock* previous = nullptr;
        for (sFreeBlock* free = mFreeList; free != nullptr; previous = free, free = free->mNext)
        {
            const uintptr_t freeStart = reinterpret_cast<uintptr_t>(free);
            const uintptr_t freeEnd = freeStart + static_cast<uintptr_t>(free->mSize);
            const uintptr_t start = RoundUp(freeStart, alignment);
            if (start + bytes > freeEnd)
                continue;
            sFreeBlock* const next = free->mNext;
            sFreeBlock* tail = next;
            if (freeEnd - start > bytes + kHeaderBytes)
            {
                tail = reinterpret_cast<sFreeBlock*>(start + bytes);
                MarkUsable(start + bytes, kHeaderBytes);
                tail->mSize = static_cast<int64_t>(freeEnd - start - bytes);
                tail->mNext = next;
            }
            if (start > freeStart)
            {
                // The front part before the aligned position stays a free block of its own.
                free->mSize = static_cast<int64_t>(start - freeStart);
                free->mNext = tail;
            }
            else
            {
                (previous != nullptr ? previous->mNext : mFreeList) = tail;
            }
            MarkUsable(start, bytes);
            return reinterpret_cast<void*>(start);
        }
        if (attempt == 0 && !Grow(bytes + alignment))
            break;
    }
    return nullptr;
}

void cHeapArena::LevelFree(void* block)
{
    uintptr_t start = 0;
    size_t extent = 0;
    BlockExtent(block, start, extent);
    --mLiveCount;
    FreeInsert(start, extent, true);
}

void cHeapArena::FreeInsert(uintptr_t start, size_t size, bool poisonPayload)
{
    sFreeBlock* previous = nullptr;
    sFreeBlock* next = mFreeList;
    while (next != nullptr && reinterpret_cast<uintptr_t>(next) < start)
    {
        previous = next;
        next = next->mNext;
    }
    MarkUsable(start, kHeaderBytes);
    sFreeBlock* block = reinterpret_cast<sFreeBlock*>(start);
    block->mSize = static_cast<int64_t>(size);
    block->mNext = next;
    if (next != nullptr && start + size == reinterpret_cast<uintptr_t>(next))
    {
        block->mSize += next->mSize;
        block->mNext = next->mNext;
        MarkUnusable(reinterpret_cast<uintptr_t>(next), kHeaderBytes);
    }
    if (poisonPayload)
        MarkUnusable(start + kHeaderBytes, size - kHeaderBytes);
    if (previous != nullptr && reinterpret_cast<uintptr_t>(previous) + static_cast<uintptr_t>(previous->mSize) == start)
    {
        previous->mSize += block->mSize;
        previous->mNext = block->mNext;
        MarkUnusable(start, kHeaderBytes);
    }
    else
    {
        (previous != nullptr ? previous->mNext : mFreeList) = block;
    }
}

bool cHeapArena::Grow(size_t size)
{
    void* system = nullptr;
    const size_t chunk = RoundUp(2 * size + kRangeHeaderBytes + kGranule, kGrowChunk);
    if (mMayGrow)
        system = std::malloc(chunk);
    if (system == nullptr)
    {
        size_t total = 0;
        const size_t largest = LevelFreeStats(&total, nullptr);
        Core::cFixedString<128> message;
        message.Format("Out of memory!  Trying to allocate %'d bytes, but only have\n%'d left (%'d largest).\n", size,
                       total, largest);
        FatalErrorBanner("%s", message.Text());
        return false;
    }
    const uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(system), kGranule);
    const uintptr_t end = RoundDown(reinterpret_cast<uintptr_t>(system) + chunk, kGranule);
    AddRange(reinterpret_cast<void*>(start), end - start, nullptr, system);
    return true;
}

void cHeapArena::AddRange(void* range, size_t size, cHeapArena* owner, void* systemBlock)
{
    for (const sRangeNode* node = mRangeCallbacks; node != nullptr; node = node->mNext)
        if (node->mOnAdd != nullptr)
            node->mOnAdd(range, size, node->mUser);
    const uintptr_t start = reinterpret_cast<uintptr_t>(range);
    MarkUsable(start, kRangeHeaderBytes);
    sRange* header = static_cast<sRange*>(range);
    header->mOwner = owner;
    header->mSystemBlock = systemBlock;
    header->mSize = size;
    header->mNext = mRanges;
    mRanges = header;
    // A range borrowed from a parent level is already poisoned: it was free memory there.
    FreeInsert(start + kRangeHeaderBytes, size - kRangeHeaderBytes, owner == nullptr);
}

void cHeapArena::RemoveRange(sRange* range)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(range);
    const uintptr_t end = start + range->mSize;
    cHeapArena* const owner = range->mOwner;
    void* const systemBlock = range->mSystemBlock;
    const size_t size = range->mSize;

    for (sRange** link = &mRanges; *link != nullptr; link = &(*link)->mNext)
    {
        if (*link == range)
        {
            *link = range->mNext;
            break;
        }
    }

    // Unlink the free blocks inside the range. For a range borrowed from a parent, also mark for the
    // sanitizer everything of it that was in use (blocks, raw memory, headers): the parent then holds the
    // whole range poisoned as free memory.
    uintptr_t used = start;
    sFreeBlock* previous = nullptr;
    sFreeBlock* block = mFreeList;
    while (block != nullptr)
    {
        sFreeBlock* const next = block->mNext;
        const uintptr_t at = reinterpret_cast<uintptr_t>(block);
        if (at >= start && at < end)
        {
            (previous != nullptr ? previous->mNext : mFreeList) = next;
            if (owner != nullptr)
            {
                MarkUnusable(used, at - used);
                used = at + static_cast<uintptr_t>(block->mSize);
                MarkUnusable(at, kHeaderBytes);
            }
        }
        else
        {
            previous = block;
        }
        block = next;
    }

    if (owner != nullptr)
    {
        MarkUnusable(used, end - used);
        uintptr_t blockStart = 0;
        size_t extent = 0;
        BlockExtent(reinterpret_cast<void*>(start), blockStart, extent);
        --owner->mLiveCount;
        owner->FreeInsert(blockStart, extent, false);
    }
    else
    {
        // Memory from outside goes back to its giver usable again.
        MarkUsable(start, size);
        if (systemBlock != nullptr)
            std::free(systemBlock);
    }
}

bool cHeapArena::PushLevel(size_t size)
{
    cHeapArena* parent = Current();
    cHeapArena* level = new (std::nothrow) cHeapArena();
    if (level == nullptr)
        return false;
    level->mTag = NextTag();
    level->mParent = parent;
    level->mMayGrow = parent->mMayGrow;
    level->mOwned = true;
    level->mRangeCallbacks = parent->mRangeCallbacks;
    level->mLevelCallbacks = parent->mLevelCallbacks;

    if (size > 0)
    {
        void* block = parent->LevelAllocLow(size, kGranule, eTake::ForRange);
        if (block == nullptr)
        {
            delete level;
            return false;
        }
        level->AddRange(block, BlockPayloadBytes(block), parent, nullptr);
    }
    else
    {
        for (;;)
        {
            size_t largest = parent->LevelFreeStats(nullptr, nullptr);
            if (largest <= 32)
                break;
            if (largest > kMaxRequest)
                largest = kMaxRequest;
            void* block = parent->LevelAllocLow(largest, kGranule, eTake::ForRange);
            if (block == nullptr)
                break;
            level->AddRange(block, BlockPayloadBytes(block), parent, nullptr);
        }
    }

    mCurrent = level;
    ++mDepth;
    for (const sLevelNode* node = level->mLevelCallbacks; node != nullptr; node = node->mNext)
        if (node->mOnPush != nullptr)
            node->mOnPush(this, size, node->mUser);
    return true;
}

void cHeapArena::PopLevel()
{
    if (mDepth == 0)
        return;
    cHeapArena* level = Current();
    for (const sLevelNode* node = level->mLevelCallbacks; node != nullptr; node = node->mNext)
        if (node->mOnPop != nullptr)
            node->mOnPop(this, node->mUser);
    RunReleaseCallbacks();

    cHeapArena* parent = level->mParent;
    mCurrent = parent == this ? nullptr : parent;
    --mDepth;
    if (!level->mOwned)
        return;
    for (const sRange* range = level->mRanges; range != nullptr; range = range->mNext)
        for (const sRangeNode* node = level->mRangeCallbacks; node != nullptr; node = node->mNext)
            if (node->mOnRemove != nullptr)
                node->mOnRemove(const_cast<sRange*>(range), range->mSize, node->mUser);
    level->mRangeCallbacks = nullptr;
    while (level->mRanges != nullptr)
        level->RemoveRange(level->mRanges);
    delete level;
}

void* cHeapArena::AllocNode(size_t size)
{
    return Current()->LevelAllocRaw(size, kGranule);
}

bool cHeapArena::AddReleaseCallback(ReleaseFunction function, void* user)
{
    void* memory = AllocNode(sizeof(sReleaseNode));
    if (memory == nullptr)
        return false;
    cHeapArena* level = Current();
    level->mReleaseCallbacks = new (memory) sReleaseNode{function, user, level->mReleaseCallbacks};
    return true;
}

bool cHeapArena::AddLevelCallbacks(LevelPushFunction onPush, LevelPopFunction onPop, void* user)
{
    void* memory = AllocNode(sizeof(sLevelNode));
    if (memory == nullptr)
        return false;
    cHeapArena* level = Current();
    level->mLevelCallbacks = new (memory) sLevelNode{onPush, onPop, user, level->mLevelCallbacks};
    return true;
}

bool cHeapArena::AddRangeCallbacks(RangeFunction onAdd, RangeFunction onRemove, void* user)
{
    void* memory = AllocNode(sizeof(sRangeNode));
    if (memory == nullptr)
        return false;
    cHeapArena* level = Current();
    level->mRangeCallbacks = new (memory) sRangeNode{onAdd, onRemove, user, level->mRangeCallbacks};
    return true;
}

bool cHeapArena::ReplaceReleaseCallbackUser(ReleaseFunction function, void* oldUser, void* newUser)
{
    for (cHeapArena* level = Current(); level != nullptr; level = level->mParent)
    {
        for (sReleaseNode* node = level->mReleaseCallbacks; node != nullptr; node = node->mNext)
        {
            if (node->mFunction == function && node->mUser == oldUser)
            {
                node->mUser = newUser;
                return true;
            }
        }
    }
    return false;
}

void cHeapArena::RunReleaseCallbacks()
{
    RunReleaseList(DetachReleaseCallbacks());
}

cHeapArena::sReleaseList cHeapArena::DetachReleaseCallbacks()
{
    // Detached first, so that a callback that registers another one does not run it in this pass.
    cHeapArena* level = Current();
    sReleaseList list{level->mReleaseCallbacks};
    level->mReleaseCallbacks = nullptr;
    return list;
}

void cHeapArena::RunReleaseList(sReleaseList list)
{
    for (auto* node = static_cast<const sReleaseNode*>(list.mFirst); node != nullptr; node = node->mNext)
        if (node->mFunction != nullptr)
            node->mFunction(node->mUser);
}

} // namespace Drom
