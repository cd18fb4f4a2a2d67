#pragma once
// Slot allocators of the particle pools: which record of a pool's fixed array a new particle takes.
#include <cstdint>
#include <vector>

class cParticleFreePolicy
{
public:
    explicit cParticleFreePolicy(int32_t slots);
    virtual ~cParticleFreePolicy() = default;

    /// A slot number, or -1 when none can be given.
    virtual int32_t Allocate() = 0;
    virtual void Free(int32_t slot) = 0;
    int32_t Slots() const { return mSlots; }

protected:
    int32_t mSlots;
    std::vector<int32_t> mOrder; ///< Slot numbers; 0 .. n - 1 at creation
};

/// Hands out slots from the front of the array; a freed slot is the next one handed out again.
class cParticleFreePolicy_LastFreed : public cParticleFreePolicy
{
public:
    explicit cParticleFreePolicy_LastFreed(int32_t slots) : cParticleFreePolicy(slots) {}
    int32_t Allocate() override;
    void Free(int32_t slot) override;
    int32_t Used() const { return mUsed; }

private:
    int32_t mUsed = 0;
};

/// A ring of slot numbers: from head up to tail the free slots in the order they were freed, from tail up to
/// head the handed-out ones in the order they were handed out. With recycling a full pool gives up its oldest
/// handed-out slot. Allocation and release take the particle lock.
class cParticleFreePolicy_Oldest : public cParticleFreePolicy
{
public:
    cParticleFreePolicy_Oldest(int32_t slots, bool recycle);
    int32_t Allocate() override;
    void Free(int32_t slot) override;

private:
    int32_t Wrap(int32_t position) const;

    int32_t mHead = 0;
    int32_t mTail;
    bool mRecycle;
};
