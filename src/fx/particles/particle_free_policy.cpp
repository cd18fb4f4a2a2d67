#include "fx/particles/particle_free_policy.h"

#include "fx/particles/particle_random.h"

#include <mutex>
#include <numeric>

cParticleFreePolicy::cParticleFreePolicy(int32_t slots) : mSlots(slots > 0 ? slots : 0), mOrder(size_t(mSlots))
{
    std::iota(mOrder.begin(), mOrder.end(), 0);
}

int32_t cParticleFreePolicy_LastFreed::Allocate()
{
    if (mUsed >= mSlots)
        return -1;
    return mOrder[size_t(mUsed++)];
}

void cParticleFreePolicy_LastFreed::Free(int32_t slot)
{
    // A free without an allocation before it would step outside the array.
    if (mUsed <= 0)
        return;
    mOrder[size_t(--mUsed)] = slot;
}

cParticleFreePolicy_Oldest::cParticleFreePolicy_Oldest(int32_t slots, bool recycle)
    : cParticleFreePolicy(slots), mTail(mSlots > 0 ? mSlots - 1 : 0), mRecycle(recycle)
{
}

int32_t cParticleFreePolicy_Oldest::Wrap(int32_t position) const
{
    while (position >= mSlots)
        position -= mSlots;
    while (position < 0)
        position += mSlots;
    return position;
}

int32_t cParticleFreePolicy_Oldest::Allocate()
{
    if (mSlots == 0)
        return -1;
    std::lock_guard<std::mutex> lock(ParticleLock());
    if (mHead == mTail)
    {
        if (!mRecycle)
            return -1;
        mTail = Wrap(mTail + 1);
    }
    const int32_t slot = mOrder[size_t(mHead)];
    mHead = Wrap(mHead + 1);
    return slot;
}

void cParticleFreePolicy_Oldest::Free(int32_t slot)
{
    if (mSlots == 0)
        return;
    std::lock_guard<std::mutex> lock(ParticleLock());
    mOrder[size_t(mTail)] = slot;
    mTail = Wrap(mTail + 1);
}
