// The season's rules on its record, over the game's own data scripts.
#include "../../data/game_tables_fixture.h"

#include "game/season/career.h"
#include "game/season/season.h"
#include "game/season/season_garage.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"

#include "data/player_profile.h"
#include "data/unlocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int kPlayer = 0;
constexpr int32_t kLap = 6000; // Race steps

class SeasonTest : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        ASSERT_TRUE(LoadSeasonRules());
    }

    // A profile owns the records: a season record alone is 47 kB.
    std::unique_ptr<ChampionshipState> NewSeason(eSeasonKind kind, uint32_t seed = 7, int replaced = -1,
                                                 bool challenges = false)
    {
        auto state = std::make_unique<ChampionshipState>();
        sSeasonStart start;
        start.mKind = kind;
        start.mLevel = 1;
        start.mSeed = seed;
        start.mReplacedRider = replaced;
        start.mChallenges = challenges;
        ResetSeason(*state, start);
        return state;
    }

    static std::vector<sSessionResult> Results(const std::array<sSessionResult, kStandingsEntries>& rows, int n)
    {
        return {rows.begin(), rows.begin() + n};
    }
};

TEST_F(SeasonTest, TheShippedRulesLoadAndDamagedOnesAreRefusedByName)
{
    const sSeasonRules& rules = SeasonRules();
    EXPECT_EQ(rules.mFieldCareerKv, 19);
    EXPECT_EQ(rules.mStreetPrize[0][3], 50000);
    EXPECT_EQ(rules.mStreetPrize[9][0], 500);

    for (const char* text : {"season = { field = { career_kv = 30, career_ex = 15, championship = 18 } }", "season = 4",
                             "nothing = {}", "season = { grades = { 1, 2 } }"})
    {
        sSeasonRules out;
        out.mFormSpread = -5;
        EXPECT_FALSE(ParseSeasonRules("season", text, out)) << text;
        EXPECT_EQ(out.mFormSpread, -5) << "a refused script changes nothing: " << text;
    }
}

TEST_F(SeasonTest, TheFieldIsFixedAtResetFromTheClassesEnabledRiders)
{
    struct sCase
    {
        eSeasonKind kind;
        int replaced;
        int count;
        GameType type;
    };
    for (const sCase& c :
         {sCase{eSeasonKind::CareerKv, -1, 19, GameType::Kv}, sCase{eSeasonKind::CareerEx, -1, 15, GameType::Extreme},
          sCase{eSeasonKind::Championship, 1, 18, GameType::Kv}})
    {
        auto state = NewSeason(c.kind, 7, c.replaced);
        ASSERT_EQ(state->mFields.mFieldCount, c.count);
        std::set<int> riders;
        for (int i = 0; i < c.count; ++i)
        {
            const sSeasonFieldEntry& e = state->mFields.mField[i];
            const BuiltInRiderData* rider = GetBuiltInRiderData(e.mRider);
            ASSERT_NE(rider, nullptr);
            EXPECT_EQ(rider->mType, c.type);
            EXPECT_TRUE(rider->mEnabled);
            EXPECT_GE(e.mForm, -60);
            EXPECT_LE(e.mForm, 60);
            EXPECT_NE(e.mRider, c.replaced);
            riders.insert(e.mRider);
        }
        EXPECT_EQ(int(riders.size()), c.count);
    }
    // The same seed gives the same record, byte for byte; another seed other forms.
    auto a = NewSeason(eSeasonKind::CareerKv, 11);
    auto b = NewSeason(eSeasonKind::CareerKv, 11);
    auto c = NewSeason(eSeasonKind::CareerKv, 12);
    EXPECT_EQ(std::memcmp(a.get(), b.get(), sizeof(ChampionshipState)), 0);
    EXPECT_NE(std::memcmp(&a->mFields, &c->mFields, sizeof(sSeasonFields)), 0);
}

