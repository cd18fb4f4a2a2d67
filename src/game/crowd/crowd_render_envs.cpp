#include "game/crowd/crowd_render_envs.h"

#include "anim/clips/joint_matrices.h"
#include "anim/clips/skeleton.h"
#include "anim/crowd/character_asset_database.h"
#include "anim/crowd/crowd_frame.h"

#include <algorithm>

cCrowdCpuRenderEnv::cCrowdCpuRenderEnv() = default;

cCrowdGpuRenderEnv::cCrowdGpuRenderEnv() : SkinnedModel::cAnimatedCharacterGpuRenderEnv(1)
{
    BindGlobalRegister(kUvOffsetSlot, "crew_base_texture_g_uvoffsets");
    mHasUvOffsets = TiedRegister(kUvOffsetSlot) != nullptr;
    for (uint32_t buffer = 0; buffer < 2; ++buffer)
        if (Value(kUvOffsetSlot, buffer).Count() < kMaxQuadrants)
            Value(kUvOffsetSlot, buffer).Resize(kMaxQuadrants);
}

void cCrowdGpuRenderEnv::SetOutfit(int32_t index, bool crew)
{
    using SkinnedModel::cCharacterAssetDatabase;
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    if (!mHasUvOffsets || !db.TextureInfo())
        return;
    const bool random = index < 0;
    if (random)
        index = SkinnedModel::RandomRange(crew ? db.CrewOutfitCount() : db.OutfitCount());
    const cCharacterAssetDatabase::sOutfit* found = db.GetOutfit(index, crew);
    if (!found)
        return;
    cCharacterAssetDatabase::sOutfit outfit = *found;
    const SkinnedModel::cTextureInfo& info = *db.TextureInfo();
    // The face, and for a random outfit the top, are chosen afresh, always within their quadrant's tiles.
    outfit.mTiles[0] = SkinnedModel::RandomRange(info.TileCount(0));
    if (random && info.QuadrantCount() > 2)
        outfit.mTiles[2] = SkinnedModel::RandomRange(info.TileCount(2));
    std::array<std::array<float, 2>, kMaxQuadrants> offsets{};
    const int32_t quadrants = std::min<int32_t>(info.QuadrantCount(), int32_t(kMaxQuadrants));
    for (int32_t q = 0; q < quadrants; ++q)
        offsets[size_t(q)] = info.TileOffset(q, outfit.mTiles[size_t(q)]);
    SetUvOffsets({offsets.data(), size_t(quadrants)});
}

void cCrowdGpuRenderEnv::SetUvOffsets(std::span<const std::array<float, 2>> offsets)
{
    for (uint32_t buffer = 0; buffer < 2; ++buffer)
    {
        Pigmo2::cShaderRegisterDataFloat& value = Value(kUvOffsetSlot, buffer);
        float* row = value.Values();
        const uint32_t rows = std::min(value.Count(), kMaxQuadrants);
        for (uint32_t q = 0; q < rows; ++q, row += 4)
        {
            row[0] = q < offsets.size() ? offsets[q][0] : 0.0f;
            row[1] = q < offsets.size() ? offsets[q][1] : 0.0f;
            row[2] = row[3] = 0.0f;
        }
        value.Touch();
    }
}

void cCrowdGpuRenderEnv::WritePose(const Vetrin::cSkeleton& skeleton, const Vetrin::cJointMatrices& joints)
{
    std::array<Matrix44, kMaxBones> skin;
    const int32_t bones = std::min({skeleton.BoneCount(), joints.Count(), int32_t(kMaxBones)});
    for (int32_t i = 0; i < bones; ++i)
        MatrixMultiply(skin[size_t(i)], skeleton.BindToJoint(i), joints.Matrices()[i]);
    WriteMatrices(kJointSlot, {skin.data(), size_t(bones)});
}
