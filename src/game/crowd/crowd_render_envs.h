#pragma once
// The render environments of the game's crowd people. The processor-skinned one is the batch's: one
// environment, shared by every member, that places the frame's vertices (kept relative to the camera) back in
// the world. The graphics-card one, for pit crews and cut-scene people skinned by the vertex program
// ("crowd_gpu_skinned"), carries the pose's skin matrices in "bonebind_JointToModelMatrices" and an outfit's
// atlas offsets per quadrant in "crew_base_texture_g_uvoffsets".
#include "render/skinning/character_render_env.h"

#include <array>
#include <cstdint>
#include <span>

namespace Vetrin
{
class cSkeleton;
class cJointMatrices;
} // namespace Vetrin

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
    /// Each quadrant's (u, v) offset into both buffers, as an outfit's tiles give them; quadrants beyond
    /// kMaxQuadrants are dropped, those not given are 0.
    void SetUvOffsets(std::span<const std::array<float, 2>> offsets);
    /// The update half of the bones: each bone's skin matrix, bind-to-joint times joint-to-model, for the
    /// bones both the skeleton and the joint set have (at most kMaxBones). Allocates nothing.
    void WritePose(const Vetrin::cSkeleton& skeleton, const Vetrin::cJointMatrices& joints);
    bool HasUvOffsets() const { return mHasUvOffsets; }

private:
    bool mHasUvOffsets = false;
};