TEST_F(SeasonTest, WeatherFollowsTheTracksOddsAndStreetCoursesRaceDry)
{
    std::array<int, 3> kv{}, street{};
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        auto k = NewSeason(eSeasonKind::CareerKv, seed);
        auto e = NewSeason(eSeasonKind::CareerEx, seed);
        for (int r = 0; r < kKvRounds; ++r)
            ++kv[k->mWeather[r]];
        for (int r = 0; r < kExRounds; ++r)
            ++street[e->mWeather[r]];
    }
    EXPECT_GT(kv[0], kv[1]);
    EXPECT_GT(kv[2], 0);
    EXPECT_EQ(street[2], 0);
    EXPECT_GT(street[1], 0);
}

TEST_F(SeasonTest, ARoundMovesThroughItsStagesAndASkipClosesIt)
{
    auto state = NewSeason(eSeasonKind::CareerKv, 7, -1, true);
    EXPECT_EQ(CurrentStage(*state), eSeasonStage::Challenges);
    MarkChallengesOpened(*state);
    EXPECT_EQ(CurrentStage(*state), eSeasonStage::Practice);
    MarkPracticeRidden(*state);
    EXPECT_EQ(CurrentStage(*state), eSeasonStage::Qualifying);

    // The player's lap and one field rider's own lap; everyone else is simulated.
    const int fast = state->mFields.mField[3].mRider;
    const std::vector<sSessionResult> laps = {{eStandingsKind::Profile, kPlayer, kLap + 40, 0},
                                              {eStandingsKind::BuiltIn, fast, kLap - 500, 0}};
    ApplyQualifying(*state, laps, kPlayer, kLap);
    EXPECT_EQ(CurrentStage(*state), eSeasonStage::Race);
    const StandingsEntry(&q)[kStandingsEntries] = state->mRounds[0].mQualifying;
    EXPECT_EQ(q[0].mCompetitor, fast);
    EXPECT_EQ(q[0].mKind, eStandingsKind::BuiltIn);
    int listed = 0;
    for (int i = 0; i < kStandingsEntries && q[i].mKind != eStandingsKind::Empty; ++i, ++listed)
    {
        if (i > 0)
        {
            EXPECT_GT(q[i].mPoints, q[i - 1].mPoints) << "place " << i;
        }
    }
    EXPECT_EQ(listed, 20);

    MarkRaceAbandoned(*state);
    EXPECT_EQ(CurrentStage(*state), eSeasonStage::RaceAbandoned);
    SkipRound(*state, kPlayer, -1, 3, kLap, true);
    EXPECT_EQ(state->mCompletedRounds, 1);
    EXPECT_EQ(state->mCurrentRound, 1);
    EXPECT_EQ(CurrentStage(*state), eSeasonStage::Challenges);
    EXPECT_EQ(PlaceInTable(state->mRounds[0].mRace, eStandingsKind::Profile, kPlayer), -1);
    // A race started below its stage qualifies the field first; the player has no time and starts last.
    EnsureQualifying(*state, kPlayer, kLap);
    std::array<sSessionResult, kStandingsEntries> grid{};
    const int n = BuildGrid(*state, 1, kPlayer, grid);
    ASSERT_EQ(n, 20);
    EXPECT_EQ(grid[19].mKind, eStandingsKind::Profile);
    EXPECT_EQ(grid[19].mTime, -1);
    EXPECT_EQ(grid[0].mCompetitor, state->mRounds[1].mQualifying[0].mCompetitor);
}

TEST_F(SeasonTest, SimulatedQualifyingFollowsStrengthAndTheGridFollowsQualifying)
{
    auto state = NewSeason(eSeasonKind::CareerEx);
    EnsureQualifying(*state, kPlayer, kLap);
    const StandingsEntry(&q)[kStandingsEntries] = state->mRounds[0].mQualifying;
    for (int rank = 0; rank < 15; ++rank)
        EXPECT_EQ(FieldRank(*state, q[rank].mCompetitor), rank);
    EXPECT_EQ(q[15].mKind, eStandingsKind::Profile);
    EXPECT_LT(q[15].mPoints, 0.0f);
}

