// The game's own data scripts, read through the same loaders the game uses.
#include "../text_table_block.h"
#include "game_tables_fixture.h"

#include "core/debug_output.h"
#include "data/unlock_goals.h"
#include "data/unlocks.h"
#include "game/settings/career_settings.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace
{

using Scripting::LuaObject;
using Scripting::ScriptKey;

/// Each rider's text of one field, read straight from the riders script.
std::map<std::string, std::string> RiderTexts(const char* field)
{
    std::map<std::string, std::string> texts;
    auto script = OpenFromData("riders");
    Scripting::LuaState& state = script->State();
    state.EnterField(ScriptKey("riders"));
    state.ForEach([&](LuaObject& key, LuaObject&) {
        const std::string rider = key.ToString();
        state.EnterTable(key);
        LuaObject* value = state.NewObject(ScriptKey(field));
        texts[rider] = value ? value->ToString() : "";
        Scripting::ReleaseObject(value);
        state.Leave();
        return 0;
    });
    state.Leave();
    return texts;
}

class ShippedScriptsTest : public GameTablesFixture
{
protected:
    void SetUp() override { LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/"); }
};

TEST_F(ShippedScriptsTest, EveryTrackAndBikeKeyHasItsRecord)
{
    const sGameTables& tables = GameTables();
    ASSERT_EQ(tables.mTracks.size(), static_cast<size_t>(kNoTrack));
    std::set<std::pair<int, int>> indices;
    for (int id = 0; id < kNoTrack; ++id)
    {
        const TrackData* track = tables.mTracks[static_cast<size_t>(id)].get();
        EXPECT_EQ(track->mTrackId, id);
        EXPECT_EQ(track->mTrackType, id < 18 ? GameType::Kv : GameType::Extreme) << TrackKey(id);
        EXPECT_STREQ(track->mFileName.Text(), TrackKey(id));
        EXPECT_GT(std::strlen(track->mName.Text()), 0u) << TrackKey(id);
        EXPECT_GT(track->mLength, 0) << TrackKey(id);
        EXPECT_GT(track->mRealLaps, 0) << TrackKey(id);
        EXPECT_EQ(track->mSunnyProbability + track->mCloudyProbability + track->mRainyProbability, 100) << TrackKey(id);
        EXPECT_TRUE(indices.insert({static_cast<int>(track->mTrackType), track->mTrackIndex}).second) << TrackKey(id);
        EXPECT_EQ(FindTrackByIndex(track->mTrackIndex, track->mTrackType), id);
    }

    ASSERT_EQ(tables.mBikes.size(), static_cast<size_t>(kBikeKeyCount));
    for (int i = 0; i < kBikeKeyCount; ++i)
    {
        const BikeModelData* bike = GetBikeModelData(FindBikeModelIndex(BikeKey(i)));
        EXPECT_STREQ(bike->mKey.Text(), BikeKey(i));
        EXPECT_STREQ(bike->mParams.Text(), "starter");
    }
    EXPECT_EQ(tables.mCategories.size(), 2u); // championship and street
    EXPECT_EQ(tables.mBrands.size(), static_cast<size_t>(kMaxBrands));
}

TEST_F(ShippedScriptsTest, RidersBelongToTeamsThatExistWithUniqueNumbersPerClass)
{
    const sGameTables& tables = GameTables();
    ASSERT_EQ(tables.mRiders.size(), 42u);
    // A team or bike that is not found reads as index 0, so the texts are checked against the keys.
    const auto teamOf = RiderTexts("team");
    const auto bikeOf = RiderTexts("bike_model");
    std::set<std::pair<int, int>> numbers;
    std::map<int, int> ridersOfTeam;
    std::map<int, std::set<int>> bikesOfTeam;
    std::set<std::string> countries;
    for (const auto& rider : tables.mRiders)
    {
        const std::string key = rider->mKey.Text();
        const TeamData* team = GetTeamData(rider->mTeam.mIndex);
        ASSERT_NE(team, nullptr) << key;
        EXPECT_EQ(teamOf.at(key), team->mKey.Text()) << key;
        const BikeModelData* bike = GetBikeModelData(rider->mSaveData.mBikeModel.mIndex);
        ASSERT_NE(bike, nullptr) << key;
        EXPECT_EQ(bikeOf.at(key), bike->mKey.Text()) << key;
        EXPECT_EQ(bike->mType, rider->mType) << key; // a class's riders ride that class's bikes
        EXPECT_TRUE(numbers.insert({static_cast<int>(rider->mType), rider->mSaveData.mNumber}).second)
            << key << " repeats number " << rider->mSaveData.mNumber;
        EXPECT_TRUE(rider->mEnabled) << key;
        ++ridersOfTeam[rider->mTeam.mIndex];
        bikesOfTeam[rider->mTeam.mIndex].insert(rider->mSaveData.mBikeModel.mIndex);
        countries.insert(CountryCode(static_cast<int>(rider->mSaveData.mCountry)));
    }
    EXPECT_GE(countries.size(), 20u);
    for (int t = 0; t < static_cast<int>(tables.mTeams.size()); ++t)
    {
        EXPECT_GT(ridersOfTeam[t], 0) << GetTeamData(t)->mKey.Text();
        // Every bike a team's riders ride has that team's livery.
        for (int bike : bikesOfTeam[t])
        {
            const std::string livery =
                std::string(GetTeamData(t)->mKey.Text()) + "_" + GetBikeModelData(bike)->mKey.Text();
            const BikeLiveryData* found = GetBikeLiveryData(FindBikeLiveryIndex(livery.c_str()));
            ASSERT_NE(found, nullptr) << livery;
            EXPECT_EQ(livery, found->mKey.Text());
            EXPECT_EQ(found->mModel.mIndex, bike) << livery;
        }
    }
}

std::string gCaptured;

TEST(ShippedScripts, ASyntaxErrorNamesTheScriptAndLine)
{
    VesClearFactories();
    WinFileFactory fixtures{"data", 65536};
    fixtures.SetFolder(std::string(KORVAN_TEST_FIXTURES) + "/");
    VesRegisterFactory(&fixtures);
    Scripting::SetScriptLookupHook([](const char*) { return OpenFromData("broken_teams"); });
    gCaptured.clear();
    const DebugSinkFn previous = SetDebugSink([](const char* text) { gCaptured += text; });
    const bool loaded = LoadTeams();
    SetDebugSink(previous);
    Scripting::SetScriptLookupHook(nullptr);
    VesClearFactories();
    EXPECT_FALSE(loaded);
    EXPECT_NE(gCaptured.find("broken_teams.lua:3:"), std::string::npos) << gCaptured;
    EXPECT_NE(gCaptured.find("\"teams\""), std::string::npos) << gCaptured;
    EXPECT_TRUE(GameTables().mTeams.empty());
}

// The championship class earns nothing and sells nothing: a new career's money must buy its dearest
// first bike and still the cheapest street bike, or the street season could never be reached.
TEST_F(ShippedScriptsTest, ANewCareersMoneyBuysAnyFirstBikeAndStillAStreetBike)
{
    int dearestKv = 0, cheapestStreet = 1 << 30, liveries = 0;
    for (const auto& livery : GameTables().mBikeLiveries)
    {
        ++liveries;
        const bool kv = livery->mType == GameType::Kv;
        EXPECT_GE(livery->mBuyingCost, kv ? 6000 : 8000) << livery->mKey.Text();
        EXPECT_LE(livery->mBuyingCost, kv ? 10000 : 11000) << livery->mKey.Text();
        EXPECT_LT(livery->mSellingCost, livery->mBuyingCost) << livery->mKey.Text();
        if (kv)
            dearestKv = std::max(dearestKv, livery->mBuyingCost);
        else
            cheapestStreet = std::min(cheapestStreet, livery->mBuyingCost);
    }
    ASSERT_GT(liveries, 0);
    EXPECT_LE(dearestKv + cheapestStreet, gCareerSettings.mMoney.mDebugInitialCurrency.Value());
}

// A won livery is announced by its bike and paint, as the rider picker names it, not by its number.
TEST_F(ShippedScriptsTest, AnUnlockedLiveryIsAnnouncedByItsBikeAndPaint)
{
    ASSERT_TRUE(KorvanTest::RegisterTestTexts({{TextId::kAnnounceLivery, "New livery: %1"}}));
    int count = 0;
    const UnlockableGoal* goals = UnlockableGoals(count);
    const UnlockableGoal* third = nullptr;
    for (int i = 0; i < count; ++i)
        if (goals[i].mKind == eGoalKind::CustomLivery && goals[i].mUnlock == kCustomLiveryBit + 3)
            third = &goals[i];
    ASSERT_NE(third, nullptr);
    char text[kGoalTextSize];
    ASSERT_TRUE(third->Announcement(text));
    EXPECT_STREQ(text, "New livery: Tamsin RX 10, Sea green and white");
    // Without the tables the number stands in, counted from 1.
    ClearGameTables();
    ASSERT_TRUE(third->Announcement(text));
    EXPECT_STREQ(text, "New livery: 4");
}

} // namespace
