#pragma once
// The career's rules as settings: the rating curve, attribute costs, the AI's qualifying times, money
// rewards and part sale values, the realism bases, the unlock switches and the season number, with the
// small rules that read them.

#include "tweak/tweak.h"

#include <cstdint>

struct sEloSettings
{
    static constexpr int kSeedPoints = 21;
    FloatTweakList<kSeedPoints> mSeed; ///< Seed (1 best, 100 worst) over the rating fraction [0, 1]
    FloatTweakVariable mRange{2500.0f, "game/elo/range", 0.0f, 10000.0f};
    FloatTweakVariable mStartingPlayerElo{0.0f, "game/elo/starting_player_elo", 0.0f, 10000.0f};

    sEloSettings();
};

struct sAttributeSettings
{
    IntTweakVariable mFrom99To76{4, "game/attributes/from_99_to_76", 0, 100};
    IntTweakVariable mFrom75To51{3, "game/attributes/from_75_to_51", 0, 100};
    IntTweakVariable mFrom50To26{2, "game/attributes/from_50_to_26", 0, 100};
    IntTweakVariable mFrom25To1{1, "game/attributes/from_25_to_1", 0, 100};
};

enum class eQualifyingLevel : uint8_t
{
    Easy,
    Medium,
    Hard,
    Legend,
    Count
};

struct sQualifyingTimeSettings
{
    FloatTweakVariable mOffset;
    FloatTweakVariable mScale;
    IntTweakVariable mRandomAmount;
};

struct sMoneySettings
{
    IntTweakVariable mDebugInitialCurrency{20000, "game/debug_initial_currency", 0, 100000};
    IntTweakVariable mInitialCurrency{20000, "game/initial_currency", 0, 100000}; ///< Nothing reads it
    IntTweakVariable mRewardKv{0, "currency_rewards/kv", 0, 10000};               ///< The kv championship pays 0
    IntTweakVariable mRewardEx600{500, "currency_rewards/ex600", 0, 10000};
    IntTweakVariable mDifficultyAddition{500, "currency_rewards/difficulty_addition", 0, 1000};
    FloatTweakVariable mQualifyBase{100.0f, "currency_rewards/ex_qualify/01: Base", 0.0f, 1000.0f};
    FloatTweakVariable mQualifyDifficultyAddition{250.0f, "currency_rewards/ex_qualify/02: Difficulty Addition", 0.0f,
                                                  1000.0f};
    IntTweakVariable mQualifySpread{10, "currency_rewards/ex_qualify/03: Spread", 0, 10};
    IntTweakVariable mSellPercentage{75, "/bike_parts/sell_value/percentage", 0, 100};
    IntTweakVariable mSellRoundUp{10, "/bike_parts/sell_value/round_up", 0, 1000};
};

struct sCareerDebugSettings
{
    BoolTweakVariable mEnableRoundSkip{false, "debug/career/enable_round_skip"};
    IntTweakVariable mRoundToSkipTo{1, "debug/career/round_to_skip_to", 0, 18};
    BoolTweakVariable mFakeResults{true, "debug/career/Fake Results"};
    IntTweakVariable mPlayerPosition{0, "debug/career/Player Position", 0, 18};
    IntTweakVariable mOverrideNumLaps{0, "debug/override_num_laps", 0, 2147483647};
};

/// Realism base per difficulty, off to legend.
struct sRealismSettings
{
    FloatTweakVariable mBase[5] = {{0.0f, "game/simbase/off", 0.0f, 1.0f},
                                   {0.0f, "game/simbase/easy", 0.0f, 1.0f},
                                   {0.0f, "game/simbase/normal", 0.0f, 1.0f},
                                   {0.0f, "game/simbase/hard", 0.0f, 1.0f},
                                   {0.0f, "game/simbase/legend", 0.0f, 1.0f}};
};

struct sUnlockSettings
{
    BoolTweakVariable mTracks{false, "game/unlock_tracks"};
    BoolTweakVariable mVideos{false, "game/unlock_videos"};
    BoolTweakVariable mAllRiders{false, "game/unlock_all_riders"};
    BoolTweakVariable mUsSecretRider{false, "game/unlock_us_secret_rider"};
    BoolTweakVariable mChampionships{false, "game/unlock_championships"};
    BoolTweakVariable mLiveries{false, "game/unlock_liveries"};
    BoolTweakVariable mAllChallenges{false, "game/unlock_all_challenges"};
};

struct sCareerSettings
{
    sEloSettings mElo;
    sAttributeSettings mAttributes;
    sQualifyingTimeSettings mQualifying[int(eQualifyingLevel::Count)];
    sMoneySettings mMoney;
    sCareerDebugSettings mDebug;
    sRealismSettings mRealism;
    sUnlockSettings mUnlocks;

    sCareerSettings();
};

extern sCareerSettings gCareerSettings;

/// The game's season number, 1 from start-up; "game/season" shows it.
extern int32_t gSeason;

/// The seed (1 to 100) of a rating: 1 at or above "game/elo/range", 100 at 0 with the default curve.
float SeedFromRating(float rating);
/// The attribute points that a seed is worth: the band values summed over every seed from 99 down to it.
int AttributePointsForSeed(int seed);
/// An AI rider's qualifying time from its base time and a draw of the career's generator; -1 for a
/// negative rider index.
int AiQualifyingTime(eQualifyingLevel level, int riderIndex, float baseTime, uint32_t draw);
/// The ex600 championship's reward for a race, position 0 the winner; never negative.
int Ex600RaceReward(int difficulty, int position);
/// The qualifying reward, position 0 the fastest; 0 outside the paid places.
int QualifyingReward(int difficulty, int position);
/// What a part of this price sells for.
int PartSaleValue(int price);
/// The laps (or races) of a session length setting, 8 being the track's own lap count.
int SessionLengthForSetting(int setting, int trackRealLaps);
/// The realism value of a difficulty (0 off to 4 legend) and an amount in [0, 1].
float RealismValue(int difficulty, float amount);