TEST_F(SeasonTest, PointsCarryFromRoundToRoundForEveryRider)
{
    // A player who wins every race takes the title; one who skips every race scores nothing, and every
    // field rider stays in the standings, raced or not.
    for (int place : {0, -1})
    {
        auto state = NewSeason(eSeasonKind::CareerKv, 3);
        int expected = 0;
        while (!state->mFinished)
        {
            const int round = state->mCurrentRound;
            SkipRound(*state, kPlayer, place, 2, kLap, false);
            expected += place >= 0 ? PointsForPosition(place, 0) : 0;
            EXPECT_EQ(StandingsPoints(*state, round, eStandingsKind::Profile, kPlayer), expected);
            int listed = 0;
            for (const StandingsEntry& e : state->mRounds[round].mStandings)
                listed += e.mKind != eStandingsKind::Empty;
            EXPECT_EQ(listed, 20);
            for (int i = 0; i < 19; ++i)
            {
                const int rider = state->mFields.mField[i].mRider;
                const int gained =
                    std::max(PlaceInTable(state->mRounds[round].mRace, eStandingsKind::BuiltIn, rider), -1);
                EXPECT_EQ(StandingsPoints(*state, round, eStandingsKind::BuiltIn, rider),
                          StandingsPoints(*state, round - 1, eStandingsKind::BuiltIn, rider) +
                              (gained >= 0 ? PointsForPosition(gained, 0) : 0));
            }
        }
        EXPECT_EQ(state->mCompletedRounds, kKvRounds);
        EXPECT_EQ(state->mCurrentRound, kKvRounds - 1);
        EXPECT_EQ(FinalPlace(*state, kPlayer) == 0, place == 0);
        if (place < 0)
        {
            EXPECT_EQ(StandingsPoints(*state, kKvRounds - 1, eStandingsKind::Profile, kPlayer), 0);
        }
        // A finished season takes no more rounds.
        const auto before = std::make_unique<ChampionshipState>(*state);
        SkipRound(*state, kPlayer, 0, 2, kLap, false);
        EXPECT_EQ(std::memcmp(before.get(), state.get(), sizeof(ChampionshipState)), 0);
    }
}

TEST_F(SeasonTest, ASecondAwardOfARoundOnlyAdvancesIt)
{
    auto state = NewSeason(eSeasonKind::Championship, 5, 0);
    std::array<sSessionResult, kStandingsEntries> fourth{}, first{};
    const int n = SimulateRace(*state, 0, kPlayer, 4, 2, kLap, fourth);
    SimulateRace(*state, 0, kPlayer, 0, 2, kLap, first);
    // The race's end awards the points; applying the session later closes the round.
    RecordRaceAndAward(*state, Results(fourth, n), kPlayer);
    EXPECT_EQ(state->mCompletedRounds, 0);
    CloseRoundWithRace(*state, Results(first, n), kPlayer, false);
    EXPECT_EQ(state->mCompletedRounds, 1);
    EXPECT_EQ(StandingsPoints(*state, 0, eStandingsKind::Profile, kPlayer), PointsForPosition(4, 0));
    EXPECT_EQ(PlaceInTable(state->mRounds[0].mRace, eStandingsKind::Profile, kPlayer), 4);
    // Ties put the player first.
    const StandingsEntry(&s)[kStandingsEntries] = state->mRounds[0].mStandings;
    for (int i = 1; i < kStandingsEntries; ++i)
    {
        if (s[i].mKind == eStandingsKind::Profile)
        {
            EXPECT_GT(s[i - 1].mPoints, s[i].mPoints);
        }
    }
}

