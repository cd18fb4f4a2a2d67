#include "game/season/career.h"

#include "game/season/season_rewards.h"
#include "game/settings/career_settings.h"
#include "scripting/records/game_types.h"

#include <algorithm>

bool CareerIsNew(const PlayerProfile& profile)
{
    return (profile.mCareerFlags & kCareerStartedFlag) == 0;
}

void StartNewCareer(PlayerProfile& profile)
{
    for (int kind = 0; kind < 2; ++kind)
    {
        sSeasonRecord& season = profile.mSeasons[kind];
        season.mChampionship.Reset(int(kind == 1 ? GameType::Extreme : GameType::Kv));
        for (BikeCustomisation& bike : season.mChampionship.mOwnedBikes)
            bike.Reset();
        season.mState = 0;
        season.mSeasonNumber = 0;
        season.mChallengeSet = 0;
        season.mLevel = -1;
        season.mRound = 0;
        season.mTeam = -1;
        season.mBike = -1;
        season.mFinished = 0;
        season.mCareer = sCareerSeasonWords{};
        std::fill(&season.mOwnedBikes[0][0][0], &season.mOwnedBikes[0][0][0] + sizeof season.mOwnedBikes / 4, 0);
    }
    profile.mCredits = gCareerSettings.mMoney.mDebugInitialCurrency.Value();
    profile.mPendingCredits = 0;
    profile.mSeasonKind = 0;
    profile.mCareerCredits = sCareerCredits{};
    profile.mRiderSave.mCornering = profile.mRiderSave.mBraking = 0;
    profile.mRiderSave.mTopSpeed = profile.mRiderSave.mAcceleration = 0;
    profile.mRiderCreated = 0;
    profile.mCareerFlags |= kCareerStartedFlag;
}

int CareerSeason(const PlayerProfile& profile)
{
    return profile.mSeasonKind == 1 ? 1 : 0;
}

int CreditsToDistribute(const PlayerProfile& profile)
{
    const sSavedRiderData& r = profile.mRiderSave;
    const int spent = r.mCornering + r.mBraking + r.mTopSpeed + r.mAcceleration;
    return std::max(CreditsTotal(profile.mCareerCredits) - spent, 0);
}

eCareerStep NextCareerStep(const PlayerProfile& profile)
{
    const sSeasonRecord& season = profile.mSeasons[CareerSeason(profile)];
    if (season.mBike < 0)
    {
        for (const auto& row : season.mOwnedBikes)
            for (const auto& slot : row)
                if (slot[1] != 0)
                    return eCareerStep::ChooseBike;
        return eCareerStep::BuyFirstBike;
    }
    if (!profile.mRiderCreated)
        return eCareerStep::CreateRider;
    if (CreditsUnacknowledged(profile.mCareerCredits) > 0 && CreditsToDistribute(profile) > 0)
        return eCareerStep::DistributeCredits;
    if (season.mLevel < 0)
        return eCareerStep::ChooseLevel;
    return eCareerStep::Season;
}
