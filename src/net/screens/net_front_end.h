#pragma once
// The game's side of the network layer: the process's network object is made at start-up and polled by
// the game's updates; its events become message boxes whose answer leads back to the menus.

#include "screens/framework/screen.h"

/// Makes the network object (once) and installs what it asks of the game; home is the folder the
/// machine's id mixes in.
void StartNetwork(const char* home);
/// Polls the current mode; nothing while none is current.
void UpdateNetwork();
void StopNetwork();

/// Leaves the session, then the menus (or the race) behind: the answer of every network error box.
void LeaveNetworkGame();

/// The busy pop-up over a search, a join or a leave: it closes when the mode's task is done, and back
/// ends the search or join.
Screen* SharedNetBusyScreen();
void ShowNetBusy(void (*done)());