TEST_F(SeasonTest, MoneyAndThePrizeArePaidByTheirRules)
{
    EXPECT_EQ(RaceMoney(eSeasonKind::CareerKv, 3, 0), 0);
    EXPECT_EQ(RaceMoney(eSeasonKind::Championship, 3, 0), 0);
    EXPECT_EQ(RaceMoney(eSeasonKind::CareerEx, 1, 0), Ex600RaceReward(1, 0));
    EXPECT_EQ(QualifyingMoney(eSeasonKind::CareerKv, 1, 0), 0);
    EXPECT_EQ(QualifyingMoney(eSeasonKind::CareerEx, 1, 0), QualifyingReward(1, 0));
    EXPECT_EQ(StreetPrize(3, 0), 50000);
    EXPECT_EQ(StreetPrize(0, 10), 0);

    auto state = NewSeason(eSeasonKind::CareerEx);
    int32_t pending = 0;
    EXPECT_EQ(PayStreetPrizeOnce(*state, 0, pending), 0) << "an unfinished season pays nothing";
    while (!state->mFinished)
        SkipRound(*state, kPlayer, 0, 2, kLap, false);
    EXPECT_EQ(PayStreetPrizeOnce(*state, FinalPlace(*state, kPlayer), pending), StreetPrize(1, 0));
    EXPECT_EQ(PayStreetPrizeOnce(*state, 0, pending), 0);
    EXPECT_EQ(pending, StreetPrize(1, 0));
    EXPECT_EQ(LevelOpenedBySeason(*state, 0), 2);
    EXPECT_EQ(LevelOpenedBySeason(*state, 3), -1);
}

TEST_F(SeasonTest, CreditsGrowFromTheirFourCountersAndAreAcknowledgedOnce)
{
    sCareerCredits credits;
    EXPECT_EQ(CreditsTotal(credits), 20);
    EXPECT_EQ(CreditsUnacknowledged(credits), 20);
    AddRaceCredits(credits, 0, true);
    AddRaceCredits(credits, 12, false);
    EXPECT_EQ(credits.mGrades, 10);
    EXPECT_EQ(credits.mConditions, 4);
    SetMedalCredits(credits, 5);
    SetMedalCredits(credits, 2);
    EXPECT_EQ(credits.mMedals, 10) << "the counters only grow";
    SetRatingCredits(credits, 0.0f);
    EXPECT_EQ(credits.mRating, AttributePointsForSeed(int(SeedFromRating(0.0f))));
    AcknowledgeCredits(credits);
    EXPECT_EQ(CreditsUnacknowledged(credits), 0);
    AddRaceCredits(credits, 2, false);
    EXPECT_EQ(CreditsUnacknowledged(credits), 6);
}

TEST_F(SeasonTest, TheCreditsScreenSpendsWithinItsCeilingAndCancelsToTheEntryValues)
{
    for (auto [total, ceiling] : {std::pair{0, 0}, {9, 4}, {20, 10}, {199, 99}, {200, 100}, {500, 100}})
        EXPECT_EQ(ExperienceCeiling(total), ceiling) << total;

    sCareerCredits credits; // 20 to spend
    sSavedRiderData rider;
    rider.mBraking = 3;
    sCreditDistribution dist = BeginCreditDistribution(credits, rider);
    EXPECT_EQ(dist.mLeft, 17);
    EXPECT_FALSE(StepExperience(dist, 0, -1, 10)) << "a value does not fall below 0";
    for (int i = 0; i < 12; ++i)
        StepExperience(dist, 2, +1, 10);
    EXPECT_EQ(dist.mValues[2], 10) << "a value stops at the ceiling";
    EXPECT_EQ(dist.mLeft, 7);
    EXPECT_TRUE(StepExperience(dist, 2, -1, 10)) << "lowering a value returns its credit";
    EXPECT_EQ(dist.mLeft, 8);
    while (StepExperience(dist, 3, +1, 10) || StepExperience(dist, 1, +1, 10))
    {
    }
    EXPECT_EQ(dist.mLeft, 0);
    EXPECT_FALSE(StepExperience(dist, 0, +1, 10)) << "no credits left";
    EXPECT_FALSE(StepExperience(dist, 4, +1, 10));

    sSavedRiderData before = rider;
    CancelCreditDistribution(dist, rider);
    EXPECT_EQ(std::memcmp(&before, &rider, sizeof rider), 0);
    EXPECT_EQ(dist.mLeft, 17);
    EXPECT_EQ(GrownCreditSource(credits), -1) << "the base alone is no source";

    AddRaceCredits(credits, 0, true);
    EXPECT_EQ(GrownCreditSource(credits), 2) << "grades are checked before conditions";
    dist = BeginCreditDistribution(credits, rider);
    StepExperience(dist, 0, +1, ExperienceCeiling(CreditsTotal(credits)));
    CommitCreditDistribution(dist, credits, rider);
    EXPECT_EQ(rider.mCornering, 1);
    EXPECT_EQ(CreditsUnacknowledged(credits), 0);
    EXPECT_EQ(GrownCreditSource(credits), -1);
    rider.mCornering = 60; // More spent than earned
    EXPECT_EQ(BeginCreditDistribution(credits, rider).mLeft, 0);
}

