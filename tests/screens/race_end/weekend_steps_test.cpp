// A season's race through the race's end screens: its results, its points and rewards put into the
// running season's record once, then the standings, driven with the menu buttons a test gives.
#include "../../data/game_tables_fixture.h"

#include "race_screen_steps.h"
#include "screens/race_end/champ_standings_screen.h"
#include "screens/race_end/qualify_monitor_screen.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/race_screen_set.h"
#include "screens/race_end/weekend_steps.h"

#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "data/profile_slots.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace RaceScreenSteps;

constexpr int kBikes = 4;

class WeekendStepsTest : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        ASSERT_TRUE(LoadSeasonRules());
        gGameSettings.mStoreReplay.Set(false);
        GameFlags = kGameFlagRace;
        gRaceState.mPhase = eRacePhase::AllFinished;
        CreateScreens(ScreenContext::kRace);
        InitScreenStack();
        UseTestInput();
        ProfileSlot& slot = GetProfileSlot(0);
        slot.mProfile.Reset();
        slot.mState = eSlotState::Playing;
        mRules.mLapTarget = 2;
        mRace = std::make_unique<cRace>();
        mRace->mRules = mRules;
        gRaceState.mRace = mRace.get();
    }
    void TearDown() override
    {
        ReleaseScreens();
        SetMenuInputSource(nullptr, 0);
        GameFlags = 0;
        gRaceState = sRaceState{};
        mRace.reset();
        gGameSettings.mMode.Set(int(eGameMode::None));
        gGameSettings.mStoreReplay.Set(true);
        for (int s = 0; s < kBikes; ++s)
            CompetitorBlock(s).mType.Set(int(eBikeType::Off));
        GetProfileSlot(0) = ProfileSlot{};
        ClearRunningSeason();
        GameTablesFixture::TearDown();
    }

    // A season of that kind in the profile, its race running with the player in block 0 and the three
    // strongest field riders in the others; finishing places given per block (-1: still riding).
    ChampionshipState& StartRace(eSeasonKind kind, const int (&places)[kBikes])
    {
        ChampionshipState& record = SeasonRecordOf(GetProfileSlot(0).mProfile, kind);
        sSeasonStart start;
        start.mKind = kind;
        start.mLevel = 1;
        start.mChallenges = false;
        ResetSeason(record, start);
        EnsureQualifying(record, 0, 6000);
        sRunningSeason& running = RunningSeason();
        running.mActive = true;
        running.mKind = kind;
        running.mProfileSlot = 0;
        running.mSession = eSeasonSession::Race;
        gGameSettings.mMode.Set(int(kind == eSeasonKind::CareerEx ? eGameMode::ExRace : eGameMode::KvRace));
        gGameSettings.mNumLaps.SetClamped(2);
        // A season's race scores by places (the session start sets it); another test may leave any scoring.
        gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));
        for (int s = 0; s < kBikes; ++s)
        {
            PlayerGameData& block = CompetitorBlock(s);
            block.mType.Set(int(s == 0 ? eBikeType::Human : eBikeType::Ai));
            block.mFullName.SetText(s == 0 ? "Player" : "Rider");
            running.mBlocks[s] = s == 0 ? sSessionResult{eStandingsKind::Profile, 0, -1, 0}
                                        : sSessionResult{eStandingsKind::BuiltIn,
                                                         record.mRounds[0].mQualifying[s - 1].mCompetitor, -1, 0};
            auto bike = std::make_unique<cRaceBike>(s, block, nullptr, mSpline);
            bike->SetRules(mRace->mRules);
            bike->mProgress.mGridIndex = s;
            const bool done = places[s] >= 0;
            bike->mProgress.mLap = done ? 3 : 2;
            bike->mProgress.mDistance = int64_t(bike->mProgress.mLap - 1) * kLapUnits;
            bike->mProgress.mFinished = done;
            bike->mProgress.mRaceTime = done ? 7000 + 100 * places[s] : kNoTime;
            mRace->mBikes.Add(std::move(bike));
        }
        mRace->mBikes.UpdateStandings();
        gRaceState.mFrame = 8000;
        return record;
    }

    TrackSpline mSpline;
    sRaceRules mRules;
    std::unique_ptr<cRace> mRace;
};

TEST_F(WeekendStepsTest, TheChampionshipModesRaceIsAwardedOnceAndItsStandingsFollowTheResults)
{
    ChampionshipState& record = StartRace(eSeasonKind::Championship, {1, 0, 2, 3});
    GameFlags |= kGameFlagSessionOver;
    Settle();
    ASSERT_TRUE(IsScreenShown(RaceResults()));
    Step(MenuButton::kAccept);
    Settle();
    ASSERT_TRUE(IsScreenShown(ChampStandings())) << "every rider had finished: the standings follow";
    EXPECT_EQ(StandingsPoints(record, 0, eStandingsKind::Profile, 0), PointsForPosition(1, 0));
    EXPECT_EQ(record.mCompletedRounds, 0) << "the round closes when the menus take the session";
    EXPECT_FALSE(AwardSeasonRace(*mRace)) << "a second award changes nothing";

    const ChampStandingScreen& standings = *ChampStandings();
    EXPECT_EQ(standings.RowCount(), 19);
    EXPECT_EQ(standings.Row(0).mPoints, float(PointsForPosition(0, 0)));
    EXPECT_EQ(standings.PreviousPoints(0), 0) << "after round 1 every gain is the whole total";
    EXPECT_EQ(GetProfileSlot(0).mProfile.mPendingCredits, 0) << "the championship mode pays nothing";

    Step(MenuButton::kAccept);
    Settle();
    EXPECT_FALSE(IsScreenShown(ChampStandings()));
    EXPECT_EQ(gRaceState.mPendingPhase, eRacePhase::PostRaceCutScene) << "a podium goes on to its cut scene";
}

