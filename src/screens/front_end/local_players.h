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

/// The players leave their profiles: the profile slots and the play order are emptied; then the
/// continuation.
void LeaveLocalPlayers(void (*continuation)());

/// Signs in the player of each port whose name is given (an empty name is a guest, for whom nothing is
/// written) through the profile slots; ports with no name stay out. Returns the text id of a refusal to
/// show, or -1 when the players are signed in.
int32_t SignInPlayers(const char* const names[kMaxLocalPlayers]);

/// Takes in who the profile slots hold signed in (a player that the command line signed in).
void ReadSignedInPlayers();
