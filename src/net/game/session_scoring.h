#pragma once
// The host's scoring of a session race: every time a result arrives the whole race is scored again from
// the participant table, taking back what the previous scoring gave, so that a late or corrected result
// replaces it and no race counts twice.

#include <cstdint>

#include "net/game/session_race.h"

namespace Net
{
class cSession;
}

namespace NetGame
{
/// The championship points of a race by confirmed result (a participant without one is placed last);
/// each finished player gets its position's points in its score word and its session points.
void AwardPositionPoints(sSessionRace& table, cNetPlayer* const* awardPlayers, int32_t gameType);

/// Points of the finished players whose machines are still in the session and, in a normal race, their
/// ratings from their ratings at the start. Nothing while the options changed or in a qualifying.
void ScoreSessionRace(sSessionRace& table, const Net::cSession& session);
} // namespace NetGame
