#pragma once
// Allocation policies: how a container gets its memory.

#include <cstddef>
#include <cstdint>

#include "core/heap/heap_interface.h"
#include "core/heap/newable.h"

namespace Core
{

class cAllocPolicyBase
{
};

class cAlloc : public cAllocPolicyBase
{
public:
    static constexpr uint32_t kDisabled = 1; ///< Flag bit: every Alloc is refused

    virtual ~cAlloc() = default;
    virtual void* Alloc(size_t size) = 0;
    virtual void Free(void* block) = 0;

    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t flags) { mFlags = flags; }

protected:
    uint32_t mFlags = 0;
};

/// Memory from the game heap. kDirection is cHeapInterface::kAllocHigh or kAllocLow, pushed around each
/// allocation, or kKeepDirection to use the current one.
template <int kDirection>
class cAllocGlobalHeap : public cAlloc
{
public:
    static constexpr int kKeepDirection = 2;

    void* Alloc(size_t size) override
    {
        if ((mFlags & kDisabled) != 0)
            return nullptr;
        if constexpr (kDirection == kKeepDirection)
            return GameHeapAlloc(size);
        else
            return GameHeapAllocDirected(size, kDirection);
    }
    void Free(void* block) override { GameHeapFree(block); }
};

} // namespace Core
