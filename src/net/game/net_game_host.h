#pragma once
// What the network layer asks of the game: where the game is, its message boxes and busy pop-up, and the
// signed-in players' profiles. The front end and the race install it; without one the network layer runs
// its sessions and shows nothing.

#include <cstdint>
#include <functional>

#include "net/game/net_peer.h"

namespace NetGame
{
class INetGameHost
{
public:
    virtual ~INetGameHost() = default;

    /// The status rule's view of this machine.
    virtual sLocalSituation Situation() const = 0;
    /// A multiplayer game mode or an active network state.
    virtual bool NetworkGame() const = 0;
    /// The front end or a race, not loading or leaving, and no screen above that may not be covered.
    virtual bool EventsMayShow() const = 0;
    virtual bool InRace() const = 0;
    virtual bool InFrontEnd() const = 0;
    /// An alert is up already.
    virtual bool AlertShown() const = 0;
    /// A message box of one text whose answer leads back to the menus (or out of the race).
    virtual void ShowNetworkError(int32_t textId) = 0;
    /// The busy pop-up while the session is left; done runs when it closes.
    virtual void ShowLeaving(std::function<void()> done) = 0;
    /// The busy pop-up's back was pressed: a search or a join ends.
    virtual bool BusyCancelled() const = 0;

    /// The signed-in players that race (the local player order); each fills a record from its profile.
    virtual int32_t LocalPlayerCount() const = 0;
    virtual void FillLocalPlayer(int32_t order, sNetPlayerInfo& info, const char*& name) const = 0;
    virtual float ProfileRating(int32_t order) const = 0;
    /// A finite rating for a local player: kept in the profile, raising its best.
    virtual void StoreProfileRating(int32_t order, float rating) = 0;

    /// The lobby is the topmost screen (the race-in-progress alert waits for it).
    virtual bool LobbyOnTop() const = 0;
    /// The race-in-progress alert (the leader's progress as laps x 100, or the seconds left, else -1) with
    /// its two answers; watch tells whether the player chose to watch.
    virtual void ShowRaceInProgress(int32_t progress, int32_t laps, int32_t secondsLeft,
                                    std::function<void(bool watch)> answered) = 0;
    /// Leaves the menus or the race for the session's next race.
    virtual void EnterSessionRace() = 0;
};
} // namespace NetGame
