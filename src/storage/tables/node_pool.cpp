#include "storage/tables/node_pool.h"

#include <new>

namespace Core
{

namespace
{
constexpr size_t kChunkHeader = 16; ///< sChunk, padded so that nodes stay 8-byte aligned
}

cNodePool::cNodePool(size_t nodeSize, uint32_t nodesPerChunk, uint32_t flags)
    : mNodeSize(((nodeSize < sizeof(sFree) ? sizeof(sFree) : nodeSize) + 7) & ~size_t{7}), mFlags(flags)
{
    mPerChunk = nodesPerChunk ? nodesPerChunk : static_cast<uint32_t>(240 / mNodeSize);
    if (mPerChunk < 5)
        mPerChunk = 5;
}

cNodePool::~cNodePool()
{
    mFlags |= kReleaseWhileLive;
    ReleaseAll();
}

bool cNodePool::AddChunk(uint32_t count)
{
    void* memory = mPolicy.Alloc(kChunkHeader + count * mNodeSize);
    if (!memory)
        return false;
    auto* chunk = new (memory) sChunk{mChunks, count};
    mChunks = chunk;
    auto* nodes = static_cast<uint8_t*>(memory) + kChunkHeader;
    for (uint32_t i = 0; i < count; ++i)
        mFree = new (nodes + i * mNodeSize) sFree{mFree};
    mTotal += count;
    return true;
}

void* cNodePool::TakeNode(size_t size)
{
    if (size > mNodeSize)
        return nullptr;
    if (!mFree && !AddChunk(mPerChunk))
        return nullptr;
    sFree* node = mFree;
    mFree = node->mNext;
    ++mLive;
    return node;
}

void cNodePool::GiveNode(void* node)
{
    if (!node)
        return;
    mFree = new (node) sFree{mFree};
    --mLive;
}

void cNodePool::ReserveNodes(uint32_t count)
{
    if (count > mTotal)
        AddChunk(count - mTotal);
}

void cNodePool::ReleaseAll()
{
    if (mLive > 0 && !(mFlags & kReleaseWhileLive))
        return;
    while (mChunks)
    {
        sChunk* next = mChunks->mNext;
        mPolicy.Free(mChunks);
        mChunks = next;
    }
    mFree = nullptr;
    mLive = 0;
    mTotal = 0;
}

uint32_t cNodePool::ChunkCount() const
{
    uint32_t count = 0;
    for (const sChunk* chunk = mChunks; chunk; chunk = chunk->mNext)
        ++count;
    return count;
}

} // namespace Core
