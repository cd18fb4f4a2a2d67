#include "game/crowd/imposter_slots.h"

#include "anim/crowd/character_asset_database.h"

#include <algorithm>

void cImposterSlotTable::Build(const SkinnedModel::cCharacterAssetDatabase& db, int32_t slots)
{
    Clear();
    const int32_t outfits = db.OutfitCount();
    const int32_t spectatorSlots = std::min(slots - 1, outfits);
    if (spectatorSlots <= 0)
        return;
    mOutfitSlots.assign(size_t(outfits), -1);
    // What ChooseOutfit can give: a placement's block and the outfits after the defined ones.
    const auto drawn = [&](int32_t o) { return db.FindPlacementOfOutfit(o) >= 0 || o >= db.DefinedOutfits(); };
    for (const bool first : {true, false})
        for (int32_t o = 0; o < outfits && int32_t(mSlotOutfits.size()) < spectatorSlots; ++o)
            if (drawn(o) == first)
            {
                mOutfitSlots[size_t(o)] = int32_t(mSlotOutfits.size());
                mSlotOutfits.push_back(o);
            }
}

void cImposterSlotTable::Clear()
{
    mSlotOutfits.clear();
    mOutfitSlots.clear();
}

int32_t cImposterSlotTable::SlotOutfit(int32_t slot) const
{
    return slot >= 0 && slot < int32_t(mSlotOutfits.size()) ? mSlotOutfits[size_t(slot)] : -1;
}

int32_t cImposterSlotTable::Worn(int32_t outfit) const
{
    if (mSlotOutfits.empty())
        return -1;
    if (outfit >= 0 && outfit < int32_t(mOutfitSlots.size()) && mOutfitSlots[size_t(outfit)] >= 0)
        return outfit;
    return mSlotOutfits[size_t(std::max(outfit, 0)) % mSlotOutfits.size()];
}

int32_t cImposterSlotTable::SlotOf(int32_t outfit, bool crew) const
{
    if (mSlotOutfits.empty())
        return -1;
    if (crew)
        return MarshalSlot();
    return mOutfitSlots[size_t(Worn(outfit))];
}
