#pragma once
// The screens of a session: the list of sessions a search found, and the lobby in which the players of a
// session meet between races.

#include <cstdint>

/// The session list of the current mode's last search (the completion of a search's busy pop-up).
void ShowSessionList();
/// The lobby of the current mode's session.
void ShowNetworkLobby();
bool IsNetworkLobbyShown();
/// The lobby when the current mode's session is still active (after a race); false otherwise.
bool ShowLobbyIfInSession();
