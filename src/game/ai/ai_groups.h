#pragma once
// Pace groups: the computer riders are split into groups, each with a speed and an acceleration multiplier
// from the difficulty rows, which chase target positions one catch-up distance apart and are slowed or
// helped relative to the human riders.
#include <cstdint>
#include <vector>

class cAIRider;
class RaceBikeList;
struct sAIRace;

struct sAIGroup
{
    int32_t mCount = 0;
    float mSpeedMult = 1.0f;
    float mSpeedup = 0.0f;  ///< Gain while behind the target position
    float mSlowdown = 0.0f; ///< Gain while ahead of it
    float mAccel = 1.0f;
    float mPlayerSlowdown = 0.0f; ///< Slow-down gain when far ahead of the reference human
    float mPlayerSpeedup = 0.0f;  ///< Help gain when behind it
};

class cAIGroupManager
{
public:
    static constexpr int kMaxGroups = 15;

    /// bikes gives the running order and the bikes' kinds; race the riders. Both must outlive the manager.
    cAIGroupManager(const RaceBikeList& bikes, sAIRace& race);

    int GroupCount() const { return mGroupCount; }
    const sAIGroup& Group(int g) const { return mGroups[g]; }

    /// At every race reset: advances the shared random state, builds the groups, draws reaction delays.
    void Reset(int32_t stepCounter, bool watchingReplay);
    void Build();
    void SetDifficulty(float level);
    /// Once per race step, after the physics.
    void Update();

    /// The random state saved at the last reset; a saved replay stores and restores it.
    uint64_t mSeed = 0;

private:
    void ApplyCatchUp(cAIRider& rider);

    const RaceBikeList* mBikes;
    sAIRace* mRace;
    sAIGroup mGroups[kMaxGroups];
    int32_t mGroupCount = 2;
    int32_t mTarget[kMaxGroups] = {};         ///< Target race positions
    float mWorkingAccel[kMaxGroups] = {};     ///< This step's accelerations
    int32_t mReferenceHuman[kMaxGroups] = {}; ///< Race position of each group's reference human
    bool mHasReference[kMaxGroups] = {};
};

/// The S-shaped mapping of a wanted finishing order 0..1 onto the groups.
float AIGroupCurve(float x);
