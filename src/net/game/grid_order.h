#pragma once
// The grid of a session's race: the host orders the participant table by the game type's grid rule before
// the table travels, and every machine lines the bikes up in table order.

#include <cstdint>
#include <functional>

#include "net/game/session_race.h"

namespace NetGame
{
/// The game type's grid byte.
enum class eGridOrder : uint8_t
{
    LastRace = 0,
    Qualifying = 1, ///< Ordered as the last race: that was the qualifying
    Random = 2,
    Points = 3,
    ReversedLastRace = 4,
    ReversedPoints = 5,
};

/// A participant's result in the race before, kept while the table is built anew.
struct sPreviousResult
{
    uint16_t mOwnerId = 0;
    int32_t mRider = -1; ///< Computer riders have no owner and are told apart by their rider
    bool mIsAI = false;
    int32_t mResult = -1;
};
struct sPreviousResults
{
    sPreviousResult mEntries[kMaxParticipants];
    int32_t mCount = 0;
};
sPreviousResults TakePreviousResults(const sSessionRace& table);

/// A key that sorts the participant's previous result first when larger: a time (normal and timed races)
/// faster first, a score (tag and stunts) higher first; 0 for no result, which puts it last.
int32_t PreviousResultKey(const sPreviousResults& previous, eRaceKind previousKind, const sParticipant& entry);

struct sGridSources
{
    std::function<int32_t(uint16_t playerId)> mPoints; ///< The player's points in the session
    std::function<uint32_t()> mRandom;
};
int32_t GridOrderKey(uint8_t grid, eRaceKind previousKind, const sPreviousResults& previous, const sParticipant& entry,
                     const sGridSources& sources);

/// Orders the table's participants by their grid keys, largest first; equal keys keep their order.
void OrderGrid(sSessionRace& table, const sPreviousResults& previous, eRaceKind previousKind, uint8_t grid,
               const sGridSources& sources);
} // namespace NetGame
