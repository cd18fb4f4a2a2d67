#pragma once
// The lobby's options pop-up, opened with Y: every player chooses his network rider, his bike set-up, his
// created rider and his player options there; the host also chooses the next track, sets the session's game
// type and clears everyone's points.

#include <cstdint>
#include <span>

#include "data/race_options.h"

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

/// The tracks a schedule may hold: the game type's in their order, which of them may be raced, and the
/// weather each has when raced in its real weather (0 for dry).
struct sScheduleTracks
{
    std::span<const int32_t> mTracks;
    bool (*mAvailable)(int32_t track) = nullptr;
    int32_t (*mRealWeather)(int32_t track) = nullptr;
};

/// A track chosen for the schedule's entry at the cursor, in its real weather or dry, with flips (1
/// mirrored, 2 reversed). With the schedule in order the entries after the cursor follow the chosen track
/// through the tracks that may be raced, wrapping, in the same weather choice and flips; when no track may
/// be raced they stay as they are. The schedule holds at least the cursor's entry afterwards.
void ChooseScheduleTrack(RaceOptions& options, int32_t track, bool realWeather, int32_t flips,
                         const sScheduleTracks& tracks);

/// Every player of every machine in the session back to no points; the race under way scores nothing.
void ResetSessionPoints(Net::cSession& session, NetGame::sSessionRace& race);
