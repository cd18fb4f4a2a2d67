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
inline constexpr int kKvRounds = 18; ///< The championship class's calendar
inline constexpr int kExRounds = 17; ///< The street class's calendar

/// Clears a table of 25 entries to its empty state.
void ClearRiderResultEntries(StandingsEntry (&table)[kStandingsEntries]);

struct sRoundTables
{
    StandingsEntry mQualifying[kStandingsEntries];
    StandingsEntry mRace[kStandingsEntries];
    StandingsEntry mStandings[kStandingsEntries]; ///< After the round
};
static_assert(sizeof(sRoundTables) == 1800);

inline constexpr int kSeasonFieldRiders = 19;

/// A rider of a season's field: a built-in rider index and his form for the season.
struct sSeasonFieldEntry
{
    int8_t mRider = -1; ///< Built-in rider index; -1 for an empty place
    int8_t mForm = 0;   ///< Rating points, drawn once a season
};
static_assert(sizeof(sSeasonFieldEntry) == 2);

/// The season's own fields, kept in the record's reserve.
struct sSeasonFields
{
    uint32_t mPointsAwardedBits = 0; ///< Per round: the race's points are in the standings
    uint32_t mSeed = 0;              ///< The season's draws start from it
    uint8_t mPrizePaid = 0;
    uint8_t mFieldCount = 0;
    uint8_t mPad[2] = {};
    sSeasonFieldEntry mField[kSeasonFieldRiders];
    uint8_t mPad2[2] = {};
};
static_assert(sizeof(sSeasonFields) == 52);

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
    uint8_t mWeather[kChampionshipRounds] = {}; ///< Per round: 0 sunny, 1 cloudy, 2 rainy
    uint8_t mHeadPad[9] = {};
    sRoundTables mRounds[kChampionshipRounds];
    StandingsEntry mStandings[kStandingsEntries];
    BikeCustomisation mOwnedBikes[kOwnedBikeRecords];
    sSeasonFields mFields;
    uint8_t mReserve[344 - sizeof(sSeasonFields)] = {};

    ChampionshipState();
    /// Starts afresh for a game type: every result and standings table cleared, round 0.
    void Reset(int gameType);
};
static_assert(offsetof(ChampionshipState, mRounds) == 64);
static_assert(offsetof(ChampionshipState, mStandings) == 64 + 32400);
static_assert(offsetof(ChampionshipState, mOwnedBikes) == 64 + 32400 + 600);
static_assert(sizeof(ChampionshipState) == 47104);
