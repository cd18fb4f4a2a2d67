#include "frontend/race_setup/race_setup.h"

#include "../../data/game_tables_fixture.h"
#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "data/player_profile.h"
#include "game/flow/cheats.h"
#include "game/race/race_load.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

/// The game's own scripts, read as the game reads them.
class RaceSetup : public GameTablesFixture
{
protected:
    void SetUp() override { LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/"); }
    void TearDown() override
    {
        ResetRaceSetup();
        GameTablesFixture::TearDown();
    }

    static const BuiltInRiderData* FirstRider(GameType type)
    {
        for (const auto& rider : GameTables().mRiders)
            if (rider->mEnabled && rider->mType == type)
                return rider.get();
        return nullptr;
    }
};

TEST_F(RaceSetup, AResetLeavesNoParticipantEveryPhaseAndCheatOffAndThreeLaps)
{
    gGameSettings.mNumLaps.SetClamped(12);
    gGameSettings.mPhases.mStartingLights.Set(true);
    ChosenCheats()[eCheat::ReverseTrack].Set(true);
    AddRaceParticipant(eBikeType::Human, FirstRider(GameType::Kv), 3, &GetPlayerProfile(0), 0);
    ResetRaceSetup();
    EXPECT_EQ(RaceParticipantCount(), 0);
    EXPECT_EQ(gGameSettings.mNumLaps.Value(), 3);
    const sPhaseSettings& phases = gGameSettings.mPhases;
    for (const BoolTweakVariable* phase :
         {&phases.mScenery, &phases.mDemoLap, &phases.mPreRaceCutScene, &phases.mStartingGrid, &phases.mUmbrellaGirls,
          &phases.mSpinCamera, &phases.mStartingLights, &phases.mPostRaceCutScene, &phases.mReplay})
        EXPECT_FALSE(phase->Value());
    for (int cheat = 0; cheat < kCheatCount; ++cheat)
        EXPECT_FALSE(ChosenCheats().On(eCheat(cheat))) << cheat;
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
        EXPECT_EQ(CompetitorBlock(slot).mType.Get(), eBikeType::Off) << slot;
}

TEST_F(RaceSetup, ThePlayerStartsLastAndTheFieldFillsTheOtherPlacesWithDifferentRidersOfTheClass)
{
    struct sCase
    {
        GameType mClass;
        int mGrid;
    } const cases[] = {{GameType::Kv, 20}, {GameType::Extreme, 16}, {GameType::Kv, 1}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mGrid);
        ResetRaceSetup();
        const BuiltInRiderData* player = FirstRider(c.mClass);
        ASSERT_NE(player, nullptr);
        PlayerGameData* human = AddRaceParticipant(eBikeType::Human, player, c.mGrid - 1, &GetPlayerProfile(0), 0);
        ASSERT_NE(human, nullptr);
        EXPECT_EQ(human->mSlot, 0);
        EXPECT_EQ(human->mPlayerNumber.Value(), 0);
        AddRandomAIParticipants(c.mClass, c.mGrid - 1, c.mGrid);
        ASSERT_EQ(RaceParticipantCount(), c.mGrid);
        std::set<int> places;
        std::set<std::string> names;
        for (int slot = 0; slot < c.mGrid; ++slot)
        {
            const PlayerGameData& block = CompetitorBlock(slot);
            EXPECT_EQ(block.mType.Get(), slot == 0 ? eBikeType::Human : eBikeType::Ai);
            places.insert(block.mPos.Value());
            names.insert(block.mFullName.Text());
        }
        EXPECT_EQ(int(places.size()), c.mGrid) << "one bike on each grid place";
        EXPECT_EQ(*places.rbegin(), c.mGrid - 1);
        EXPECT_EQ(int(names.size()), c.mGrid) << "no rider twice, the player's own rider included";
        if (c.mGrid < kCompetitorSlots)
        {
            EXPECT_EQ(CompetitorBlock(c.mGrid).mType.Get(), eBikeType::Off);
        }
    }
}