TEST_F(WeekendStepsTest, RidersStillOutGetTheirTimesAndTheResultsShowOnceMore)
{
    ChampionshipState& record = StartRace(eSeasonKind::Championship, {0, 1, -1, 2});
    GameFlags |= kGameFlagSessionOver;
    Settle();
    Step(MenuButton::kAccept);
    Settle();
    EXPECT_TRUE(IsScreenShown(RaceResults())) << "the results again, with the projected finishers";
    EXPECT_EQ(PlaceInTable(record.mRounds[0].mRace, eStandingsKind::BuiltIn, RunningSeason().mBlocks[2].mCompetitor),
              3);
    Step(MenuButton::kAccept);
    Settle();
    EXPECT_TRUE(IsScreenShown(ChampStandings()));
}

TEST_F(WeekendStepsTest, ACareerStreetRacePaysIntoThePendingMoneyAndEarnsItsCredits)
{
    StartRace(eSeasonKind::CareerEx, {0, 1, 2, 3});
    PlayerProfile& profile = GetProfileSlot(0).mProfile;
    GameFlags |= kGameFlagSessionOver;
    Settle();
    Step(MenuButton::kAccept);
    Settle();
    EXPECT_TRUE(IsScreenShown(ChampStandings()));
    EXPECT_EQ(profile.mPendingCredits, Ex600RaceReward(1, 0));
    EXPECT_EQ(profile.mCareerCredits.mGrades, GradeCredits(0));
    EXPECT_GT(profile.mRating, 0.0f) << "a win against the field raises the rating";
    EXPECT_EQ(profile.mBestRating, profile.mRating);
}

TEST_F(WeekendStepsTest, QualifyingEndsOnTheMonitorWhichKeepsThePlayersBestLap)
{
    StartRace(eSeasonKind::Championship, {0, 1, 2, 3});
    gGameSettings.mMode.Set(int(eGameMode::KvQualify));
    RunningSeason().mSession = eSeasonSession::Qualifying;
    GetProfileSlot(0).mProfile.mChampionship.mStage = int(eSeasonStage::Qualifying);
    cRaceBike& player = mRace->mBikes.Bike(0);
    player.mProgress.mLaps.mBestLap = 5900;
    GameFlags |= kGameFlagSessionOver;
    Settle();
    ASSERT_TRUE(IsScreenShown(QualifyMonitor()));
    EXPECT_TRUE(player.mControls.mParked) << "the human rider waits in the pits";
    EXPECT_EQ(player.mProgress.mLaps.mBestLap, 5900) << "a new run keeps the session's best lap";
    EXPECT_EQ(player.mProgress.mLap, 0) << "and starts afresh";
    Step(MenuButton::kAccept);
    Settle();
    EXPECT_FALSE(IsScreenShown(QualifyMonitor())) << "the session is over: accept ends it";
    EXPECT_FALSE(player.mControls.mParked);
    const ChampionshipState& record = GetProfileSlot(0).mProfile.mChampionship;
    EXPECT_EQ(record.mStage, int(eSeasonStage::Race));
    const int place = PlaceInTable(record.mRounds[0].mQualifying, eStandingsKind::Profile, 0);
    ASSERT_GE(place, 0);
    EXPECT_EQ(record.mRounds[0].mQualifying[place].mPoints, 5900.0f) << "the player's own lap";
}

TEST_F(WeekendStepsTest, AQualifyingQuitFromThePauseMenuKeepsTheLapsRiddenSoFar)
{
    StartRace(eSeasonKind::Championship, {0, 1, 2, 3});
    gGameSettings.mMode.Set(int(eGameMode::KvQualify));
    RunningSeason().mSession = eSeasonSession::Qualifying;
    ChampionshipState& record = GetProfileSlot(0).mProfile.mChampionship;
    record.mStage = int(eSeasonStage::Qualifying);
    ClearRiderResultEntries(record.mRounds[0].mQualifying);
    mRace->mBikes.Bike(0).mProgress.mLaps.mBestLap = 5900;
    mRace->mBikes.Bike(2).mProgress.mLaps.mBestLap = 5800;

    QuitSeasonSession(mRace.get());
    EXPECT_EQ(record.mStage, int(eSeasonStage::Race));
    const StandingsEntry(&table)[kStandingsEntries] = record.mRounds[0].mQualifying;
    const int player = PlaceInTable(table, eStandingsKind::Profile, 0);
    ASSERT_GE(player, 0);
    EXPECT_EQ(table[player].mPoints, 5900.0f) << "the player's own lap, not a simulated one";
    const int rider = PlaceInTable(table, eStandingsKind::BuiltIn, RunningSeason().mBlocks[2].mCompetitor);
    ASSERT_GE(rider, 0);
    EXPECT_EQ(table[rider].mPoints, 5800.0f);
    EXPECT_LT(rider, player) << "the faster lap qualifies ahead";

    // A race quit is abandoned instead, its round waiting for a skip.
    StartRace(eSeasonKind::Championship, {-1, -1, -1, -1});
    QuitSeasonSession(mRace.get());
    EXPECT_EQ(GetProfileSlot(0).mProfile.mChampionship.mStage, int(eSeasonStage::RaceAbandoned));
}

} // namespace
