#pragma once
// Which outfit each slot of the imposter atlas shows. A far person is drawn from the tiles of its outfit's
// slot, which hold that slot's exemplar, so the person must wear the exemplar's outfit or its clothes change
// as the imposter takes over. The atlas has fewer slots than the database has outfits: the outfits that the
// placements and the random choice draw take the first slots, the others follow while slots remain, and an
// outfit left without one is worn as the outfit of a slot instead. The last slot is the marshals'.
#include <cstdint>
#include <vector>

namespace SkinnedModel
{
class cCharacterAssetDatabase;
}

class cImposterSlotTable
{
public:
    /// slots counts the marshals' slot; fewer than 2 leaves the table empty.
    void Build(const SkinnedModel::cCharacterAssetDatabase& db, int32_t slots);
    void Clear();
    bool IsEmpty() const { return mSlotOutfits.empty(); }
    /// Spectator slots and the marshals'.
    int32_t SlotCount() const { return mSlotOutfits.empty() ? 0 : int32_t(mSlotOutfits.size()) + 1; }
    int32_t MarshalSlot() const { return SlotCount() - 1; }
    /// The spectator outfit a slot's exemplar wears; -1 for the marshals' slot and outside the slots.
    int32_t SlotOutfit(int32_t slot) const;
    /// The outfit a spectator given this one wears: the outfit itself when a slot shows it, otherwise the
    /// outfit of a slot. -1 with an empty table.
    int32_t Worn(int32_t outfit) const;
    /// The slot showing what a spectator given this outfit wears; crews and marshals: the marshals' slot.
    int32_t SlotOf(int32_t outfit, bool crew) const;

private:
    std::vector<int32_t> mSlotOutfits; ///< Per spectator slot
    std::vector<int32_t> mOutfitSlots; ///< Per outfit of the database, -1 for none
};
