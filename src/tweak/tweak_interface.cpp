#include "tweak/tweak_interface.h"

#include "core/debug_output.h"

namespace NServer
{
namespace
{

struct sRegistry
{
    TweakSystem* mSystems[kMaxTweakSystems] = {};
    int mCount = 0;
};

// Zero-initialised storage, so that the tree can register from any static constructor.
sRegistry gRegistry;

} // namespace

bool AddTweakSystem(TweakSystem* system)
{
    for (int i = 0; i < gRegistry.mCount; ++i)
        if (gRegistry.mSystems[i] == system)
            return true;
    if (gRegistry.mCount >= kMaxTweakSystems)
    {
        DebugPrintf("tweak: no room for another tweak system\n");
        return false;
    }
    gRegistry.mSystems[gRegistry.mCount++] = system;
    return true;
}

void RemoveTweakSystem(TweakSystem* system)
{
    for (int i = 0; i < gRegistry.mCount; ++i)
    {
        if (gRegistry.mSystems[i] != system)
            continue;
        for (int j = i + 1; j < gRegistry.mCount; ++j)
            gRegistry.mSystems[j - 1] = gRegistry.mSystems[j];
        gRegistry.mSystems[--gRegistry.mCount] = nullptr;
        return;
    }
}

int TweakSystemCount()
{
    return gRegistry.mCount;
}

TweakSystem* TweakSystemAt(int index)
{
    return index >= 0 && index < gRegistry.mCount ? gRegistry.mSystems[index] : nullptr;
}

} // namespace NServer
