#include "game/crowd/crowd_render_envs.h"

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
    for (uint32_t buffer = 0; buffer < 2; ++buffer)
    {
        float* row = Value(kUvOffsetSlot, buffer).Values();
        for (int32_t q = 0; q < std::min<int32_t>(info.QuadrantCount(), int32_t(kMaxQuadrants)); ++q, row += 4)
        {
            const std::array<float, 2> uv = info.TileOffset(q, outfit.mTiles[size_t(q)]);
            row[0] = uv[0];
            row[1] = uv[1];
            row[2] = row[3] = 0.0f;
        }
        Value(kUvOffsetSlot, buffer).Touch();
    }
}
