#pragma once
// The saved progress of one championship: per round the qualifying result, the race result and the
// standings after it, the overall standings and the owned bikes' custom records. The season logic fills
// it; this file only fixes its layout and its cleared state.
#include "data/livery_records.h"

#include <cstdint>

enum class eStandingsKind : int16_t
{
    Empty = 0,
    Profile = 1, ///< The competitor is a local profile slot
    BuiltIn = 2, ///< The competitor is a built-in rider index
};

/// An entry of a result or standings table.
struct StandingsEntry
{
    int16_t mCompetitor = -1;
    eStandingsKind mKind = eStandingsKind::Empty;
    float mPoints = -1.0f; ///< In the result tables the time in race steps, negative for none
    int32_t mBikeModel = -1;
    float mRating = -1.0f;
    int16_t mFlags = -1;
    int16_t mIndex = -1;
    int16_t mLapped = -1; ///< Above 0: lapped that many times
    int16_t mPad = 0;

    /// Kind Profile for a profile slot, BuiltIn for a built-in rider.
    void Set(eStandingsKind kind, int competitor, float points);
};
static_assert(sizeof(StandingsEntry) == 24);

inline constexpr int kStandingsEntries = 25;
inline constexpr int kChampionshipRounds = 18;
inline constexpr int kOwnedBikeRecords = 32;

/// Clears a table of 25 entries to its empty state.
void ClearRiderResultEntries(StandingsEntry (&table)[kStandingsEntries]);

struct sRoundTables
{
    StandingsEntry mQualifying[kStandingsEntries];
    StandingsEntry mRace[kStandingsEntries];
    StandingsEntry mStandings[kStandingsEntries]; ///< After the round
};
static_assert(sizeof(sRoundTables) == 1800);

struct ChampionshipState
{
    int32_t mIds[2] = {-1, -1};
    int32_t mGameType = 0;
    int32_t mStage = 0; ///< 0..4 within the current round; above 2 once qualifying is done
    int32_t mCompletedRounds = 0;
    int32_t mCurrentRound = 0;
    int32_t mDifficulty = 0; ///< 0..3
    int32_t mSeason = 0;     ///< Shown plus 1
    uint32_t mRaceDoneBits = 0;
    uint8_t mFinished = 0;
    uint8_t mWeather[kChampionshipRounds] = {};
    uint8_t mHeadPad[9] = {};
    sRoundTables mRounds[kChampionshipRounds];
    StandingsEntry mStandings[kStandingsEntries];
    BikeCustomisation mOwnedBikes[kOwnedBikeRecords];
    uint8_t mReserve[344] = {};

    ChampionshipState();
    /// Starts afresh for a game type: every result and standings table cleared, round 0.
    void Reset(int gameType);
};
static_assert(offsetof(ChampionshipState, mRounds) == 64);
static_assert(offsetof(ChampionshipState, mStandings) == 64 + 32400);
static_assert(offsetof(ChampionshipState, mOwnedBikes) == 64 + 32400 + 600);
static_assert(sizeof(ChampionshipState) == 47104);
