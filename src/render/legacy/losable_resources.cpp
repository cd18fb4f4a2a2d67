#include "render/legacy/losable_resources.h"

#include "render/legacy/legacy_device.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

#include <algorithm>
#include <array>

namespace
{
struct sRegistry
{
    std::array<LosableResource*, kMaxLosableResources> mEntries{};
    uint32_t mCount = 0;
    std::array<uint32_t, kMaxLosableMarks> mMarks{};
    uint32_t mDepth = 0;
};
sRegistry gRegistry;
} // namespace

bool RegisterLosableResource(LosableResource* resource)
{
    if (!resource)
        return false;
    if (gRegistry.mCount >= kMaxLosableResources)
    {
        DebugPrintf("Losable resource registry full (%u): resource not registered\n", kMaxLosableResources);
        return false;
    }
    gRegistry.mEntries[gRegistry.mCount++] = resource;
    return true;
}

void UnregisterLosableResource(LosableResource* resource)
{
    auto begin = gRegistry.mEntries.begin();
    auto end = begin + gRegistry.mCount;
    auto it = std::find(begin, end, resource);
    if (it == end)
        return;
    std::move(it + 1, end, it);
    --gRegistry.mCount;
    // Marks above the removed entry move down with it.
    const uint32_t removed = uint32_t(it - begin);
    for (uint32_t i = 0; i < gRegistry.mDepth; ++i)
        if (gRegistry.mMarks[i] > removed)
            --gRegistry.mMarks[i];
}

void ReleaseLosableResources()
{
    for (uint32_t i = 0; i < gRegistry.mCount; ++i)
        gRegistry.mEntries[i]->Release();
}

void RestoreLosableResources()
{
    for (uint32_t i = 0; i < gRegistry.mCount; ++i)
        gRegistry.mEntries[i]->Restore();
}

void PushLosableMark()
{
    if (gRegistry.mDepth >= kMaxLosableMarks)
    {
        DebugPrintf("Losable resource marks full (%u): mark refused\n", kMaxLosableMarks);
        return;
    }
    gRegistry.mMarks[gRegistry.mDepth++] = gRegistry.mCount;
}

void PopLosableMark()
{
    uint32_t mark = 0;
    if (gRegistry.mDepth > 0)
        mark = gRegistry.mMarks[--gRegistry.mDepth];
    if (gRegistry.mCount > mark)
        gRegistry.mCount = mark;
    if (Gfx::IDevice* device = LegacyDevice())
        device->EvictManaged();
}

uint32_t LosableResourceCount()
{
    return gRegistry.mCount;
}

void cLosableResouceManager::Restore(Gfx::IDevice&)
{
    RestoreLosableResources();
    RenderDeviceFlags = kDeviceFlagReady;
}

void cLosableResouceManager::Release()
{
    ReleaseLosableResources();
    RenderDeviceFlags = kDeviceFlagReady | kDeviceFlagLost;
}
