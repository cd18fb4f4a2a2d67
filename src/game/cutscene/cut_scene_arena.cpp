#include "game/cutscene/cut_scene_arena.h"

#include "platform/memory/memory.h"

#include <algorithm>

std::unique_ptr<cCutSceneArena> cCutSceneArena::Create(size_t bytes)
{
    void* block = Platform::ReserveMemory(bytes);
    if (!block)
        return nullptr;
    return std::unique_ptr<cCutSceneArena>(new cCutSceneArena(block, bytes));
}

cCutSceneArena::cCutSceneArena(void* block, size_t bytes) : mBlock(block), mBytes(bytes)
{
    mArena.Init(mBlock, mBytes);
}

cCutSceneArena::~cCutSceneArena()
{
    mArena.Destroy();
    Platform::ReleaseMemory(mBlock, mBytes);
}

void* cCutSceneArena::Alloc(size_t size, size_t alignment)
{
    constexpr size_t granule = Drom::cHeapArena::kGranule;
    alignment = std::max(alignment, granule);
    // A full block is the scenes' own limit, told by the caller: the arena would report it as fatal.
    const size_t needed = (size + granule - 1) / granule * granule + (alignment > granule ? alignment : 0);
    if (mArena.GetFreeStats(nullptr, nullptr) < needed)
    {
        mFailed = true;
        return nullptr;
    }
    void* block = mArena.AllocLow(size, alignment);
    if (!block)
        mFailed = true;
    mPeak = std::max(mPeak, UsedBytes());
    return block;
}

void cCutSceneArena::Free(void* block)
{
    if (block)
        mArena.Free(block);
}

size_t cCutSceneArena::UsedBytes() const
{
    return mArena.GetUsedBytes();
}

bool cCutSceneArena::TakeFailure()
{
    return std::exchange(mFailed, false);
}
