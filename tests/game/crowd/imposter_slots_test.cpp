// The imposter atlas's slots against the people's database: whatever outfit a spectator is given, the slot
// its far picture is drawn from holds an exemplar wearing what the spectator wears, so nobody's clothes change
// as the imposter takes over.
#include "../../render/texture/texture_file_writer.h"

#include "anim/crowd/character_asset_database.h"
#include "anim/crowd/crowd_frame.h"
#include "game/crowd/imposter_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using SkinnedModel::cCharacterAssetDatabase;

/// A database of one model, two parts and one quadrant of 64 skin tiles; outfit i wears tile i mod 64.
std::string Database(int32_t maxOutfits, int32_t defined, const std::vector<int32_t>& placements)
{
    std::string x = "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\">\n"
                    "<Models><Model Name=\"people\" Skeleton=\"people.skel\"/></Models>\n"
                    "<Parts><Part Name=\"body_male\" Flag=\"1\" Frequency=\"0\"/>"
                    "<Part Name=\"tee\" Flag=\"2\" Frequency=\"50\"/></Parts>\n"
                    "<Genders><Gender Name=\"male\" Part_Names=\"body_male tee\" Body_Name=\"body_male\" "
                    "Torso_Names=\"tee\" Leg_Names=\"\"/></Genders>\n"
                    "<Quadrants Texture_Width=\"64\" Texture_Height=\"64\" Scale_Factor=\"1\">"
                    "<Quadrant Name=\"skin\" x=\"0\" y=\"0\" width=\"64\" height=\"64\" rows=\"8\" columns=\"8\"/>"
                    "</Quadrants>\n<Textures>";
    for (int32_t t = 0; t < 64; ++t)
        x += "<Texture Name=\"skin_" + std::to_string(t) + "\" Quadrant=\"skin\" Tile=\"" + std::to_string(t) + "\"/>";
    x += "</Textures>\n<Outfits Max_Outfits=\"" + std::to_string(maxOutfits) + "\">";
    for (int32_t i = 0; i < defined; ++i)
        x += "<Outfit Parts=\"body_male tee\"><Texture Name=\"skin_" + std::to_string(i % 64) +
             "\" Quadrant=\"skin\"/></Outfit>";
    x += "</Outfits>\n<Placements>";
    for (size_t p = 0; p < placements.size(); ++p)
        x += "<Placement ID=\"" + std::to_string(p) + "\" Count=\"" + std::to_string(placements[p]) + "\"/>";
    return x + "</Placements>\n</Root>\n";
}

struct sCase
{
    const char* mName;
    int32_t mMaxOutfits, mDefined;
    std::vector<int32_t> mPlacements;
    int32_t mSlots;
    bool mDrawnKeepTheirOwn; ///< Every outfit the choice can give has a slot of its own
};

TEST(ImposterSlots, EverySpectatorWearsWhatItsSlotsExemplarWears)
{
    const std::vector<sCase> cases = {
        // The game's shape: the placements' blocks and the random outfits lie past the atlas's 63 spectator
        // slots, where slot = outfit mod 63 drew another outfit's exemplar.
        {"the game's", 96, 60, {4, 4, 12, 12}, 64, true},
        {"more drawn outfits than slots", 96, 2, {40, 30}, 64, false},
        {"fewer outfits than slots", 10, 10, {}, 11, true},
        {"a single spectator slot", 8, 8, {3}, 2, false},
    };
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        RenderTest::WriteFile("slots_people.xml", [&] {
            const std::string text = Database(c.mMaxOutfits, c.mDefined, c.mPlacements);
            return std::vector<uint8_t>(text.begin(), text.end());
        }());
        db.Release();
        SkinnedModel::ResetCrowdRandom();
        ASSERT_TRUE(db.Load("rtex|slots_people.xml"));
        ASSERT_EQ(db.OutfitCount(), c.mMaxOutfits);
        cImposterSlotTable table;
        table.Build(db, c.mSlots);
        ASSERT_EQ(table.SlotCount(), c.mSlots);
        EXPECT_EQ(table.SlotOf(3, true), c.mSlots - 1) << "crews and marshals: the last slot";
        EXPECT_EQ(table.SlotOutfit(c.mSlots - 1), -1);

        // Each outfit given outright (and some outside the database), then what the placements' choice gives.
        std::vector<std::pair<int32_t, bool>> given;
        for (int32_t o = -1; o <= db.OutfitCount(); ++o)
            given.push_back({o, false});
        for (int32_t p = -1; p < db.PlacementCount(); ++p)
            for (int32_t draw = 0; draw < 100; ++draw)
                given.push_back({db.ChooseOutfit(p), true});
        for (const auto& [outfit, drawn] : given)
        {
            const int32_t worn = table.Worn(outfit), slot = table.SlotOf(outfit, false);
            ASSERT_GE(slot, 0) << outfit;
            ASSERT_LT(slot, c.mSlots - 1) << outfit;
            EXPECT_EQ(table.SlotOutfit(slot), worn) << "outfit " << outfit << " is drawn from slot " << slot;
            EXPECT_NE(db.GetOutfit(worn, false), nullptr) << outfit;
            if (drawn && c.mDrawnKeepTheirOwn)
            {
                EXPECT_EQ(worn, outfit) << "an outfit the choice gives keeps a slot of its own";
            }
        }
    }
    cImposterSlotTable empty;
    empty.Build(db, 1);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.SlotOf(0, false), -1);
    db.Release();
}

} // namespace