// A prepared grid goes on in its order around the place a player holds, each rider with the finish place
// asked of him; no more riders than asked, than the grid holds or than the class has.
TEST_F(RaceSetup, APreparedGridFillsThePlacesAroundThePlayersInItsOrder)
{
    std::vector<sGridEntry> grid;
    for (const auto& rider : GameTables().mRiders)
        if (rider->mEnabled && rider->mType == GameType::Extreme)
            grid.push_back({rider.get(), int32_t(grid.size()) * 2});
    const int classRiders = int(grid.size());
    ASSERT_GE(classRiders, 4);
    grid.push_back(grid.front()); // one past the class's riders
    struct sCase
    {
        int mCount, mEntries, mFirst;
        bool mSkip;
        std::vector<int> mPlaces; ///< Of the riders added, in the grid's order
    } const cases[] = {
        {3, 4, 1, true, {0, 2, 3}},  // the player holds place 1
        {3, 4, 0, true, {1, 2, 3}},  // the player on pole
        {3, 4, 1, false, {0, 1, 2}}, // nothing held
        {2, 1, 0, false, {0}},       // a grid shorter than asked
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mFirst << (c.mSkip ? " held" : ""));
        ResetRaceSetup();
        const int players = c.mSkip ? 1 : 0;
        if (c.mSkip)
            AddRaceParticipant(eBikeType::Human, FirstRider(GameType::Extreme), c.mFirst, &GetPlayerProfile(0), 0);
        ASSERT_EQ(AddAIParticipants(grid.data(), c.mEntries, c.mCount, c.mFirst, c.mSkip, GameType::Extreme),
                  int(c.mPlaces.size()));
        ASSERT_EQ(RaceParticipantCount(), players + int(c.mPlaces.size()));
        for (size_t i = 0; i < c.mPlaces.size(); ++i)
        {
            const PlayerGameData& block = CompetitorBlock(players + int(i));
            EXPECT_EQ(block.mType.Get(), eBikeType::Ai);
            EXPECT_EQ(block.mPos.Value(), c.mPlaces[i]);
            EXPECT_EQ(block.mFullName.Text(), std::string(grid[i].mRider->mName.Text()));
            EXPECT_EQ(block.mWantedFinishPos.Value(), grid[i].mFinishPlace);
        }
    }
    ResetRaceSetup();
    EXPECT_EQ(AddAIParticipants(grid.data(), int(grid.size()), 30, 0, false, GameType::Extreme), classRiders)
        << "no more riders than the class has";
}

TEST_F(RaceSetup, AStreetTrackIsRacedDryAndAnIdThatIsNoTrackIsRefused)
{
    ASSERT_TRUE(SetRaceTrackById(0, int(eWeather::Rainy), false, true));
    EXPECT_EQ(gGameSettings.Weather(), eWeather::Rainy);
    EXPECT_TRUE(ChosenCheats().On(eCheat::ReverseTrack));
    EXPECT_EQ(RaceTrackId(), 0);
    ASSERT_TRUE(SetRaceTrackById(18, int(eWeather::Rainy)));
    EXPECT_EQ(gGameSettings.Weather(), eWeather::Sunny);
    EXPECT_FALSE(ChosenCheats().On(eCheat::ReverseTrack));
    EXPECT_EQ(RaceTrackId(), 18);
    EXPECT_FALSE(SetRaceTrackById(kNoTrack, 0));
    EXPECT_FALSE(SetRaceTrackById(-1, 0));
    EXPECT_EQ(RaceTrackId(), 18);
}

TEST_F(RaceSetup, TheFieldIsAskedToFinishInTheClasssOrderAndKeepsToTheBikesItMayLoad)
{
    // The class's list order, by name.
    std::map<std::string, int> listed;
    for (const auto& rider : GameTables().mRiders)
        if (rider->mEnabled && rider->mType == GameType::Kv)
            listed.emplace(rider->mName.Text(), int(listed.size()));
    ResetRaceSetup();
    ASSERT_TRUE(SetRaceTrackById(0, 0));
    AddRandomAIParticipants(GameType::Kv, 12, 20);
    ASSERT_EQ(RaceParticipantCount(), 12);
    std::map<int, int> finishByListPlace; // list place -> wanted finish place
    for (int slot = 0; slot < 12; ++slot)
    {
        const PlayerGameData& block = CompetitorBlock(slot);
        ASSERT_EQ(listed.count(block.mFullName.Text()), 1u) << block.mFullName.Text();
        finishByListPlace[listed[block.mFullName.Text()]] = block.mWantedFinishPos.Value();
    }
    int expected = 0;
    for (const auto& [listPlace, finish] : finishByListPlace)
        EXPECT_EQ(finish, expected++) << "rider " << listPlace << " of the list";

    // Only the first participant's bike may be loaded: every rider the fill adds is the first it drew.
    gGameSettings.mMaxUniqueAiBikes.SetClamped(1);
    ResetRaceSetup();
    ASSERT_TRUE(SetRaceTrackById(0, 0));
    ASSERT_NE(AddRaceParticipant(eBikeType::Human, FirstRider(GameType::Kv), 19, &GetPlayerProfile(0), 0), nullptr);
    AddRandomAIParticipants(GameType::Kv, 19, 20);
    gGameSettings.mMaxUniqueAiBikes.SetClamped(20);
    ASSERT_EQ(RaceParticipantCount(), 20);
    std::set<std::string> computerRiders;
    for (int slot = 1; slot < 20; ++slot)
        computerRiders.insert(CompetitorBlock(slot).mFullName.Text());
    EXPECT_EQ(computerRiders.size(), 1u);
}

