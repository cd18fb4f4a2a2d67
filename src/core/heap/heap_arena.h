#pragma once
// The allocator core: a first-fit allocator over address-ordered free lists, organised as a stack of levels.
//
// A root arena manages ranges of memory; pushing a level moves the root's free memory into a new level,
// and popping it gives that memory back at once, with everything allocated in it. Blocks that can be
// freed one by one carry a 16-byte header in front of a 16-byte aligned payload:
//   size   int32  bytes from the header to the block's end, a multiple of 16. Negative for an aligned block
//                 whose header is not at the real start: minus the distance to the real start, whose first
//                 word then holds the size counted from the header.
//   tag    int32  the tag of the level the block came from
//   end    int32  0 when taken from the low end, 1 from the high end
//   spare  int32
// A free block starts with its size (the whole extent) and the address of the next free block.
//
// An arena has no lock; its owner locks it. In sanitizer builds free memory is poisoned, so a use after a
// free or after the pop of a level is caught.

#include <cstddef>
#include <cstdint>

namespace Drom
{

class cHeapArena;

using ReleaseFunction = void (*)(void* user);
using RangeFunction = void (*)(void* range, size_t size, void* user);
using LevelPushFunction = void (*)(cHeapArena* root, size_t size, void* user);
using LevelPopFunction = void (*)(cHeapArena* root, void* user);

class cHeapArena
{
public:
    static constexpr size_t kGranule = 16;
    static constexpr size_t kHeaderBytes = 16;
    static constexpr size_t kRangeHeaderBytes = 32;
    static constexpr size_t kGrowChunk = 256 * 1024;
    static constexpr size_t kMaxRequest = size_t(1) << 30; ///< Larger requests are refused

    cHeapArena() = default;
    cHeapArena(const cHeapArena&) = delete;
    cHeapArena& operator=(const cHeapArena&) = delete;

    /// A root over a range, which is not growable; with `registerRoot` it becomes the process's registered
    /// root. The range stays the caller's: Destroy hands it back.
    void Init(void* range, size_t size, bool registerRoot = false);
    /// A root with no range that takes more memory from the system allocator whenever it runs out.
    void InitGrowable();
    /// Pops every pushed level, then removes every range.
    void Destroy();
    static cHeapArena* GetRegisteredRoot();

    /// Blocks with headers from the current level: first fit from the low end, or last fit from the high end.
    /// Null on failure. Alignments below 16 count as 16; others are rounded up to a power of two.
    void* AllocLow(size_t size, size_t alignment = kGranule);
    void* AllocHigh(size_t size, size_t alignment = kGranule);
    /// A block without a header, rounded up to 16 bytes, that cannot be freed on its own: it goes with its
    /// level.
    void* AllocRaw(size_t size, size_t alignment = kGranule);
    /// Gives a block back to the level it came from, which may be an outer one. False (and nothing done) when
    /// no level of this arena has the block's tag.
    bool Free(void* block);

    /// The header's size word (negative for an aligned block with a gap).
    static int32_t BlockSize(const void* block);
    /// 0 when the block came from the low end, 1 from the high end.
    static int32_t BlockEndMark(const void* block);
    /// Bytes that the caller may use, from the payload to the block's end.
    static size_t BlockPayloadBytes(const void* block);
    static int32_t BlockTag(const void* block);
    bool IsInCurrentLevel(const void* block) const;

    /// Free bytes of the current level: each free block counts as its size less 16, rounded down to 16.
    /// Returns the largest such figure; `total` and `count` receive the sum and the number of free blocks.
    size_t GetFreeStats(size_t* total, int* count) const;
    /// The current level's range bytes less its free bytes.
    size_t GetUsedBytes() const;
    bool HasLiveBlocks() const;
    int GetLiveCount() const;
    /// Levels pushed on this root.
    int GetDepth() const { return mDepth; }
    int32_t GetCurrentTag() const;
    /// The used-block listing, which this build cannot give: it prints a line that says so.
    void PrintUsedBlocks() const;

    /// Pushes a level that takes `size` bytes from the current one, or with 0 all its free memory, and runs
    /// the level push callbacks. False when the memory could not be had.
    bool PushLevel(size_t size);
    /// Runs the level pop callbacks and the release callbacks of the current level, then gives its memory
    /// back to its parent. Nothing when no level is pushed.
    void PopLevel();

    /// Registrations on the current level; their nodes are taken with AllocRaw from it. False when the
    /// level has no room for the node.
    bool AddReleaseCallback(ReleaseFunction function, void* user);
    bool AddLevelCallbacks(LevelPushFunction onPush, LevelPopFunction onPop, void* user);
    bool AddRangeCallbacks(RangeFunction onAdd, RangeFunction onRemove, void* user);
    /// From the current level outwards, points the first registration of `function` with `oldUser` at
    /// `newUser`. False when none matches.
    bool ReplaceReleaseCallbackUser(ReleaseFunction function, void* oldUser, void* newUser);
    /// Runs the current level's release callbacks, last registered first, and clears the list.
    void RunReleaseCallbacks();
    /// The same in two steps, so that an owner can run the callbacks outside its lock: the list is taken
    /// from the level, then run. The nodes stay valid until the level is popped.
    struct sReleaseList
    {
        const void* mFirst = nullptr;
    };
    sReleaseList DetachReleaseCallbacks();
    static void RunReleaseList(sReleaseList list);

private:
    struct sFreeBlock;
    struct sRange;
    struct sReleaseNode;
    struct sRangeNode;
    struct sLevelNode;
    enum class eTake;

    void Reset(bool mayGrow);
    cHeapArena* FindLevel(int32_t tag);
    const cHeapArena* Current() const { return mCurrent != nullptr ? mCurrent : this; }
    cHeapArena* Current() { return mCurrent != nullptr ? mCurrent : this; }

    void* LevelAllocLow(size_t size, size_t alignment, eTake take);
    void* LevelAllocHigh(size_t size, size_t alignment);
    void* LevelAllocRaw(size_t size, size_t alignment);
    void LevelFree(void* block);
    size_t LevelFreeStats(size_t* total, int* count) const;
    void FreeInsert(uintptr_t start, size_t size, bool poisonPayload);
    bool Grow(size_t size);
    void AddRange(void* range, size_t size, cHeapArena* owner, void* systemBlock);
    /// Takes a range out of the level (its range callbacks have run) and gives it back to its owner.
    void RemoveRange(sRange* range);
    void* AllocNode(size_t size);

    sRange* mRanges = nullptr;
    sFreeBlock* mFreeList = nullptr;
    cHeapArena* mParent = nullptr;
    int32_t mTag = 0;
    bool mMayGrow = false;
    bool mOwned = false; ///< Made by PushLevel, deleted when popped
    int mLiveCount = 0;
    sReleaseNode* mReleaseCallbacks = nullptr;
    sRangeNode* mRangeCallbacks = nullptr;
    sLevelNode* mLevelCallbacks = nullptr;
    // Root only.
    cHeapArena* mCurrent = nullptr;
    int mDepth = 0;
};

} // namespace Drom
