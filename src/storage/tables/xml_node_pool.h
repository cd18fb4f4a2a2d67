#pragma once
// Objects of one XML node kind, 50 to a block, for read-only documents. A node kind offers
// AttachToPool(read-only flag, owner), which the pool calls when it hands an object out.

#include <cstdint>
#include <memory>
#include <new>

namespace Pemm
{

template <class T, class Owner>
class cXMLNodePool
{
public:
    static constexpr uint32_t kBlockObjects = 50;
    static constexpr uint32_t kMaxBlocks = 8192;

    cXMLNodePool(bool readOnly, Owner* owner) : mReadOnly(readOnly), mOwner(owner)
    {
        mBlocks.reset(new (std::nothrow) sBlock*[kMaxBlocks]);
        if (mBlocks)
            AddBlock();
    }
    ~cXMLNodePool()
    {
        for (uint32_t i = 0; i < mBlockCount; ++i)
            delete mBlocks[i];
    }
    cXMLNodePool(const cXMLNodePool&) = delete;
    cXMLNodePool& operator=(const cXMLNodePool&) = delete;

    /// A ready object, or null when no further block can be had (the table of 8,192 blocks is full
    /// or memory ran out).
    T* TakeObject()
    {
        if (mBlockCount == 0)
            return nullptr;
        sBlock* block = mBlocks[mCurrent];
        if (block->mUsed == kBlockObjects)
        {
            block->mFull = true;
            if (!AddBlock())
                return nullptr;
            block = mBlocks[mCurrent];
        }
        sSlot& slot = block->mSlots[block->mUsed++];
        slot.mInUse = true;
        slot.mObject.AttachToPool(mReadOnly, mOwner);
        return &slot.mObject;
    }

    uint32_t BlockCount() const { return mBlockCount; }

private:
    struct sSlot
    {
        T mObject;
        bool mInUse = false;
    };
    struct sBlock
    {
        sSlot mSlots[kBlockObjects];
        bool mFull = false;
        uint32_t mUsed = 0;
    };

    bool AddBlock()
    {
        if (mBlockCount >= kMaxBlocks)
            return false;
        sBlock* block = new (std::nothrow) sBlock;
        if (!block)
            return false;
        mBlocks[mBlockCount] = block;
        mCurrent = mBlockCount++;
        return true;
    }

    uint32_t mCurrent = 0;
    uint32_t mBlockCount = 0;
    std::unique_ptr<sBlock*[]> mBlocks;
    bool mReadOnly;
    Owner* mOwner;
};

} // namespace Pemm
