#pragma once
// The crowd library's process-wide records: its settings (which the game overwrites every frame from its
// tuning values), the frame bookkeeping that tells the worker's copy of per-frame state from the drawn one,
// and the one random generator every crowd decision draws from, so that a data set always gives the same
// crowd.
#include "core/maths/random.h"

#include <cstdint>

namespace SkinnedModel
{

struct sCrowdSettings
{
    int32_t mMaxSkinned = 1024;           ///< Characters skinned per frame; the rest become imposters
    float mAnimTimeScale = 1.0f;          ///< Factor on every animation time step
    int32_t mMaxVisible = 2048;           ///< Visible-list entries updated per frame
    float mGroupLodDistance = 350.0f;     ///< Metres; farther groups are not updated for a view
    int32_t mOutfitDropOut = 50;          ///< Percent of loaded members whose outfit is dropped
    int32_t mPlacementDropOut = 50;       ///< Percent of loaded members whose placement is dropped
    float mScaleMin = 0.85f;              ///< Smallest random scale of a loaded member
    float mScaleRange = 0.1f;             ///< Random scale added to mScaleMin
    float mImposterCullDistance = 250.0f; ///< Metres; farther imposter groups are hidden
    bool mBatchQueue = true;              ///< Members are queued into the batcher
    bool mBatchRender = true;             ///< The batcher draws its batches
    int32_t mInstanceSkip = 0;            ///< Group members skipped between collected ones
    int32_t mImposterSkip = 0;            ///< Imposters skipped between drawn ones
};

struct sCrowdFrameState
{
    int32_t mFrameParity = 0; ///< 0 or 1
    int32_t mTripleIndex = 0; ///< 0, 1 or 2
    int32_t mSkinnedCount = 0;
    int32_t mRenderModeCount = 0;
    int32_t mSubmitCount = 0;
    int32_t mLodCount[2] = {};
    int32_t mSampledLastFrame = 0;
    bool mBatchMode = false;
    int32_t mVisibleCount = 0;
    int32_t mCulledCount = 0;
    int32_t mOverflowCount = 0;

    int32_t Next3() const { return (mTripleIndex + 1) % 3; }
    int32_t Drawn3() const { return (mTripleIndex + 2) % 3; }
    int32_t NextParity() const { return (mTripleIndex + 1) & 1; }
    int32_t Parity() const { return mTripleIndex & 1; }
};

extern sCrowdSettings gCrowdSettings;
extern sCrowdFrameState gCrowdFrame;
/// Seed 123456789, multiplier 31415821.
extern cRandom gCrowdRandom;

/// An integer in 0 .. n - 1 (0 for n of 0 or less).
int32_t RandomRange(int32_t n);
/// 0 to 3, from the top two bits of the seed.
int32_t RandomStep();
/// Back to the seed and multiplier the library starts with.
void ResetCrowdRandom();

/// Toggles the parity and advances the triple index; once per frame on the main thread.
void AdvanceCrowdFrame();

} // namespace SkinnedModel