TEST_F(SeasonTest, TheGarageBuysWithinTheMoneyAndRoomAndSellsStreetBikesAtTheirResaleValue)
{
    auto profile = std::make_unique<PlayerProfile>();
    const int kv = FindBikeLiveryIndex("amberline_kv_a1");
    const int ex = FindBikeLiveryIndex("amberline_ex_a1");
    const BikeLiveryData& exData = *GetBikeLiveryData(ex);
    profile->mCredits = GetBikeLiveryData(kv)->mBuyingCost + exData.mBuyingCost - 1;

    EXPECT_EQ(BuyBike(*profile, 0, ex, false), eBikePurchase::NotForSale) << "a street bike in the championship class";
    EXPECT_EQ(BuyBike(*profile, 2, kv, false), eBikePurchase::NotForSale);
    EXPECT_EQ(BuyBike(*profile, 0, -1, false), eBikePurchase::NotForSale);
    ASSERT_EQ(BuyBike(*profile, 0, kv, false), eBikePurchase::Bought);
    EXPECT_EQ(profile->mSeasons[0].mBike, 0);
    EXPECT_EQ(profile->mSeasons[0].mChampionship.mOwnedBikes[0].mLivery, kv);
    EXPECT_EQ(profile->mSeasons[0].mChampionship.mOwnedBikes[0].mPaint.mStyle, 0)
        << "a championship bike races in its own paint, as the garage shows it";
    const int32_t before = profile->mCredits;
    EXPECT_EQ(BuyBike(*profile, 1, ex, false), eBikePurchase::NotEnoughMoney);
    EXPECT_EQ(profile->mCredits, before) << "nothing bought, nothing taken";
    EXPECT_EQ(GarageCount(profile->mSeasons[1]), 0);
    EXPECT_EQ(SellBike(*profile, 0, 0), -1) << "the championship class sells nothing";

    for (int i = 0; i < kGarageSlots; ++i)
        ASSERT_EQ(BuyBike(*profile, 1, ex, true), eBikePurchase::Bought);
    EXPECT_EQ(profile->mCredits, before) << "free purchases";
    EXPECT_EQ(BuyBike(*profile, 1, ex, true), eBikePurchase::GarageFull);
    EXPECT_EQ(profile->mSeasons[1].mBike, kGarageSlots - 1);

    EXPECT_EQ(SellBike(*profile, 1, 5), exData.mSellingCost);
    EXPECT_LT(exData.mSellingCost, exData.mBuyingCost);
    EXPECT_EQ(profile->mCredits, before + exData.mSellingCost);
    EXPECT_FALSE(GarageHolds(profile->mSeasons[1], 5));
    EXPECT_EQ(SellBike(*profile, 1, 5), -1) << "an empty slot";
    ASSERT_EQ(BuyBike(*profile, 1, ex, true), eBikePurchase::Bought);
    EXPECT_EQ(profile->mSeasons[1].mBike, 5) << "the first free slot is filled";
    EXPECT_EQ(profile->mSeasons[1].mChampionship.mOwnedBikes[5].mPaint.mStyle, 1)
        << "a street bike comes in its team colours";
    SellBike(*profile, 1, 5);
    EXPECT_EQ(profile->mSeasons[1].mBike, -1) << "the season's bike sold";
    EXPECT_EQ(SellBike(*profile, 1, kGarageSlots), -1);
}

