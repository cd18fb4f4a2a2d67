#include "game/crowd/crowd_tuning.h"

sCrowdTuning gCrowdTuning;

namespace
{
struct sCrowdLevel
{
    int mMaxSkinned;
    int mRefresh;
    float mCullDistance;
};
// Level 2, the default, is what a software renderer holds its frame rate with; 3 is the full crowd.
constexpr sCrowdLevel kLevels[4] = {{0, 0, 0.0f}, {24, 4, 250.0f}, {32, 8, 300.0f}, {64, 32, 600.0f}};

template <typename T, typename V>
void SetUnlocked(T& variable, V value)
{
    if (!variable.IsLocked())
        variable.SetClamped(value);
}
} // namespace

void ApplyCrowdDetailLevel(int level)
{
    if (level <= 0)
        return;
    const sCrowdLevel& l = kLevels[level > 3 ? 3 : level];
    SetUnlocked(gCrowdTuning.mMaxSkinned, l.mMaxSkinned);
    SetUnlocked(gCrowdTuning.mImposterRefresh, l.mRefresh);
    SetUnlocked(gCrowdTuning.mGroupCullingDistance, l.mCullDistance);
}
