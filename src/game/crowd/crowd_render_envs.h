#pragma once
// The render environments of the game's crowd people. The processor-skinned one is the batch's: one
// environment, shared by every member, that places the frame's vertices (kept relative to the camera) back in
// the world. The graphics-card one carries an outfit's atlas offsets per quadrant in
// "crew_base_texture_g_uvoffsets", for pit crews and cut-scene people skinned by the vertex program.
#include "render/skinning/character_render_env.h"

#include <cstdint>

class cCrowdCpuRenderEnv : public SkinnedModel::cAnimatedCharacterCpuRenderEnv
{
public:
    cCrowdCpuRenderEnv();
};

class cCrowdGpuRenderEnv : public SkinnedModel::cAnimatedCharacterGpuRenderEnv
{
public:
    static constexpr uint32_t kUvOffsetSlot = kJointSlot + 1;
    static constexpr uint32_t kMaxQuadrants = 22;

    cCrowdGpuRenderEnv();

    /// The outfit's tiles (a random one for -1; crew outfits with crew set) into both buffers; nothing when
    /// the shaders have no offsets register or the database no such outfit.
    void SetOutfit(int32_t index, bool crew = false);
    bool HasUvOffsets() const { return mHasUvOffsets; }

private:
    bool mHasUvOffsets = false;
};
