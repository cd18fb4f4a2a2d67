#include "core/connection_pool.h"

ConnectionPool& ConnectionPool::Get()
{
    // Never destroyed: signals that outlive static destruction still give their blocks back to it.
    static ConnectionPool* pool = new ConnectionPool;
    return *pool;
}

void ConnectionPool::Refill()
{
    auto chunk = std::make_unique<unsigned char[]>(kBlockSize * kChunkBlocks);
    for (int32_t i = 0; i < kChunkBlocks; ++i)
    {
        auto* block = reinterpret_cast<sFreeBlock*>(chunk.get() + kBlockSize * static_cast<size_t>(i));
        block->mNext = mFree;
        mFree = block;
    }
    mFreeCount += kChunkBlocks;
    mChunks.push_back(std::move(chunk));
}

void* ConnectionPool::Allocate(size_t bytes)
{
    if (bytes > kBlockSize)
        return nullptr;
    std::lock_guard lock(mLock);
    if (!mFree)
        Refill();
    sFreeBlock* block = mFree;
    mFree = block->mNext;
    --mFreeCount;
    ++mInUse;
    return block;
}

void ConnectionPool::Free(void* block)
{
    if (!block)
        return;
    std::lock_guard lock(mLock);
    auto* free = static_cast<sFreeBlock*>(block);
    free->mNext = mFree;
    mFree = free;
    ++mFreeCount;
    --mInUse;
}

void ConnectionPool::Reserve(int32_t count)
{
    std::lock_guard lock(mLock);
    while (mFreeCount < count)
        Refill();
}

int32_t ConnectionPool::InUse() const
{
    std::lock_guard lock(mLock);
    return mInUse;
}

int32_t ConnectionPool::FreeCount() const
{
    std::lock_guard lock(mLock);
    return mFreeCount;
}
