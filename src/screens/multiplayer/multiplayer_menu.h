#pragma once
// The multiplayer menu: search for or host a session on the local network or the internet, or race on
// one screen with the players signed in here.

#include <cstdint>

void ShowMultiplayerMenu(int32_t item);
