// A season's session set up for the race: the options, the player and the field on their places, and the
// running season that names who rides each block.
#include "season_profile_fixture.h"

#include "screens/career/season_sessions.h"

#include "data/profile_slots.h"
#include "frontend/race_setup/race_setup.h"
#include "game/race/race_load.h"
#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

using SeasonSessionsTest = SeasonProfileFixture;

TEST_F(SeasonSessionsTest, ARaceStartsFromTheSeasonsGridWithThePlayerLastWithoutATime)
{
    ChampionshipState& record = Season(eSeasonKind::Championship, 0);
    sSeasonSessionStart start;
    start.mSession = eSeasonSession::Race;
    start.mRider = GetBuiltInRiderData(0);
    ASSERT_TRUE(StartSeasonSession(start));
    EXPECT_EQ(gGameSettings.Mode(), eGameMode::KvRace);
    EXPECT_EQ(RaceTrackId(), RoundTrackId(GameType::Kv, 0));
    EXPECT_EQ(int(gGameSettings.mWeather.Get()), int(record.mWeather[0]));
    EXPECT_EQ(record.mStage, int(eSeasonStage::Race)) << "the race simulated the qualifying it had not had";
    ASSERT_EQ(RaceParticipantCount(), 19);
    const sRunningSeason& running = RunningSeason();
    EXPECT_TRUE(running.mActive);
    std::set<int> places;
    for (int slot = 0; slot < 19; ++slot)
    {
        const PlayerGameData& block = CompetitorBlock(slot);
        const sSessionResult& who = running.mBlocks[slot];
        places.insert(block.mPos.Value());
        if (who.mKind == eStandingsKind::Profile)
        {
            EXPECT_EQ(block.mType.Get(), eBikeType::Human);
            EXPECT_EQ(block.mPos.Value(), 18) << "no qualifying time: last";
            continue;
        }
        ASSERT_EQ(who.mKind, eStandingsKind::BuiltIn);
        EXPECT_NE(who.mCompetitor, 0) << "the replaced rider does not race";
        EXPECT_EQ(block.mType.Get(), eBikeType::Ai);
        EXPECT_EQ(block.mPos.Value(), PlaceInTable(record.mRounds[0].mQualifying, who.mKind, who.mCompetitor));
        EXPECT_EQ(block.mWantedFinishPos.Value(), FieldRank(record, who.mCompetitor));
    }
    EXPECT_EQ(places.size(), 19u);
}

TEST_F(SeasonSessionsTest, QualifyingAndPracticeTakeTheirOwnRules)
{
    Season(eSeasonKind::CareerEx, -1);
    sSeasonSessionStart start;
    start.mKind = eSeasonKind::CareerEx;
    start.mSession = eSeasonSession::Qualifying;
    start.mQualifyingMinutes = 7;
    ASSERT_TRUE(StartSeasonSession(start));
    EXPECT_EQ(gGameSettings.Mode(), eGameMode::ExQualify);
    EXPECT_EQ(gGameSettings.mTimeLimit.Value(), 7 * 60);
    EXPECT_EQ(gGameSettings.mScoringMode.Get(), eScoringMode::Championship);
    EXPECT_TRUE(gGameSettings.mRollingStart.Value());
    EXPECT_EQ(RaceParticipantCount(), 16);
    EXPECT_EQ(CompetitorBlock(0).mType.Get(), eBikeType::Human);

    start.mSession = eSeasonSession::Practice;
    ASSERT_TRUE(StartSeasonSession(start));
    EXPECT_EQ(gGameSettings.Mode(), eGameMode::Practice);
    EXPECT_EQ(gGameSettings.mRaceEnd.Get(), eRaceEnd::Never);
    EXPECT_TRUE(gGameSettings.mPitLaneStart.Value());
    EXPECT_FALSE(gGameSettings.mAiCatchUp.Value());
    EXPECT_FALSE(gGameSettings.mPhases.mPostRaceCutScene.Value()) << "the street season has no garage scene";

    GetProfileSlot(0).mState = eSlotState::Empty;
    EXPECT_FALSE(StartSeasonSession(start)) << "nobody plays in the slot";
}

// The career's laps table gives a race's length, unless the debug override of every session length is set.
TEST_F(SeasonSessionsTest, ARacesLapsComeFromTheLapsChoiceOrTheDebugOverride)
{
    Season(eSeasonKind::Championship, 0);
    const TrackData* track = GetTrackData(RoundTrackId(GameType::Kv, 0));
    ASSERT_NE(track, nullptr);
    IntTweakVariable& override = gCareerSettings.mDebug.mOverrideNumLaps;
    struct sCase
    {
        int mOverride, mChoice, mLaps;
    };
    for (const sCase& c :
         {sCase{0, 0, 1}, sCase{0, 5, 10}, sCase{0, 8, track->mRealLaps}, sCase{7, 0, 7}, sCase{7, 8, 7}})
    {
        override.SetClamped(c.mOverride);
        sSeasonSessionStart start;
        start.mSession = eSeasonSession::Race;
        start.mRider = GetBuiltInRiderData(0);
        start.mLapsChoice = c.mChoice;
        EXPECT_TRUE(StartSeasonSession(start));
        EXPECT_EQ(gGameSettings.mNumLaps.Value(), c.mLaps) << "override " << c.mOverride << ", choice " << c.mChoice;
        EXPECT_TRUE(gGameSettings.mPhases.mPreRaceCutScene.Value()) << "the championship class's grid scene";
    }
    override.SetClamped(0);
}

} // namespace
