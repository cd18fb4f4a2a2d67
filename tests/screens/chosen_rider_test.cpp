#include "../data/game_tables_fixture.h"
#include "../scratch_folder.h"
#include "data/player_game_data.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/race_setup/race_setup.h"
#include "game/settings/career_settings.h"
#include "race/custom_livery/custom_participant.h"
#include "screens/front_end/race_options_screen.h"
#include "storage/data_files/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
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
        QuickRaceRecord(0) = sModeRaceSettings{};
        gCareerSettings.mUnlocks.mLiveries.Set(false);
        GameTablesFixture::TearDown();
    }

    /// The index of a livery by its key; -1 when the table has none of that key.
    static int32_t Livery(const char* key)
    {
        const int32_t index = FindBikeLiveryIndex(key);
        const BikeLiveryData* data = GetBikeLiveryData(index);
        return data && std::strcmp(data->mKey.Text(), key) == 0 ? index : -1;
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

// The own rider heads the picker once on his own bike and once on each custom livery of the class, those
// the profile has opened before the locked ones; the liveries' switch opens them all, a guest has no own
// rider, and without liveries (the network pickers) he stands on his own bike alone.
TEST_F(ChosenRider, TheOwnRiderIsListedOnEachCustomLiveryOfTheClassTheLockedOnesMarked)
{
    PlayerProfile& profile = GetProfileSlot(0).mProfile;
    GiveNewProfileUnlocks(profile);
    const struct
    {
        const char* mName;
        GameType mType;
        bool mSwitch;
        bool mGuest;
        bool mLiveries;
        std::vector<const char*> mOpen; ///< In list order, after the own bike
        size_t mLocked;
    } cases[] = {
        {"championship, new profile",
         GameType::Kv,
         false,
         false,
         true,
         {"amberline_kv_a4", "corvane_kv_c4", "halvard_kv_a4"},
         12},
        {"street, new profile", GameType::Extreme, false, false, true, {}, 12},
        {"championship, switch on", GameType::Kv, true, false, true, std::vector<const char*>(15), 0},
        {"street, switch on", GameType::Extreme, true, false, true, std::vector<const char*>(12), 0},
        {"guest", GameType::Kv, false, true, true, {}, 0},
        {"network picker", GameType::Kv, false, false, false, {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        gCareerSettings.mUnlocks.mLiveries.Set(c.mSwitch);
        GetProfileSlot(0).mGuest = c.mGuest;
        const std::vector<sRiderChoice> choices = ListRiderChoices(c.mType, 0, c.mLiveries);
        const size_t builtIn = ListRiderChoices(c.mType).size();
        ASSERT_LE(choices.size(), kMaxRiderChoices);
        const size_t own =
            size_t(std::count_if(choices.begin(), choices.end(), [](const sRiderChoice& ch) { return !ch.mRider; }));
        ASSERT_EQ(choices.size(), own + builtIn);
        if (c.mGuest)
        {
            EXPECT_EQ(own, 0u);
            continue;
        }
        // The new profile's bikes carry no custom livery: his own bike comes first, then the liveries.
        ASSERT_GE(own, 1u);
        EXPECT_EQ(choices[0].mLivery, -1);
        EXPECT_FALSE(choices[0].mLocked);
        EXPECT_EQ(own, 1 + c.mOpen.size() + c.mLocked);
        std::set<int32_t> listed;
        for (size_t i = 1; i < own; ++i)
        {
            const sRiderChoice& ch = choices[i];
            SCOPED_TRACE(i);
            const BikeLiveryData* data = GetBikeLiveryData(ch.mLivery);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->mType, c.mType);
            EXPECT_GE(CustomLiveryNumber(ch.mLivery), 0);
            EXPECT_EQ(ch.mLocked, i > c.mOpen.size());
            if (i <= c.mOpen.size() && c.mOpen[i - 1])
            {
                EXPECT_STREQ(data->mKey.Text(), c.mOpen[i - 1]);
            }
            listed.insert(ch.mLivery);
        }
        EXPECT_EQ(listed.size(), own - 1) << "a livery listed twice";
        std::set<std::string> names;
        for (size_t i = 0; i < own; ++i)
            names.insert(RiderChoiceName(choices[i], profile));
        EXPECT_EQ(names.size(), own) << "two of the own rider's entries read the same";
        // The built-in riders follow, each once.
        for (size_t i = own; i < choices.size(); ++i)
            EXPECT_EQ(choices[i].mRider, ListRiderChoices(c.mType)[i - own]);
    }
}

// A custom livery taken in the picker reaches the race's block: the model of that livery, his own paint and
// parts on it, the career's bike record untouched. The quick race keeps it in the profile, so it is ridden
// again after the profile is saved and read back.
TEST_F(ChosenRider, TheChosenLiveryRidesInTheRaceAndIsKeptThroughAProfileSaveAndReload)
{
    const std::filesystem::path folder = MakeScratchFolder("chosen_rider_test");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WinFileFactory save{"save", 4096};
    save.SetFolder(folder.string() + "/");
    VesRegisterFactory(&save);
    DataFiles::ResetDataFileState();
    const char* names[kMaxLocalPlayers] = {"Tester", nullptr, nullptr, nullptr};
    ASSERT_EQ(CreateProfiles(names, nullptr, nullptr, eProfileLoadKind::Any), -1);
    PlayerProfile& profile = GetProfileSlot(0).mProfile;
    BikeCustomisation& owned = CustomBikeRecordOf(profile, false);
    owned.mPaint.mBaseColour.r = 201;
    owned.mFittedParts[0] = 7;
    const BikeCustomisation before = owned;

    const int32_t livery = Livery("brightwater_kv_b2");
    ASSERT_GE(livery, 0);
    sModeRaceSettings& record = QuickRaceRecord(0);
    record = sModeRaceSettings{};
    record.mKvTrack = 0;
    record.Rider() = kCustomRiderChoice;
    record.Livery() = livery;
    WriteQuickRaceRecord(0);
    ASSERT_TRUE(SaveProfile(0));
    profile.Reset();
    record.Livery() = -1;
    bool read = false;
    LoadProfile(
        0, [](void* done) { *static_cast<bool*>(done) = true; }, &read);
    ASSERT_TRUE(read);
    ReadQuickRaceRecord(0);
    EXPECT_EQ(record.Livery(), livery);

    ResetRaceSetup();
    PlayerGameData* block = AddChosenRider(eBikeType::Human, record, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->mCustomBike.Value());
    EXPECT_EQ(block->mCustomBikeRecord.mLivery, livery);
    EXPECT_STREQ(block->mBikeModel.Text(), "kv_b2");
    EXPECT_STREQ(block->mMeshName.Text(), "kv_b2");
    EXPECT_EQ(block->mCustomBikeRecord.mPaint.mBaseColour.r, 201);
    EXPECT_EQ(block->mCustomBikeRecord.mFittedParts[0], 7);
    EXPECT_EQ(std::memcmp(&CustomBikeRecordOf(GetProfileSlot(0).mProfile, false), &before, sizeof before), 0)
        << "the quick race's livery was written into the career's bike";
    ResetLocalPlayers(nullptr, nullptr);
    VesClearFactories();
}

// A profile written before the livery words (zeros there), or one naming a livery of the other class or
// past the table, rides the own rider on his custom bike record's own livery, as before.
TEST_F(ChosenRider, AnOlderOrUnknownLiveryWordRidesTheOwnBikesLivery)
{
    PlayerProfile& profile = GetProfileSlot(0).mProfile;
    const int32_t own = CustomBikeRecordOf(profile, false).mLivery;
    const BuiltInRiderData* base = CustomRiderBase(profile, GameType::Kv);
    ASSERT_NE(base, nullptr);
    const struct
    {
        const char* mName;
        int32_t mStored;
    } cases[] = {{"older profile", 0}, {"street livery", Livery("zephyr_ex_d4") + 1}, {"past the table", 100000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        profile.mModeRaces.mQuickRace[0] = 0;
        profile.mModeRaceLiveries[0][0] = c.mStored;
        sModeRaceSettings& record = QuickRaceRecord(0);
        record.Livery() = Livery("brightwater_kv_b2");
        ReadQuickRaceRecord(0);
        record.Rider() = kCustomRiderChoice;
        EXPECT_EQ(ChosenCustomLivery(record, profile), own);
        ResetRaceSetup();
        PlayerGameData* block = AddChosenRider(eBikeType::Human, record, 0, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->mCustomBikeRecord.mLivery, own);
        EXPECT_STREQ(block->mMeshName.Text(), base->mBikeMesh.Text());
    }
}

} // namespace
