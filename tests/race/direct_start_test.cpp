#include "race/direct_start.h"

#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "data/player_profile.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace
{

/// The game's own scripts, read as the game reads them; every competitor block off afterwards.
class DirectStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VesClearFactories();
        mData.SetFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        VesRegisterFactory(&mData);
        Scripting::SetScriptLookupHook([](const char* name) {
            const std::string path = std::string("data|") + name + ".lua";
            return std::make_unique<Scripting::LuaScript>(path.c_str());
        });
        ASSERT_TRUE(LoadTeams() && LoadBikeModels() && LoadRiders() && LoadTracks() && LoadLiveryTables());
        ClearBlocks();
    }
    void TearDown() override
    {
        ClearBlocks();
        ClearGameTables();
        Scripting::SetScriptLookupHook(nullptr);
        VesClearFactories();
    }
    /// As at start-up: the default name and no short name.
    static void ClearBlocks()
    {
        for (int slot = 0; slot < kCompetitorSlots; ++slot)
        {
            PlayerGameData& block = CompetitorBlock(slot);
            block.mType.Set(static_cast<int>(eBikeType::Off));
            FindSurname(block, "", false);
            block.mFullName.SetText(kUnnamedRider);
            block.mPlayerNumber.SetClamped(-1);
            block.mWetWeather.Set(false);
        }
    }
    /// The class of a rider by name among the built-in riders; -1 when none has the name.
    static int ClassOf(const char* name)
    {
        for (const auto& rider : GameTables().mRiders)
        {
            if (std::strcmp(rider->mName.Text(), name) == 0)
                return static_cast<int>(rider->mType);
        }
        return -1;
    }

    WinFileFactory mData{"data", 4096};
};

TEST_F(DirectStart, SlotsWithOnlyATypeGetDifferentRidersOfTheTracksClass)
{
    struct sCase
    {
        int mTrackId;
        int mSlots;
        GameType mClass;
    } const cases[] = {{0, 20, GameType::Kv}, {18, 16, GameType::Extreme}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mTrackId);
        ClearBlocks();
        ASSERT_EQ(GetTrackData(c.mTrackId)->mTrackType, c.mClass);
        for (int slot = 0; slot < c.mSlots; ++slot)
            CompetitorBlock(slot).mType.Set(static_cast<int>(slot == 0 ? eBikeType::Human : eBikeType::Ai));
        EXPECT_EQ(SetUpDirectStartGrid(c.mTrackId, false), c.mSlots);
        std::set<std::string> names, numbers;
        for (int slot = 0; slot < c.mSlots; ++slot)
        {
            const PlayerGameData& block = CompetitorBlock(slot);
            EXPECT_EQ(ClassOf(block.mFullName.Text()), static_cast<int>(c.mClass)) << slot;
            EXPECT_NE(block.mBikeModel.Text()[0], '\0');
            EXPECT_NE(block.mMeshName.Text()[0], '\0');
            EXPECT_EQ(block.mPos.Value(), slot);
            const std::string fullName = block.mFullName.Text(), shortName = ShortName(block);
            EXPECT_FALSE(shortName.empty()) << slot;
            EXPECT_EQ(fullName.substr(fullName.size() - std::min(fullName.size(), shortName.size())), shortName)
                << "the short name is the surname";
            names.insert(block.mFullName.Text());
            numbers.insert(std::to_string(block.mBikeNumber.Value()));
        }
        // The class has riders enough for either grid: nobody rides twice, and every number is unique.
        EXPECT_EQ(names.size(), static_cast<size_t>(c.mSlots));
        EXPECT_EQ(numbers.size(), static_cast<size_t>(c.mSlots));
        if (c.mSlots < kCompetitorSlots)
        {
            EXPECT_STREQ(CompetitorBlock(c.mSlots).mFullName.Text(), kUnnamedRider); // an unused slot stays unnamed
        }
    }
}

TEST_F(DirectStart, ARiderTheCommandLineNamedRidesOnlyInThatSlot)
{
    for (int slot = 0; slot < 20; ++slot)
        CompetitorBlock(slot).mType.Set(static_cast<int>(eBikeType::Ai));
    const char* first = nullptr;
    for (const auto& rider : GameTables().mRiders)
    {
        if (rider->mEnabled && rider->mType == GameType::Kv && first == nullptr)
            first = rider->mName.Text();
    }
    ASSERT_NE(first, nullptr);
    FindSurname(CompetitorBlock(7), first, false);
    EXPECT_EQ(SetUpDirectStartGrid(0, false), 19);
    int count = 0;
    for (int slot = 0; slot < 20; ++slot)
        count += std::strcmp(CompetitorBlock(slot).mFullName.Text(), first) == 0 ? 1 : 0;
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(CompetitorBlock(7).mFullName.Text(), first);
}

TEST_F(DirectStart, HumanSlotsBecomeLocalPlayersAndTheCommandLinesValuesStay)
{
    for (int slot : {0, 3, 5, 6, 9})
        CompetitorBlock(slot).mType.Set(static_cast<int>(eBikeType::Human));
    for (int slot : {1, 2, 4, 18, 19})
        CompetitorBlock(slot).mType.Set(static_cast<int>(eBikeType::Ai));
    // The command line named slot 18's rider and slot 19's racing number (locks last for the process).
    PlayerGameData& named = CompetitorBlock(18);
    named.mFullName.SetText("Test Rider");
    named.mFullName.Lock();
    CompetitorBlock(19).mBikeNumber.SetClamped(7);
    CompetitorBlock(19).mBikeNumber.Lock();

    EXPECT_EQ(SetUpDirectStartGrid(0, true), 9);
    const int ports[] = {0, -1, -1, 1, -1, 2, 3, -1, -1, -1};
    for (int slot = 0; slot < 10; ++slot)
    {
        const PlayerGameData& block = CompetitorBlock(slot);
        EXPECT_EQ(block.PlayerPort(), ports[slot]) << slot;
        EXPECT_EQ(block.mWetWeather.Value(), block.mType.Get() != eBikeType::Off) << slot;
    }
    EXPECT_STREQ(named.mFullName.Text(), "Test Rider");
    EXPECT_STREQ(ShortName(named), "Rider") << "a name the command line gave gets its short name";
    EXPECT_EQ(CompetitorBlock(19).mBikeNumber.Value(), 7);
    EXPECT_NE(CompetitorBlock(19).mFullName.Text()[0], '\0');
    // Only four local players exist: the fifth human slot races without a port.
    EXPECT_LT(CompetitorBlock(9).PlayerPort(), 0);
    // The local players' profiles are the visible defaults.
    EXPECT_EQ(GetPlayerProfile(3).mHudOpacity, 100);
}

} // namespace
