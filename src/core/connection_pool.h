#pragma once

// The process-wide pool of signal connection blocks. Blocks come in chunks and are never given back to the
// heap; a freed block waits on the free list for the next connection.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ConnectionPool
{
public:
    static constexpr size_t kBlockSize = 48; ///< A connection: links, receiver, object, call and method
    static constexpr int32_t kChunkBlocks = 7;

    /// The pool, created on first use.
    static ConnectionPool& Get();
    static ConnectionPool& Create() { return Get(); }

    /// A block of at least bytes, or null for a request above kBlockSize.
    void* Allocate(size_t bytes);
    void Free(void* block);
    /// Makes sure that at least count blocks are free.
    void Reserve(int32_t count);

    int32_t InUse() const;
    int32_t FreeCount() const;

private:
    ConnectionPool() = default;
    void Refill();

    struct sFreeBlock
    {
        sFreeBlock* mNext;
    };
    mutable std::mutex mLock;
    sFreeBlock* mFree = nullptr;
    int32_t mInUse = 0;
    int32_t mFreeCount = 0;
    std::vector<std::unique_ptr<unsigned char[]>> mChunks;
};
