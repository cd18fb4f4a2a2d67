#pragma once
// The game heap: one block reserved at first use and kept for the life of the process, with levels that a
// race pushes when it loads and pops when it unloads, so that everything the race allocated goes at once.

#include "core/heap/derived_heap_interface.h"
#include "platform/memory/memory.h"

/// The per-level record of blocks left behind at a pop. Nothing fills the leak list in this build; the
/// report prints only when it has entries.
struct HeapLevelRecord
{
    struct sLeak
    {
        void* mAddress = nullptr;
        int mId = 0;
        int mSize = 0;
    };

    HeapLevelRecord();
    ~HeapLevelRecord();
    HeapLevelRecord(const HeapLevelRecord&) = delete;
    HeapLevelRecord& operator=(const HeapLevelRecord&) = delete;

    void Clear();
    /// "%d leaks found!" and one line per allocation id; nothing when the list is empty.
    void PrintLeakReport() const;

    int mLeakCount = 0;
    sLeak* mLeaks = nullptr;
    int mIdCount = 0;
    Thread::cMutex mLock;
};

class cKvHeapInterface : public Drom::cDerivedHeapInterface
{
public:
    static constexpr size_t kGameHeapBytes = size_t(512) << 20;
    static constexpr int kLevelRecords = 4; ///< Record 0 is the base state, so at most 3 levels are pushed
    static constexpr size_t kMaxPushedLevels = kLevelRecords - 1;

    cKvHeapInterface(void* range, size_t size, bool makeCurrent);
    ~cKvHeapInterface() override;

    /// Alloc of the base, but an exhausted heap ends the process.
    void* Alloc(size_t size) override;
    /// Frees into the level the block came from; a free of the level that PopGameLevel is popping is ignored.
    void Free(void* block) override;

    /// The operations below take the heap lock and release it before they return. The allocations end the
    /// process with the fatal-error banner and exit code 1 when the heap is exhausted.
    /// 16-byte aligned memory without a header from the current level; it goes when the level is popped.
    void* AllocRaw(size_t size);
    /// A 16-byte aligned block with a header from the low end of the current level.
    void* AllocLow(size_t size);
    void FreeLocked(void* block);
    /// Free figures of the current level; returns the largest free block.
    size_t GetFreeStats(size_t* total, int* count);
    /// Registrations on the current level; their nodes come from it, so an exhausted heap ends the process.
    bool AddReleaseCallback(Drom::ReleaseFunction function, void* user);
    bool AddLevelCallbacks(Drom::LevelPushFunction onPush, Drom::LevelPopFunction onPop, void* user);
    /// Points the release registration of `function` with `oldUser` on any level at `newUser`.
    bool ReplaceReleaseCallbackUser(Drom::ReleaseFunction function, void* oldUser, void* newUser);
    bool RetargetReleaseCallback(Drom::ReleaseFunction function, void* oldUser, void* newUser)
    {
        return ReplaceReleaseCallbackUser(function, oldUser, newUser);
    }
    void RunReleaseCallbacks();

    /// The race level. PushGameLevel refuses (false) a push beyond the last level record. PopGameLevel runs
    /// the level's release callbacks and then `cleanUp(user)`, which should destroy what lives in the level,
    /// both without the heap lock, before the memory goes; it does nothing when no level is pushed.
    bool PushGameLevel();
    void PopGameLevel(void (*cleanUp)(void* user) = nullptr, void* user = nullptr);

    int GetLevelCount() const { return mLevelCount; }
    bool IsPopping() const { return mPopping.load(std::memory_order_acquire); }

private:
    [[noreturn]] void OutOfMemory(size_t size);
    void* AllocChecked(void* block, size_t size);

    Platform::sMemoryStatus mPushSnapshot;
    HeapLevelRecord mRecords[kLevelRecords];
    int mLevelCount = 0;
    std::atomic<bool> mPopping{false}; ///< Written under the heap lock
};

/// The game heap, made on the first call: it reserves kGameHeapBytes from the system and becomes the current
/// heap interface. When the block cannot be had, the process ends with the fatal-error banner and exit code
/// 1. The first call switches the debug output off (DisableDebugOutput).
cKvHeapInterface* GetGameHeap();

/// The two lines of the machine's memory figures, through the debug output.
void LogMemoryStatus(const Platform::sMemoryStatus& status);

/// The game heap once it has been made, else null.
extern cKvHeapInterface* gGameHeap;
