#pragma once
// Who is signed in at each controller port, and the order in which the playing ones play. The sign-on
// screen fills it, the main menu and the single-player modes read it; slot 0 of the order is the player
// who acts in a single-player mode.

#include "data/player_profile.h"

#include <cstdint>
#include <string>

enum class eLocalSlot : int32_t
{
    Unused,
    Playing,
    SittingOut, ///< Signed in, but not riding in the current single-player mode
};

struct sLocalPlayer
{
    eLocalSlot mState = eLocalSlot::Unused;
    bool mGuest = false; ///< Signed in without a saved profile: nothing is written for it
    std::string mName;
};

namespace LocalPlayers
{
sLocalPlayer& Slot(int32_t port);
int32_t PlayingCount();
int32_t SignedInCount();
/// The playing ports in play order.
int32_t OrderCount();
int32_t OrderPort(int32_t index);
/// The order as the playing slots in port order.
void RebuildOrder();
/// Moves a port to the head of the order.
void MoveToFront(int32_t port);
/// The port of the player who acts in a single-player mode: the head of the order, else port 0.
int32_t ActingPort();
} // namespace LocalPlayers

/// Every slot back to unused with a new profile's defaults, the order emptied; then the continuation.
void ResetLocalPlayers(void (*continuation)());

/// Signs in a guest at each port whose name is given (an empty name is a guest), with a new profile's
/// options; nothing is written. Ports with no name stay out.
void SignInGuests(const char* const names[kMaxLocalPlayers]);
