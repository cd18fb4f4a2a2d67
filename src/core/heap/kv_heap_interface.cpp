#include "core/heap/kv_heap_interface.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

cKvHeapInterface* gGameHeap = nullptr;

namespace
{

[[noreturn]] void EndProcess()
{
    std::fflush(nullptr);
    std::_Exit(1);
}

cKvHeapInterface* CreateGameHeap()
{
    void* block = Platform::ReserveMemory(cKvHeapInterface::kGameHeapBytes);
    if (block == nullptr)
        EndProcess();
    // The heap object sits at the start of the block and manages the rest from the next 64 KB boundary.
    constexpr uintptr_t kBoundary = 64 * 1024;
    const uintptr_t base = reinterpret_cast<uintptr_t>(block);
    const uintptr_t start = (base + sizeof(cKvHeapInterface) + kBoundary - 1) & ~(kBoundary - 1);
    const size_t size = cKvHeapInterface::kGameHeapBytes - (start - base);
    cKvHeapInterface* heap = new (block) cKvHeapInterface(reinterpret_cast<void*>(start), size, true);
    heap->SetName("game heap");
    heap->Checkpoint();
    return heap;
}

} // namespace

HeapLevelRecord::HeapLevelRecord()
{
    mLock.Init("HeapLevelRecord");
}

HeapLevelRecord::~HeapLevelRecord()
{
    mLock.Shutdown();
    Clear();
}

void HeapLevelRecord::Clear()
{
    mLeakCount = 0;
    mLeaks = nullptr;
    mIdCount = 0;
}

cKvHeapInterface::cKvHeapInterface(void* range, size_t size, bool makeCurrent)
    : Drom::cDerivedHeapInterface(range, size, makeCurrent)
{
}

cKvHeapInterface::~cKvHeapInterface() = default;

void cKvHeapInterface::OutOfMemory(size_t)
{
    EndProcess();
}

void* cKvHeapInterface::AllocChecked(void* block, size_t size)
{
    if (block == nullptr && size <= Drom::cHeapArena::kMaxRequest)
        OutOfMemory(size);
    return block;
}

void* cKvHeapInterface::Alloc(size_t size)
{
    Thread::cScopedLock hold(GetLock());
    void* block = AllocUnlocked(*GetCurrentArena(), size);
    const int direction = CurrentDirection();
    if (block == nullptr && (direction == kAllocLow || direction == kAllocHigh))
        return AllocChecked(block, size);
    return block;
}

void cKvHeapInterface::Free(void* block)
{
    if (block == nullptr)
        return;
    Thread::cScopedLock hold(GetLock());
    if (mPopping && GetRootArena().IsInCurrentLevel(block))
        return;
    FreeUnlocked(block);
}

void* cKvHeapInterface::AllocRaw(size_t size)
{
    Thread::cScopedLock hold(GetLock());
    return AllocChecked(GetRootArena().AllocRaw(size, Drom::cHeapArena::kGranule), size);
}

void* cKvHeapInterface::AllocLow(size_t size)
{
    Thread::cScopedLock hold(GetLock());
    return AllocChecked(GetRootArena().AllocLow(size, Drom::cHeapArena::kGranule), size);
}

void cKvHeapInterface::FreeLocked(void* block)
{
    Free(block);
}

size_t cKvHeapInterface::GetFreeStats(size_t* total, int* count)
{
    Thread::cScopedLock hold(GetLock());
    return GetRootArena().GetFreeStats(total, count);
}

bool cKvHeapInterface::AddReleaseCallback(Drom::ReleaseFunction function, void* user)
{
    Thread::cScopedLock hold(GetLock());
    return GetRootArena().AddReleaseCallback(function, user);
}

bool cKvHeapInterface::AddLevelCallbacks(Drom::LevelPushFunction onPush, Drom::LevelPopFunction onPop, void* user)
{
    Thread::cScopedLock hold(GetLock());
    return GetRootArena().AddLevelCallbacks(onPush, onPop, user);
}

bool cKvHeapInterface::ReplaceReleaseCallbackUser(Drom::ReleaseFunction function, void* oldUser, void* newUser)
{
    Thread::cScopedLock hold(GetLock());
    return GetRootArena().ReplaceReleaseCallbackUser(function, oldUser, newUser);
}

void cKvHeapInterface::RunReleaseCallbacks()
{
    Thread::cScopedLock hold(GetLock());
    GetRootArena().RunReleaseCallbacks();
}

bool cKvHeapInterface::PushGameLevel()
{
    Thread::cScopedLock hold(GetLock());
    if (mLevelCount >= static_cast<int>(kMaxPushedLevels))
        return false;
    if (!GetRootArena().PushLevel(0))
        return false;
    ++mLevelCount;
    mRecords[mLevelCount].Clear();
    mPushSnapshot = Platform::GetMemoryStatus();
    return true;
}

void cKvHeapInterface::PopGameLevel(void (*cleanUp)(void* user), void* user)
{
    Thread::cScopedLock hold(GetLock());
    if (mLevelCount == 0)
        return;
    mPopping = true;
    Checkpoint();
    GetRootArena().RunReleaseCallbacks();
    if (cleanUp != nullptr)
        cleanUp(user);
    Checkpoint();
    GetRootArena().PopLevel();
    mPopping = false;
    --mLevelCount;
}

cKvHeapInterface* GetGameHeap()
{
    static cKvHeapInterface* const heap = gGameHeap = CreateGameHeap();
    return heap;
}
