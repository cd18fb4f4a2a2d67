#include "game/season/season_rewards.h"

#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"

#include <algorithm>
#include <array>

namespace
{

constexpr int kCreditSources = 4;

std::array<int32_t, kCreditSources> Counters(const sCareerCredits& c)
{
    return {c.mRating, c.mMedals, c.mGrades, c.mConditions};
}

constexpr int kExperienceValues = 4;
constexpr int kExperienceLimit = 100;

std::array<int32_t*, kExperienceValues> Experience(sSavedRiderData& r)
{
    return {&r.mCornering, &r.mBraking, &r.mTopSpeed, &r.mAcceleration};
}

} // namespace

int RaceMoney(eSeasonKind kind, int level, int place)
{
    return kind == eSeasonKind::CareerEx && place >= 0 ? Ex600RaceReward(level, place) : 0;
}

int QualifyingMoney(eSeasonKind kind, int level, int place)
{
    return kind == eSeasonKind::CareerEx ? QualifyingReward(level, place) : 0;
}

int StreetPrize(int level, int place)
{
    if (place < 0 || place >= kPrizePlaces || level < 0 || level >= kSeasonLevels)
        return 0;
    return SeasonRules().mStreetPrize[place][level];
}

int PayStreetPrizeOnce(ChampionshipState& state, int finalPlace, int32_t& pending)
{
    if (state.mGameType != int(GameType::Extreme) || !state.mFinished || state.mFields.mPrizePaid)
        return 0;
    const int prize = StreetPrize(state.mDifficulty, finalPlace);
    pending += prize;
    state.mFields.mPrizePaid = 1;
    return prize;
}

int CreditsTotal(const sCareerCredits& credits)
{
    int total = SeasonRules().mCreditsBase;
    for (int32_t c : Counters(credits))
        total += c;
    return total;
}

int CreditsUnacknowledged(const sCareerCredits& credits)
{
    return std::max(CreditsTotal(credits) - credits.mAcknowledgedTotal, 0);
}

void AcknowledgeCredits(sCareerCredits& credits)
{
    const std::array<int32_t, kCreditSources> now = Counters(credits);
    std::copy(now.begin(), now.end(), credits.mAcknowledged);
    credits.mAcknowledgedTotal = CreditsTotal(credits);
}

int GrownCreditSource(const sCareerCredits& credits)
{
    const std::array<int32_t, kCreditSources> now = Counters(credits);
    for (int i = 0; i < kCreditSources; ++i)
        if (now[i] > credits.mAcknowledged[i])
            return i;
    return -1;
}

int ExperienceCeiling(int total)
{
    // Half the total, truncated towards zero.
    return std::min(int(double(total) * 0.25 * 2.0), kExperienceLimit);
}

sCreditDistribution BeginCreditDistribution(const sCareerCredits& credits, const sSavedRiderData& rider)
{
    sCreditDistribution dist;
    sSavedRiderData copy = rider;
    int spent = 0;
    const std::array<int32_t*, kExperienceValues> values = Experience(copy);
    for (int i = 0; i < kExperienceValues; ++i)
    {
        dist.mValues[i] = dist.mEntryValues[i] = *values[i];
        spent += *values[i];
    }
    dist.mLeft = dist.mLeftAtEntry = std::max(CreditsTotal(credits) - spent, 0);
    return dist;
}

bool StepExperience(sCreditDistribution& dist, int item, int step, int ceiling)
{
    if (item < 0 || item >= kExperienceValues)
        return false;
    int& v = dist.mValues[item];
    if (step < 0 && v > 0)
    {
        --v;
        ++dist.mLeft;
        return true;
    }
    if (step > 0 && v < ceiling && dist.mLeft > 0)
    {
        ++v;
        --dist.mLeft;
        return true;
    }
    return false;
}

void CommitCreditDistribution(const sCreditDistribution& dist, sCareerCredits& credits, sSavedRiderData& rider)
{
    AcknowledgeCredits(credits);
    const std::array<int32_t*, kExperienceValues> values = Experience(rider);
    for (int i = 0; i < kExperienceValues; ++i)
        *values[i] = dist.mValues[i];
}

void CancelCreditDistribution(sCreditDistribution& dist, sSavedRiderData& rider)
{
    const std::array<int32_t*, kExperienceValues> values = Experience(rider);
    for (int i = 0; i < kExperienceValues; ++i)
        *values[i] = dist.mValues[i] = dist.mEntryValues[i];
    dist.mLeft = dist.mLeftAtEntry;
}

int GradeCredits(int place)
{
    return place >= 0 && place < kGradePlaces ? SeasonRules().mGrades[place] : 0;
}

void AddRaceCredits(sCareerCredits& credits, int place, bool rainy)
{
    credits.mGrades += GradeCredits(place);
    if (rainy)
        credits.mConditions += SeasonRules().mCreditsPerRainRace;
}

void SetMedalCredits(sCareerCredits& credits, int medalSteps)
{
    credits.mMedals = std::max(credits.mMedals, medalSteps * SeasonRules().mCreditsPerMedalStep);
}

void SetRatingCredits(sCareerCredits& credits, float bestRating)
{
    credits.mRating = std::max(credits.mRating, AttributePointsForSeed(int(SeedFromRating(bestRating))));
}

int RatingInputs(const ChampionshipState& state, int round, int playerSlot, float rating,
                 std::span<bool, kStandingsEntries> takesPart, std::span<float, kStandingsEntries> ratings)
{
    std::fill(takesPart.begin(), takesPart.end(), false);
    std::fill(ratings.begin(), ratings.end(), 0.0f);
    if (round < 0 || round >= kChampionshipRounds)
        return -1;
    const StandingsEntry(&race)[kStandingsEntries] = state.mRounds[round].mRace;
    int player = -1;
    for (int i = 0; i < kStandingsEntries; ++i)
    {
        const StandingsEntry& e = race[i];
        if (e.mKind == eStandingsKind::Profile && e.mCompetitor == playerSlot)
        {
            takesPart[i] = true;
            ratings[i] = rating;
            player = i;
        }
        else if (e.mKind == eStandingsKind::BuiltIn)
        {
            for (int f = 0; f < state.mFields.mFieldCount; ++f)
                if (state.mFields.mField[f].mRider == e.mCompetitor)
                {
                    takesPart[i] = true;
                    ratings[i] = FieldStrength(state, f);
                }
        }
    }
    return player;
}

int LevelOpenedBySeason(const ChampionshipState& state, int finalPlace)
{
    const sSeasonRules& rules = SeasonRules();
    const int level = std::clamp(int(state.mDifficulty), 0, kSeasonLevels - 1);
    if (!state.mFinished || finalPlace < 0 || finalPlace >= rules.mPodiumPlaces || !rules.mUnlockFromLevel[level])
        return -1;
    return rules.mUnlockLevel;
}

int FinalPlace(const ChampionshipState& state, int playerSlot)
{
    const int last = std::clamp(int(state.mCompletedRounds) - 1, 0, kChampionshipRounds - 1);
    return PlaceInTable(state.mRounds[last].mStandings, eStandingsKind::Profile, playerSlot);
}
