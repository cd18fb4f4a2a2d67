#include "fx/particles/particle_lights.h"

#include <algorithm>

cParticleLights::cParticleLights()
{
    // The stack hands out light 0 first.
    for (int32_t i = 0; i < kLights; ++i)
        mFree[size_t(i)] = kLights - 1 - i;
    mFreeCount = kLights;
}

int32_t cParticleLights::Take()
{
    if (mFreeCount == 0)
        return -1;
    const int32_t index = mFree[size_t(--mFreeCount)];
    mActive[size_t(mActiveCount++)] = index;
    return index;
}

void cParticleLights::Give(int32_t index)
{
    const auto end = mActive.begin() + mActiveCount;
    const auto at = std::find(mActive.begin(), end, index);
    if (at == end)
        return;
    std::move(at + 1, end, at);
    --mActiveCount;
    mFree[size_t(mFreeCount++)] = index;
}
