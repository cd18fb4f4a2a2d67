#pragma once
// Fixed-size nodes taken from chunks, so that a table of many small entries does not take one heap
// block per entry.

#include "core/heap/alloc_policy.h"

#include <cstddef>
#include <cstdint>

namespace Core
{

class cNodePool
{
public:
    static constexpr uint32_t kReleaseWhileLive = 1; ///< Flag bit: ReleaseAll frees chunks even with live nodes

    /// nodesPerChunk 0: 240 bytes' worth, at least 5.
    explicit cNodePool(size_t nodeSize, uint32_t nodesPerChunk = 0, uint32_t flags = 0);
    ~cNodePool();
    cNodePool(const cNodePool&) = delete;
    cNodePool& operator=(const cNodePool&) = delete;

    /// A node, or null when size is larger than the pool's nodes or memory runs out.
    void* TakeNode(size_t size);
    void GiveNode(void* node);
    /// Adds a chunk so that at least count nodes exist.
    void ReserveNodes(uint32_t count);
    /// Frees every chunk; does nothing while nodes are live, unless the flag says so.
    void ReleaseAll();

    uint32_t LiveCount() const { return mLive; }
    uint32_t TotalCount() const { return mTotal; }
    uint32_t ChunkCount() const;

private:
    struct sChunk
    {
        sChunk* mNext;
        uint32_t mCount;
    };
    struct sFree
    {
        sFree* mNext;
    };
    bool AddChunk(uint32_t count);

    sChunk* mChunks = nullptr;
    sFree* mFree = nullptr;
    size_t mNodeSize;
    uint32_t mPerChunk;
    uint32_t mLive = 0;
    uint32_t mTotal = 0;
    uint32_t mFlags;
    cAllocGlobalHeap<2> mPolicy;
};

/// Nodes one heap block each, from an allocation policy; refuses requests larger than the node size.
template <class Policy>
class cPolicyNodes
{
public:
    explicit cPolicyNodes(size_t nodeSize) : mNodeSize(nodeSize) {}
    void* TakeNode(size_t size)
    {
        if (size > mNodeSize)
            return nullptr;
        void* node = mPolicy.Alloc(size);
        if (node)
            ++mLive;
        return node;
    }
    void GiveNode(void* node)
    {
        mPolicy.Free(node);
        --mLive;
    }
    uint32_t LiveCount() const { return mLive; }

private:
    Policy mPolicy;
    size_t mNodeSize;
    uint32_t mLive = 0;
};

} // namespace Core
