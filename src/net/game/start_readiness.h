#pragma once
// Who the start of a race between machines waits for. Every machine holds at its waiting screen until the
// host has seen every other machine on the grid and gives the start signal in its own peer data; a client
// starts when the host's peer is racing with that signal set.

#include <cstdint>

namespace NetGame
{
class cNetBase;
class cNetPeer;

/// On the grid, or already racing (with the championship scoring also paused on the monitor).
bool IsPeerReady(const cNetPeer& peer, bool championship);
/// The machines not ready, this one left out, in the order the waiting screen lists them: the connected
/// ones, then those still joining. Fills up to max and returns how many there are in all.
int32_t PeersNotReady(cNetBase& mode, bool championship, const cNetPeer** out, int32_t max);
/// The host's release of the waiting machines; cleared again when the next race is fixed.
void GiveStartSignal(cNetBase& mode);
void ClearStartSignal(cNetBase& mode);
/// The host's peer races (racing, paused, paused on the monitor) and has given the start signal.
bool HostHasStarted(cNetBase& mode);
/// The host's peer is in the race at all (on the grid up to finished).
bool HostInRace(cNetBase& mode);
/// The host starts without the machines it still waits for: each is sent away from the session.
void SendAwayPeersNotReady(cNetBase& mode, bool championship);
} // namespace NetGame
