#pragma once
// The lobby's options pop-up, opened with Y: every player chooses his network rider, his bike set-up, his
// created rider and his player options there; the host also chooses the next track, sets the session's game
// type and clears everyone's points.

#include <array>
#include <cstdint>
#include <string>

#include "net/screens/session_schedule.h"
#include "scripting/records/game_types.h"

struct sModeRaceSettings;

namespace Net
{
class cSession;
}
namespace NetGame
{
struct sSessionRace;
}

void ShowLobbyOptions();

/// Whether the port's network rider is the profile's own rider (a signed-in player who is no guest).
bool RidesOwnNetworkRider(int32_t port);
/// The rider word a rider picker opens on for the port's network rider: the own rider's, a built-in
/// rider's key of that class, or empty.
std::string NetworkRiderChoice(int32_t port, GameType type);
/// Keeps what a rider picker chose as the port's network rider; false when it names no rider.
bool StoreNetworkRider(int32_t port, const sModeRaceSettings& record);
/// The built-in rider index the port's player enters a session with: the chosen network rider, or for the
/// own rider the rider whose grid block it takes in that class; -1 for none.
int32_t NetworkRiderIndex(int32_t port, bool street);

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
