#include "core/heap/derived_heap_interface.h"

#include <cstring>

#include "core/debug_output.h"

namespace Drom
{

template <typename T>
void cDerivedHeapInterface::sStack<T>::Push(T value)
{
    if (mCount >= kStackDepth)
    {
        DebugPrintf("heap: a settings stack holds %d entries; push refused\n", kStackDepth);
        ++mRefused;
        return;
    }
    mEntries[mCount++] = value;
}

template <typename T>
bool cDerivedHeapInterface::sStack<T>::Pop()
{
    if (mRefused > 0)
    {
        --mRefused;
        return true;
    }
    if (mCount <= mBase)
        return false;
    --mCount;
    return true;
}

cDerivedHeapInterface::cDerivedHeapInterface(void* range, size_t size, bool makeCurrent) : cHeapInterface(makeCurrent)
{
    mRoot.Init(range, size, makeCurrent);
    InitStacks();
}

cDerivedHeapInterface::cDerivedHeapInterface(bool makeCurrent) : cHeapInterface(makeCurrent)
{
    mRoot.InitGrowable();
    InitStacks();
}

void cDerivedHeapInterface::InitStacks()
{
    mLock.Init("HeapInterface");
    mDirections.Push(kAllocLow);
    mDirections.mBase = 1;
    mAlignments.Push(cHeapArena::kGranule);
    mAlignments.mBase = 1;
}

cDerivedHeapInterface::~cDerivedHeapInterface()
{
    mLock.Shutdown();
    mName[0] = '\0';
    mDirections = {};
    mAlignments = {};
    mArenas = {};
    mCurrentArena = &mRoot;
    mRoot.Destroy();
}

void cDerivedHeapInterface::PushHeapLevel()
{
    Thread::cScopedLock hold(mLock);
    mCurrentArena->PushLevel(0);
}

void cDerivedHeapInterface::PopHeapLevel()
{
    Thread::cScopedLock hold(mLock);
    mCurrentArena->PopLevel();
}

int cDerivedHeapInterface::GetAllocDirection()
{
    Thread::cScopedLock hold(mLock);
    return mDirections.Top();
}

void cDerivedHeapInterface::PushAllocDirection(int direction)
{
    mLock.Lock(true);
    mDirections.Push(direction);
}

void cDerivedHeapInterface::PopAllocDirection()
{
    Thread::cScopedLock hold(mLock);
    if (mDirections.Pop())
        mLock.Unlock();
}

int cDerivedHeapInterface::PushOppositeDirection()
{
    mLock.Lock(true);
    const int direction = mDirections.Top() == kAllocLow ? kAllocHigh : kAllocLow;
    mDirections.Push(direction);
    return direction;
}

size_t cDerivedHeapInterface::GetFreeBytes()
{
    Thread::cScopedLock hold(mLock);
    size_t total = 0;
    mCurrentArena->GetFreeStats(&total, nullptr);
    return total;
}

size_t cDerivedHeapInterface::GetUsedBytes()
{
    Thread::cScopedLock hold(mLock);
    return mCurrentArena->GetUsedBytes();
}

int cDerivedHeapInterface::ReservedQuery()
{
    return 0;
}

size_t cDerivedHeapInterface::GetAlignment()
{
    Thread::cScopedLock hold(mLock);
    return mAlignments.Top();
}

void cDerivedHeapInterface::PushAlignment(size_t alignment)
{
    mLock.Lock(true);
    mAlignments.Push(alignment);
}

void cDerivedHeapInterface::PopAlignment()
{
    Thread::cScopedLock hold(mLock);
    if (mAlignments.Pop())
        mLock.Unlock();
}

void* cDerivedHeapInterface::AllocUnlocked(cHeapArena& arena, size_t size)
{
    const int direction = mDirections.Top();
    const size_t alignment = mAlignments.Top();
    if (direction == kAllocLow)
        return arena.AllocLow(size, alignment);
    if (direction == kAllocHigh)
        return arena.AllocHigh(size, alignment);
    return nullptr;
}

void* cDerivedHeapInterface::Alloc(size_t size)
{
    Thread::cScopedLock hold(mLock);
    return AllocUnlocked(*mCurrentArena, size);
}

void* cDerivedHeapInterface::Realloc(void* block, size_t size)
{
    if (block == nullptr)
        return Alloc(size);
    if (size == 0)
    {
        Free(block);
        return nullptr;
    }
    Thread::cScopedLock hold(mLock);
    void* moved = Alloc(size);
    if (moved == nullptr)
        return nullptr;
    const size_t old = cHeapArena::BlockPayloadBytes(block);
    std::memcpy(moved, block, old < size ? old : size);
    Free(block);
    return moved;
}

void cDerivedHeapInterface::FreeUnlocked(void* block)
{
    if (block == nullptr || mCurrentArena->Free(block))
        return;
    if (mCurrentArena != &mRoot && mRoot.Free(block))
        return;
    for (int i = mArenas.mCount - 1; i >= 0; --i)
        if (mArenas.mEntries[i] != mCurrentArena && mArenas.mEntries[i]->Free(block))
            return;
}

void cDerivedHeapInterface::Free(void* block)
{
    if (block == nullptr)
        return;
    Thread::cScopedLock hold(mLock);
    FreeUnlocked(block);
}

uint32_t cDerivedHeapInterface::SetFlags(uint32_t flags)
{
    return mFlags.exchange(flags, std::memory_order_relaxed);
}

uint32_t cDerivedHeapInterface::GetFlags()
{
    return mFlags.load(std::memory_order_relaxed);
}

void cDerivedHeapInterface::SetFile(const char* file)
{
    mFile.store(file, std::memory_order_relaxed);
}

void cDerivedHeapInterface::SetLine(int line)
{
    mLine.store(line, std::memory_order_relaxed);
}

void cDerivedHeapInterface::SetName(const char* name)
{
    Thread::cScopedLock hold(mLock);
    if (name == nullptr)
        name = "";
    size_t length = std::strlen(name);
    if (length >= sizeof(mName))
    {
        // Cut at the start of a whole UTF-8 character.
        length = sizeof(mName) - 1;
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(mName, name, length);
    mName[length] = '\0';
}

const char* cDerivedHeapInterface::GetName()
{
    Thread::cScopedLock hold(mLock);
    return mName;
}

bool cDerivedHeapInterface::HasLiveBlocks()
{
    Thread::cScopedLock hold(mLock);
    return mCurrentArena->HasLiveBlocks();
}

void cDerivedHeapInterface::Checkpoint() {}

void cDerivedHeapInterface::PushArena(cHeapArena* arena)
{
    mLock.Lock(true);
    mArenas.Push(arena);
    if (arena != nullptr && mArenas.mRefused == 0)
        mCurrentArena = arena;
}

void cDerivedHeapInterface::PopArena()
{
    Thread::cScopedLock hold(mLock);
    if (!mArenas.Pop())
        return;
    mCurrentArena = mArenas.mCount > 0 && mArenas.Top() != nullptr ? mArenas.Top() : &mRoot;
    mLock.Unlock();
}

void cDerivedHeapInterface::Lock()
{
    mLock.Lock(true);
}

void cDerivedHeapInterface::Unlock()
{
    mLock.Unlock();
}

} // namespace Drom
