#pragma once
// The texture-stage bookkeeping of the legacy layer's fixed-function path and the decoder of the packed
// blend-mode byte of the stage being set up.

#include <cstdint>

struct sBlendModeDecode
{
    int32_t mCombiner = -1; ///< Forced frame-buffer blend in bits 16-20 (mode << 16), -1 for none
    int32_t mStages = 1;
    bool mColourModulate = true;
    int32_t mSecondStageOp = 0; ///< eStageOp of a second stage of the pass
    bool mModulateAlpha = true;
    bool mTextureAlpha = true;
};

/// The stage being set up takes byte 0 of modeWord, the next stage byte 1.
sBlendModeDecode DecodeBlendMode(uint32_t modeWord, bool restart);
void ResetTextureStageState();

/// Process-wide bookkeeping of the set-up.
struct sTextureStageBookkeeping
{
    bool mApplied = false;
    int32_t mStageCounter = 0;
    bool mOneShot = false; ///< Set by blend mode 4: the next pass blends with mode 2
};
sTextureStageBookkeeping& TextureStageBookkeeping();
