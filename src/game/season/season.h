#pragma once
// The rules of a season on its record: the field and its lasting strengths, each round's weather, the
// stages of a round, simulated qualifying and races, the grid, the points and the standings. Money and
// experience credits are in season_rewards.h. docs/race-rules.md tells the rules in words.
#include "data/championship_state.h"
#include "scripting/records/game_types.h"

#include <cstdint>
#include <span>

enum class eSeasonKind : uint8_t
{
    CareerKv,     ///< The career's championship-class season
    CareerEx,     ///< The career's street season
    Championship, ///< The championship mode, in a built-in rider's seat
};

/// What a round expects next; the schedule selects it.
enum class eSeasonStage : int32_t
{
    Challenges = 0,
    Practice = 1,
    Qualifying = 2,
    Race = 3,
    RaceAbandoned = 4, ///< Quit from the pause menu: only a skip closes the round
};

enum class eRoundWeather : uint8_t
{
    Sunny = 0,
    Cloudy = 1,
    Rainy = 2,
};

/// Everything a season starts from.
struct sSeasonStart
{
    eSeasonKind mKind = eSeasonKind::CareerKv;
    int mLevel = 0;        ///< 0..3
    int mSeasonNumber = 0; ///< Shown plus 1
    uint32_t mSeed = 1;
    int mReplacedRider = -1; ///< Championship mode: the built-in rider whose seat the player takes
    bool mChallenges = true; ///< A round opens at its challenges; off: at practice
};

/// A competitor of a session's result, as the race reports it.
struct sSessionResult
{
    eStandingsKind mKind = eStandingsKind::Empty;
    int mCompetitor = -1; ///< Profile slot or built-in rider index
    int32_t mTime = -1;   ///< Race steps: best lap (qualifying) or race time; negative for none
    int mLapped = 0;
};

GameType SeasonGameType(eSeasonKind kind);
int SeasonRoundCount(GameType type);
/// The track of a round of a season of that class; kNoTrack past the calendar.
int RoundTrackId(GameType type, int round);

/// Clears the record and fixes the season: field with forms, weather per round, stage of round 0.
void ResetSeason(ChampionshipState& state, const sSeasonStart& start);
/// The weather of every round drawn again from the tracks' odds (street courses race dry).
void RollRoundWeather(ChampionshipState& state);
/// Whether a round's sessions are ridden in the rain; cloudy races dry.
bool RoundIsRainy(const ChampionshipState& state, int round);

/// A field rider's season strength: his rating at the season's level plus his form.
float FieldStrength(const ChampionshipState& state, int fieldIndex);
/// The field's indexes from strongest to weakest (equal strengths keep their field order); returns
/// the count written.
int StrengthOrder(const ChampionshipState& state, std::span<int, kSeasonFieldRiders> order);
/// The 0-based strength rank of a built-in rider in the field; -1 when he is not in it.
int FieldRank(const ChampionshipState& state, int rider);

/// The stage a round opens at.
eSeasonStage OpeningStage(const ChampionshipState& state, bool challenges);
eSeasonStage CurrentStage(const ChampionshipState& state);
void MarkChallengesOpened(ChampionshipState& state);
void MarkPracticeRidden(ChampionshipState& state);
/// Qualifying ended or quit: the riders' best laps, simulated times for field riders without one.
void ApplyQualifying(ChampionshipState& state, std::span<const sSessionResult> results, int playerSlot,
                     int32_t referenceLap);
/// A race about to start below the race stage: qualifying is simulated, the player without a time.
void EnsureQualifying(ChampionshipState& state, int playerSlot, int32_t referenceLap);
/// A race quit from the pause menu.
void MarkRaceAbandoned(ChampionshipState& state);
/// A race finished: its table and its points into the standings, once per round (a second call changes
/// nothing).
void RecordRaceAndAward(ChampionshipState& state, std::span<const sSessionResult> results, int playerSlot);
/// A race finished or skipped: recorded and awarded unless it already was, then the round closed.
void CloseRoundWithRace(ChampionshipState& state, std::span<const sSessionResult> results, int playerSlot,
                        bool challenges);
/// A race skipped: a simulated race, the player at playerPlace (0-based) or not classified (-1).
void SkipRound(ChampionshipState& state, int playerSlot, int playerPlace, int laps, int32_t referenceLap,
               bool challenges);

/// The simulated qualifying time of the rider of strength rank r, at least a step behind the last one.
int32_t SimulatedQualifyingTime(const ChampionshipState& state, int rank, int32_t referenceLap, int32_t previous);
/// A simulated race of the round into results (field riders and, unless playerPlace is -1, the
/// player); returns the count written.
int SimulateRace(const ChampionshipState& state, int round, int playerSlot, int playerPlace, int laps,
                 int32_t referenceLap, std::span<sSessionResult, kStandingsEntries> results);

/// The starting order of a round: its qualifying table by time, riders without a time behind by
/// strength, the player last without one. Returns the count written.
int BuildGrid(const ChampionshipState& state, int round, int playerSlot,
              std::span<sSessionResult, kStandingsEntries> grid);
/// The 0-based place of a competitor in a table; -1 when absent.
int PlaceInTable(const StandingsEntry (&table)[kStandingsEntries], eStandingsKind kind, int competitor);
/// The standings' points of a competitor after a round; 0 before round 0 or when absent.
int StandingsPoints(const ChampionshipState& state, int round, eStandingsKind kind, int competitor);

/// The reference lap of a track in race steps: its measured lap when there is one, else its length at
/// the season's reference speed.
int32_t ReferenceLap(int trackId);
