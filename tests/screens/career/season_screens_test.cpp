// The season screens' choices and tables at each stage of a round, and the championship mode taking its
// last session back in the menus.
#include "season_profile_fixture.h"

#include "screens/career/championship_flow.h"
#include "screens/career/season_screens.h"

#include "data/profile_slots.h"
#include "game/season/running_season.h"
#include "game/season/season_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class SeasonScreensTest : public SeasonProfileFixture
{
protected:
    void SetUp() override
    {
        SeasonProfileFixture::SetUp();
        ProfileSlot& slot = GetProfileSlot(0);
        slot.mGuest = true;
        slot.mProfile.mChampionshipInProgress = 1;
        slot.mProfile.mChampionshipFinished = 0;
        slot.mProfile.mReplacedRider = 0;
        slot.mProfile.mChampionshipLevel = 2;
        Season(eSeasonKind::Championship, 0);
    }

    ChampionshipState& Record() { return GetProfileSlot(0).mProfile.mChampionship; }

    // Back in the menus after a session of the current round, without showing a screen.
    void ReturnFrom(eSeasonSession session)
    {
        sRunningSeason& running = RunningSeason();
        running = sRunningSeason{};
        running.mActive = true;
        running.mKind = eSeasonKind::Championship;
        running.mProfileSlot = 0;
        running.mSession = session;
        ChampionshipNextStep(false, true);
    }
};

TEST_F(SeasonScreensTest, TheScheduleOffersWhatTheRoundsStageAllows)
{
    struct sCase
    {
        int mStage;
        bool mPractice, mQualifying, mRace, mSkip;
    };
    const sCase cases[] = {
        {1, true, true, true, false},
        {2, true, true, true, false},
        {3, false, false, true, true},
        {4, false, false, false, true},
    };
    for (const sCase& c : cases)
    {
        Record().mStage = c.mStage;
        const sScheduleChoices choices = ScheduleChoices(Record(), eSeasonKind::Championship);
        EXPECT_FALSE(choices.mReplay);
        EXPECT_EQ(choices.mSelectable[ScheduleItem::kPractice], c.mPractice) << "stage " << c.mStage;
        EXPECT_EQ(choices.mSelectable[ScheduleItem::kQualifying], c.mQualifying) << "stage " << c.mStage;
        EXPECT_EQ(choices.mSelectable[ScheduleItem::kRace], c.mRace) << "stage " << c.mStage;
        EXPECT_EQ(choices.mSelectable[ScheduleItem::kSkip], c.mSkip) << "stage " << c.mStage;
        EXPECT_TRUE(choices.mSelectable[ScheduleItem::kResults]);
        EXPECT_FALSE(choices.mChallengesShown) << "the championship mode has no challenges";
        // The career's championship round lists its circuit's challenges; the street season has none.
        EXPECT_TRUE(ScheduleChoices(Record(), eSeasonKind::CareerKv).mSelectable[ScheduleItem::kChallenges]);
        EXPECT_FALSE(ScheduleChoices(Record(), eSeasonKind::CareerEx).mChallengesShown);
    }
    // A finished season shows its last round's results only.
    Record().mCompletedRounds = kKvRounds;
    Record().mCurrentRound = kKvRounds - 1;
    const sScheduleChoices done = ScheduleChoices(Record(), eSeasonKind::Championship);
    EXPECT_TRUE(done.mReplay);
    EXPECT_FALSE(done.mSelectable[ScheduleItem::kRace]);
    EXPECT_TRUE(done.mSelectable[ScheduleItem::kResults]);
}

TEST_F(SeasonScreensTest, AResultsRoundShowsOnlyTablesThatExist)
{
    ChampionshipState& state = Record();
    state.mCompletedRounds = 2;
    state.mCurrentRound = 2;
    state.mStage = 2;
    for (int table = 0; table < 3; ++table)
    {
        EXPECT_NE(ResultsTableOf(state, 1, table), nullptr) << "a completed round has all its tables";
        EXPECT_EQ(ResultsTableOf(state, 3, table), nullptr) << "a round to come has none";
        EXPECT_EQ(ResultsTableOf(state, 2, table), nullptr) << "the current round before its qualifying";
    }
    state.mStage = 3;
    EXPECT_EQ(ResultsTableOf(state, 2, 0), &state.mRounds[2].mQualifying);
    EXPECT_EQ(ResultsTableOf(state, 2, 1), nullptr);
    EXPECT_EQ(ResultsTableOf(state, 2, 2), nullptr);
    EXPECT_EQ(ResultsTableOf(state, -1, 0), nullptr);
    EXPECT_EQ(ResultsTableOf(state, kChampionshipRounds, 0), nullptr);
}

TEST_F(SeasonScreensTest, TheLastSessionMovesTheRoundOnOnce)
{
    ChampionshipState& state = Record();
    ReturnFrom(eSeasonSession::Practice);
    EXPECT_EQ(state.mStage, int(eSeasonStage::Qualifying));
    EXPECT_FALSE(RunningSeason().mActive) << "the session is taken once";

    // A qualifying quit before its end: the field's times are simulated, the player has none.
    ReturnFrom(eSeasonSession::Qualifying);
    EXPECT_EQ(state.mStage, int(eSeasonStage::Race));
    EXPECT_EQ(PlaceInTable(state.mRounds[0].mQualifying, eStandingsKind::Profile, 0) >= 0, true);

    // A race quit from the pause menu awarded nothing: the race is greyed until the round is skipped.
    ReturnFrom(eSeasonSession::Race);
    EXPECT_EQ(state.mStage, int(eSeasonStage::RaceAbandoned));
    EXPECT_EQ(state.mCompletedRounds, 0);

    // A race whose points went in closes the round, and a second return changes nothing more.
    state.mStage = int(eSeasonStage::Race);
    sSessionResult results[1] = {{eStandingsKind::Profile, 0, 100000, 0}};
    RecordRaceAndAward(state, results, 0);
    ReturnFrom(eSeasonSession::Race);
    EXPECT_EQ(state.mCompletedRounds, 1);
    EXPECT_EQ(state.mCurrentRound, 1);
    EXPECT_EQ(StandingsPoints(state, 0, eStandingsKind::Profile, 0), PointsForPosition(0, 0));
    ChampionshipNextStep(false, true);
    EXPECT_EQ(state.mCompletedRounds, 1);
    EXPECT_FALSE(GetProfileSlot(0).mProfile.mChampionshipFinished);
}

} // namespace