TEST_F(RaceSetup, AnAttractRaceIsAFullFieldOnAChampionshipCircuitWithTheGridAndTheLights)
{
    const int before = AttractRaceCount();
    std::set<int> tracks;
    for (int race = 0; race < 6; ++race)
    {
        SetUpAttractRace();
        const int track = RaceTrackId();
        tracks.insert(track);
        ASSERT_NE(GetTrackData(track), nullptr);
        EXPECT_EQ(GetTrackData(track)->mTrackType, GameType::Kv) << track;
        EXPECT_EQ(RaceParticipantCount(), gGameSettings.mMaxBikesAll.Value());
        EXPECT_EQ(CompetitorBlock(0).mType.Get(), eBikeType::Ai);
        EXPECT_EQ(gGameSettings.mAiDifficulty.Get(), eAiDifficulty::Hard);
        EXPECT_FALSE(gGameSettings.mStoreReplay.Value());
        EXPECT_TRUE(gGameSettings.mPhases.mStartingGrid.Value());
        EXPECT_TRUE(gGameSettings.mPhases.mStartingLights.Value());
        EXPECT_FALSE(gGameSettings.mPhases.mReplay.Value());
    }
    EXPECT_EQ(AttractRaceCount(), before + 6);
    EXPECT_GT(tracks.size(), 1u) << "each race draws its circuit anew";
}

/// The soak test's settings, off again after each test.
class SoakTest : public RaceSetup
{
protected:
    void SetUp() override
    {
        RaceSetup::SetUp();
        gGameSettings.mAutotest.mMemory.Set(true);
    }
    void TearDown() override
    {
        sAutotestSettings& autotest = gGameSettings.mAutotest;
        autotest.mMemory.Set(false);
        autotest.mExtreme.Set(false);
        autotest.mPracticeQualifyRace.Set(false);
        autotest.mTrack.SetClamped(-1);
        autotest.mWeather.SetClamped(0);
        RaceSetup::TearDown();
    }

    static void StartAt(int track)
    {
        gGameSettings.mAutotest.mTrack.SetClamped(track);
        gGameSettings.mAutotest.mWeather.SetClamped(0);
    }
    // (track, weather) of each race set up from here on.
    static std::vector<std::pair<int, int>> Races(int count)
    {
        std::vector<std::pair<int, int>> races;
        for (int i = 0; i < count; ++i)
        {
            if (!SetUpNextAutotestRace())
                break;
            races.emplace_back(RaceTrackId(), int(gGameSettings.Weather()));
        }
        return races;
    }
};

TEST_F(SoakTest, RacesTheRainTracksDryThenWetAndEndsAfterTheLastTrack)
{
    using List = std::vector<std::pair<int, int>>;
    StartAt(-1);
    EXPECT_EQ(Races(6), (List{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2}, {4, 0}}));
    StartAt(16);
    EXPECT_EQ(Races(3), (List{{16, 2}, {17, 0}, {18, 0}})) << "a dry rain track goes on to its wet race";
    StartAt(33);
    EXPECT_EQ(Races(3), (List{{34, 0}})) << "no race after the last track";
    EXPECT_EQ(gGameSettings.mAutotest.mTrack.Value(), 35);

    gGameSettings.mAutotest.mExtreme.Set(true);
    StartAt(2);
    EXPECT_EQ(Races(2), (List{{18, 0}, {19, 0}})) << "the street-only round skips the circuits";
    gGameSettings.mAutotest.mExtreme.Set(false);

    gGameSettings.mAutotest.mPracticeQualifyRace.Set(true);
    StartAt(2);
    EXPECT_EQ(Races(7), (List{{3, 2}, {3, 2}, {3, 2}, {4, 2}, {4, 2}, {4, 2}, {5, 0}}))
        << "three races a track, the rain tracks wet";
}

TEST_F(SoakTest, FillsTheGridFromTheBackWithComputerRidersOfTheTracksClass)
{
    struct sCase
    {
        int mTrack;
        int mGrid;
        GameType mClass;
    } const cases[] = {{0, 20, GameType::Kv}, {20, 16, GameType::Extreme}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mTrack);
        StartAt(c.mTrack - 1);
        ASSERT_TRUE(SetUpNextAutotestRace());
        EXPECT_TRUE(IsAutotestRace());
        ASSERT_EQ(RaceParticipantCount(), c.mGrid);
        EXPECT_EQ(CompetitorBlock(0).mPos.Value(), c.mGrid - 1) << "the first rider added starts last";
        std::set<std::string> classRiders;
        for (const auto& rider : GameTables().mRiders)
            if (rider->mType == c.mClass)
                classRiders.insert(rider->mName.Text());
        std::set<int> places;
        for (int slot = 0; slot < c.mGrid; ++slot)
        {
            EXPECT_EQ(CompetitorBlock(slot).mType.Get(), eBikeType::Ai);
            EXPECT_EQ(classRiders.count(CompetitorBlock(slot).mFullName.Text()), 1u) << slot;
            places.insert(CompetitorBlock(slot).mPos.Value());
        }
        EXPECT_EQ(int(places.size()), c.mGrid);
        EXPECT_EQ(*places.rbegin(), c.mGrid - 1);
    }
    // Outside the soak test the same fill starts at the front.
    gGameSettings.mAutotest.mMemory.Set(false);
    ResetRaceSetup();
    ASSERT_TRUE(SetRaceTrackById(0, 0));
    EXPECT_FALSE(IsAutotestRace());
    AddRandomAIParticipants(GameType::Kv, 5, 20);
    EXPECT_EQ(CompetitorBlock(0).mPos.Value(), 0);
}

} // namespace