TEST_F(SeasonTest, ANewCareerAsksForTheBikeThenTheRiderTheCreditsAndTheLevel)
{
    auto profile = std::make_unique<PlayerProfile>();
    profile->mSeasons[0].mLevel = 2;
    profile->mRiderCreated = 1;
    ASSERT_TRUE(CareerIsNew(*profile));
    StartNewCareer(*profile);
    EXPECT_FALSE(CareerIsNew(*profile));
    EXPECT_EQ(profile->mCredits, gCareerSettings.mMoney.mDebugInitialCurrency.Value());

    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::BuyFirstBike);
    ASSERT_EQ(BuyBike(*profile, 0, FindBikeLiveryIndex("amberline_kv_a1"), false), eBikePurchase::Bought);
    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::CreateRider);
    profile->mRiderCreated = 1;
    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::DistributeCredits);
    EXPECT_EQ(CreditsToDistribute(*profile), 20);
    AcknowledgeCredits(profile->mCareerCredits);
    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::ChooseLevel) << "credits left but acknowledged";
    profile->mSeasons[0].mLevel = 0;
    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::Season);

    AddRaceCredits(profile->mCareerCredits, 0, false);
    profile->mRiderSave.mTopSpeed = CreditsTotal(profile->mCareerCredits);
    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::Season) << "earned, but nothing left to spend";

    profile->mSeasonKind = 1;
    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::BuyFirstBike) << "each season buys its own bike";
    profile->mSeasonKind = 0;
    profile->mSeasons[0].mBike = -1;
    EXPECT_EQ(NextCareerStep(*profile), eCareerStep::ChooseBike);
}

TEST_F(SeasonTest, TheRatingMovesAgainstTheFieldsStrengths)
{
    auto state = NewSeason(eSeasonKind::CareerKv);
    std::array<sSessionResult, kStandingsEntries> rows{};
    CloseRoundWithRace(*state, Results(rows, SimulateRace(*state, 0, kPlayer, 0, 2, kLap, rows)), kPlayer, false);
    std::array<bool, kStandingsEntries> takesPart{};
    std::array<float, kStandingsEntries> ratings{};
    EXPECT_EQ(RatingInputs(*state, 0, kPlayer, 1000.0f, takesPart, ratings), 0);
    EXPECT_EQ(ratings[0], 1000.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(takesPart[i]);
    EXPECT_FALSE(takesPart[20]);
    EXPECT_EQ(ratings[1], FieldStrength(*state, [&] {
                  for (int f = 0; f < 19; ++f)
                      if (state->mFields.mField[f].mRider == state->mRounds[0].mRace[1].mCompetitor)
                          return f;
                  return -1;
              }()));
}

TEST(SeasonRecordLoad, ARecordOutOfRangeStartsAfreshWithOneReportLine)
{
    struct sCase
    {
        const char* what;
        void (*damage)(ChampionshipState&);
    };
    const sCase cases[] = {
        {"round past the street calendar",
         [](ChampionshipState& s) {
             s.mGameType = 1;
             s.mCurrentRound = 17;
         }},
        {"stage above 4", [](ChampionshipState& s) { s.mStage = 5; }},
        {"field rider past the riders",
         [](ChampionshipState& s) {
             s.mFields.mFieldCount = 2;
             s.mFields.mField[1].mRider = 42;
         }},
        {"field too large", [](ChampionshipState& s) { s.mFields.mFieldCount = 20; }},
        {"unknown table kind", [](ChampionshipState& s) { s.mRounds[3].mRace[2].mKind = eStandingsKind(7); }},
        {"weather above 2", [](ChampionshipState& s) { s.mWeather[4] = 3; }},
    };
    for (const sCase& c : cases)
    {
        auto profile = std::make_unique<PlayerProfile>();
        profile->Reset();
        ChampionshipState& state = profile->mSeasons[0].mChampionship;
        state.mCompletedRounds = 2;
        state.mCurrentRound = 2;
        c.damage(state);
        EXPECT_EQ(profile->FixUp("test profile"), 1) << c.what;
        EXPECT_EQ(state.mCompletedRounds, 0) << c.what;
        EXPECT_EQ(state.mCurrentRound, 0) << c.what;
        EXPECT_EQ(state.mFields.mFieldCount, 0) << c.what;
        EXPECT_EQ(profile->FixUp("test profile"), 0) << c.what;
    }
}

} // namespace
