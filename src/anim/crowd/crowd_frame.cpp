#include "anim/crowd/crowd_frame.h"

namespace SkinnedModel
{

sCrowdSettings gCrowdSettings;
sCrowdFrameState gCrowdFrame;
cRandom gCrowdRandom{cRandom::kDefaultSeed, cRandom::kDefaultMultiplier};

int32_t RandomRange(int32_t n)
{
    const uint32_t seed = gCrowdRandom.NextInt();
    if (n <= 0)
        return 0;
    return int32_t((int64_t(n) * int64_t(seed >> 15)) >> 15);
}

int32_t RandomStep()
{
    return int32_t((gCrowdRandom.NextInt() >> 28) & 3);
}

void ResetCrowdRandom()
{
    gCrowdRandom = cRandom(cRandom::kDefaultSeed, cRandom::kDefaultMultiplier);
}

void AdvanceCrowdFrame()
{
    gCrowdFrame.mFrameParity ^= 1;
    gCrowdFrame.mTripleIndex = (gCrowdFrame.mTripleIndex + 1) % 3;
}

} // namespace SkinnedModel
