#include "../data/game_tables_fixture.h"
#include "data/player_game_data.h"
#include "data/profile_slots.h"
#include "frontend/race_setup/race_setup.h"
#include "screens/front_end/race_options_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

/// The game's own scripts, and port 0 signed in with a fresh profile whose own rider has bought experience.
class ChosenRider : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        ProfileSlot& slot = GetProfileSlot(0);
        slot.mProfile.Reset();
        std::strcpy(slot.mProfile.mName, "Mara");
        slot.mProfile.mRiderSave.mNumber = 77;
        slot.mProfile.mRiderSave.mCornering = 11;
        slot.mProfile.mRiderSave.mBraking = 22;
        slot.mProfile.mRiderSave.mTopSpeed = 33;
        slot.mProfile.mRiderSave.mAcceleration = 44;
        slot.mState = eSlotState::Playing;
        ResetRaceSetup();
    }
    void TearDown() override
    {
        ResetRaceSetup();
        GetProfileSlot(0) = ProfileSlot{};
        GameTablesFixture::TearDown();
    }

    static sModeRaceSettings OwnRiderRecord(int32_t gameType)
    {
        sModeRaceSettings record;
        record.mGameType = gameType;
        record.Rider() = kCustomRiderChoice;
        return record;
    }
};

// The own rider enters on the block of the built-in rider of its bike's model, dressed as the profile's
// rider, with the experience its credits bought in place of that rider's; in both classes.
TEST_F(ChosenRider, TheOwnRiderRidesWithTheProfilesNameNumberAndExperience)
{
    for (int32_t gameType : {0, 1})
    {
        SCOPED_TRACE(gameType);
        ResetRaceSetup();
        const sModeRaceSettings record = OwnRiderRecord(gameType);
        PlayerGameData* block = AddChosenRider(eBikeType::Human, record, 5, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->mCustomRider.Value());
        EXPECT_STREQ(block->mFullName.Text(), "Mara");
        EXPECT_EQ(block->mBikeNumber.Value(), 77);
        EXPECT_EQ(block->mPlayerNumber.Value(), 0);
        EXPECT_EQ(block->mPos.Value(), 5);
        EXPECT_EQ(block->mExpCornering.Value(), 11);
        EXPECT_EQ(block->mExpBraking.Value(), 22);
        EXPECT_EQ(block->mExpThrottle.Value(), 33);
        EXPECT_EQ(block->mExpTransmission.Value(), 44);
        const BuiltInRiderData* base = CustomRiderBase(GetProfileSlot(0).mProfile, record.Type());
        ASSERT_NE(base, nullptr);
        EXPECT_STREQ(block->mMeshName.Text(), base->mBikeMesh.Text());
    }
}

// A guest, or a port nobody signed in on, has no own rider: the record's word falls back to the class's
// first built-in rider with that rider's own experience. A built-in choice stays a built-in rider.
TEST_F(ChosenRider, WithoutAnOwnRiderTheBuiltInRiderRides)
{
    const sModeRaceSettings own = OwnRiderRecord(0);
    const BuiltInRiderData* first = PlayerRider(own);
    ASSERT_NE(first, nullptr);
    struct
    {
        const char* mName;
        bool mGuest;
        eSlotState mState;
    } cases[] = {{"guest", true, eSlotState::Playing}, {"nobody", false, eSlotState::Empty}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ResetRaceSetup();
        GetProfileSlot(0).mGuest = c.mGuest;
        GetProfileSlot(0).mState = c.mState;
        PlayerGameData* block = AddChosenRider(eBikeType::Human, own, 0, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->mCustomRider.Value());
        EXPECT_EQ(block->mBikeNumber.Value(), first->mSave->mNumber);
        EXPECT_EQ(block->mExpCornering.Value(), first->mSave->mExperience.mCornering);
    }

    GetProfileSlot(0).mGuest = false;
    GetProfileSlot(0).mState = eSlotState::Playing;
    ResetRaceSetup();
    sModeRaceSettings builtIn;
    const auto choices = ListRiderChoices(GameType::Kv);
    ASSERT_GT(choices.size(), 2u);
    builtIn.Rider() = choices[2]->mKey.Text();
    PlayerGameData* block = AddChosenRider(eBikeType::Human, builtIn, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->mCustomRider.Value());
    EXPECT_EQ(block->mBikeNumber.Value(), choices[2]->mSave->mNumber);
}

// The time trial's second ghost rides the player's lap looking like the player's own rider, but belongs to no
// player.
TEST_F(ChosenRider, AGhostOfTheOwnRiderWearsItsLookForNoPlayer)
{
    PlayerGameData* ghost = AddChosenRider(eBikeType::Ghost, OwnRiderRecord(0), 2, 0);
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->mCustomRider.Value());
    EXPECT_EQ(ghost->mBikeNumber.Value(), 77);
    EXPECT_EQ(ghost->mPlayerNumber.Value(), -1);
}

} // namespace
