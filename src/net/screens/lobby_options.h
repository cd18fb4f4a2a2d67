#pragma once
// The lobby's options pop-up, opened with Y: every player chooses his network rider, his bike set-up, his
// created rider and his player options there; the host also chooses the next track, sets the session's game
// type and clears everyone's points.

#include <array>
#include <cstdint>

#include "net/screens/session_schedule.h"

namespace Net
{
class cSession;
}
namespace NetGame
{
struct sSessionRace;
}

void ShowLobbyOptions();

/// The entries the pop-up offers, in order, for the host or a client.
enum class eLobbyOption : int32_t
{
    Track,
    Rider,
    BikeSetup,
    CreatedRider,
    GameType,
    ResetPoints,
    PlayerOptions,
};
inline constexpr int32_t kLobbyOptionCount = 7;
/// createdRider: the acting player has a created rider of his own to edit.
int32_t LobbyOptionEntries(bool host, bool createdRider, eLobbyOption (&out)[kLobbyOptionCount]);

/// When the game type's track order, weather or a flip differs from the four bytes before, the schedule is
/// built again with the cursor at its old place modulo the new length; false when nothing changed.
bool RebuildScheduleIfTracksChanged(RaceOptions& options, const std::array<uint8_t, 4>& before,
                                    const sScheduleTracks& tracks, uint64_t* random);

/// Every player of every machine in the session back to no points; the race under way scores nothing.
void ResetSessionPoints(Net::cSession& session, NetGame::sSessionRace& race);
