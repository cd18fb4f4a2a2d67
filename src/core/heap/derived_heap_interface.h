#pragma once
// A heap interface over an arena of its own, with a lock and stacks of settings: allocation direction,
// alignment and pushed arenas.

#include <atomic>

#include "core/heap/heap_arena.h"
#include "core/heap/heap_interface.h"
#include "core/thread/mutex.h"

namespace Drom
{

class cDerivedHeapInterface : public cHeapInterface
{
public:
    static constexpr int kStackDepth = 16;
    static constexpr int kNameBytes = 256;

    /// A heap over the given range (not growable).
    cDerivedHeapInterface(void* range, size_t size, bool makeCurrent);
    /// A heap that takes memory from the system allocator as it needs it.
    explicit cDerivedHeapInterface(bool makeCurrent);
    ~cDerivedHeapInterface() override;

    void PushHeapLevel() override;
    void PopHeapLevel() override;
    int GetAllocDirection() override;
    void PushAllocDirection(int direction) override;
    void PopAllocDirection() override;
    int PushOppositeDirection() override;
    size_t GetFreeBytes() override;
    size_t GetUsedBytes() override;
    int ReservedQuery() override;
    size_t GetAlignment() override;
    void PushAlignment(size_t alignment) override;
    void PopAlignment() override;
    void* Alloc(size_t size) override;
    void* Realloc(void* block, size_t size) override;
    void Free(void* block) override;
    uint32_t SetFlags(uint32_t flags) override;
    uint32_t GetFlags() override;
    void SetFile(const char* file) override;
    void SetLine(int line) override;
    void SetName(const char* name) override;
    const char* GetName() override;
    bool HasLiveBlocks() override;
    void Checkpoint() override;

    /// Takes the lock and makes `arena` serve every allocation until PopArena, which releases the lock.
    void PushArena(cHeapArena* arena);
    void PopArena();

    /// The re-entrant heap lock ("HeapInterface"): a try, then a blocking wait.
    void Lock();
    void Unlock();

    cHeapArena& GetRootArena() { return mRoot; }
    cHeapArena* GetCurrentArena() { return mCurrentArena; }
    const char* GetFile() const { return mFile.load(std::memory_order_relaxed); }
    int GetLine() const { return mLine.load(std::memory_order_relaxed); }

protected:
    Thread::cMutex& GetLock() { return mLock; }
    /// Frees into the level the block came from, in the current arena, the root or a pushed arena.
    void FreeUnlocked(void* block);
    /// The top of the direction stack; the caller holds the lock.
    int CurrentDirection() const { return mDirections.Top(); }
    /// Alloc without the lock, from `arena`'s current level with the current direction and alignment.
    void* AllocUnlocked(cHeapArena& arena, size_t size);

private:
    /// A stack of settings. Pushes beyond its depth are refused, counted and undone by the matching pops,
    /// so the lock stays balanced.
    template <typename T>
    struct sStack
    {
        T mEntries[kStackDepth] = {};
        int mCount = 0;
        int mRefused = 0;
        int mBase = 0; ///< Entries the constructor pushed, which no pop removes

        T Top() const { return mEntries[mCount > 0 ? mCount - 1 : 0]; }
        void Push(T value);
        bool Pop();
    };

    void InitStacks();

    cHeapArena mRoot;
    cHeapArena* mCurrentArena = &mRoot;
    sStack<int> mDirections;
    sStack<size_t> mAlignments;
    sStack<cHeapArena*> mArenas;
    // Diagnostic tags, written by every thread without the lock: one request's tags may be another's.
    std::atomic<const char*> mFile{nullptr};
    std::atomic<int> mLine{-1};
    std::atomic<uint32_t> mFlags{0};
    char mName[kNameBytes] = {};
    Thread::cMutex mLock;
};

} // namespace Drom
