#include "core/heap/kv_heap_interface.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#include "core/debug_output.h"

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
    DebugPrintf("*** about to initialise heap! ***\n");
    DebugPrintf("pre-init:\n");
    LogMemoryStatus(Platform::GetMemoryStatus());
    void* block = Platform::ReserveMemory(cKvHeapInterface::kGameHeapBytes);
    if (block == nullptr)
    {
        FatalErrorBanner("Could not reserve %'d bytes of memory for the game heap.\n",
                         cKvHeapInterface::kGameHeapBytes);
        EndProcess();
    }
    // The heap object sits at the start of the block and manages the rest from the next 64 KB boundary.
    constexpr uintptr_t kBoundary = 64 * 1024;
    const uintptr_t base = reinterpret_cast<uintptr_t>(block);
    const uintptr_t start = (base + sizeof(cKvHeapInterface) + kBoundary - 1) & ~(kBoundary - 1);
    const size_t size = cKvHeapInterface::kGameHeapBytes - (start - base);
    cKvHeapInterface* heap = new (block) cKvHeapInterface(reinterpret_cast<void*>(start), size, true);
    heap->SetName("game heap");
    gGameHeap = heap;
    DebugPrintf("post-init:\n");
    LogMemoryStatus(Platform::GetMemoryStatus());
    heap->Checkpoint();
    return heap;
}

void PrintStatusLines(const char* title, const Platform::sMemoryStatus& status)
{
    DebugPrintf("%s", title);
    LogMemoryStatus(status);
}

} // namespace

void LogMemoryStatus(const Platform::sMemoryStatus& status)
{
    const auto megabytes = [](uint64_t bytes) { return static_cast<int64_t>(bytes >> 20); };
    DebugPrintf("\tvirtual:  %4dMB total, %4dMB free (%4dMB used)\n", megabytes(status.mTotalVirtual),
                megabytes(status.mFreeVirtual), megabytes(status.mTotalVirtual - status.mFreeVirtual));
    DebugPrintf("\tphysical: %4dMB total, %4dMB free (%4dMB used)\n", megabytes(status.mTotalPhysical),
                megabytes(status.mFreePhysical), megabytes(status.mTotalPhysical - status.mFreePhysical));
}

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

void HeapLevelRecord::PrintLeakReport() const
{
    if (mLeakCount == 0 || mLeaks == nullptr)
        return;
    DebugPrintf("%d leaks found!\n", mLeakCount);
    for (int id = 0; id < mIdCount; ++id)
    {
        for (int i = 0; i < mLeakCount; ++i)
        {
            if (mLeaks[i].mId == id)
            {
                DebugPrintf("\tid: %d [addr: %p] [size: %d]\n", id, mLeaks[i].mAddress, mLeaks[i].mSize);
                break;
            }
        }
    }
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
    if (!GetRootArena().AddReleaseCallback(function, user))
        OutOfMemory(sizeof(void*) * 4);
    return true;
}

bool cKvHeapInterface::AddLevelCallbacks(Drom::LevelPushFunction onPush, Drom::LevelPopFunction onPop, void* user)
{
    Thread::cScopedLock hold(GetLock());
    if (!GetRootArena().AddLevelCallbacks(onPush, onPop, user))
        OutOfMemory(sizeof(void*) * 4);
    return true;
}

bool cKvHeapInterface::ReplaceReleaseCallbackUser(Drom::ReleaseFunction function, void* oldUser, void* newUser)
{
    Thread::cScopedLock hold(GetLock());
    return GetRootArena().ReplaceReleaseCallbackUser(function, oldUser, newUser);
}

void cKvHeapInterface::RunReleaseCallbacks()
{
    Drom::cHeapArena::sReleaseList list;
    {
        Thread::cScopedLock hold(GetLock());
        list = GetRootArena().DetachReleaseCallbacks();
    }
    // Outside the lock: a callback may wait for a thread that allocates.
    Drom::cHeapArena::RunReleaseList(list);
}

bool cKvHeapInterface::PushGameLevel()
{
    Thread::cScopedLock hold(GetLock());
    if (mLevelCount >= static_cast<int>(kMaxPushedLevels))
    {
        DebugPrintf("game heap: %d levels are pushed already; push refused\n", mLevelCount);
        return false;
    }
    if (!GetRootArena().PushLevel(0))
        return false;
    ++mLevelCount;
    mRecords[mLevelCount].Clear();
    mPushSnapshot = Platform::GetMemoryStatus();
    return true;
}

void cKvHeapInterface::PopGameLevel(void (*cleanUp)(void* user), void* user)
{
    {
        Thread::cScopedLock hold(GetLock());
        if (mLevelCount == 0 || mPopping)
            return;
        mPopping = true;
    }
    // The release callbacks and the clean-up destroy what lives in the level. They run without the heap lock,
    // since they may wait for threads that allocate.
    Checkpoint();
    GetRootArena().PrintUsedBlocks();
    RunReleaseCallbacks();
    if (cleanUp != nullptr)
        cleanUp(user);
    Checkpoint();
    GetRootArena().PrintUsedBlocks();
    PrintStatusLines("stats before this heap was popped:\n", Platform::GetMemoryStatus());
    Platform::sMemoryStatus snapshot;
    {
        Thread::cScopedLock hold(GetLock());
        GetRootArena().PopLevel();
        mPopping = false;
        mRecords[mLevelCount].PrintLeakReport();
        --mLevelCount;
        snapshot = mPushSnapshot;
    }
    const Platform::sMemoryStatus now = Platform::GetMemoryStatus();
    if (now.mFreeVirtual != snapshot.mFreeVirtual || now.mFreePhysical != snapshot.mFreePhysical)
    {
        PrintStatusLines("stats when this heap was pushed:\n", snapshot);
        PrintStatusLines("stats after this heap was popped:\n", now);
    }
}

cKvHeapInterface* GetGameHeap()
{
    // Only the first call switches the debug output off, so that a program can switch it on again for good.
    static cKvHeapInterface* const heap = [] {
        DisableDebugOutput();
        return CreateGameHeap();
    }();
    return heap;
}
