#pragma once
// What a race between machines shows the network layer: the bikes' bodies and controls, their
// race-logic values and results, and who rides a bike that another machine simulates. Installed by the
// race's load while a local-network or internet session is current, taken away with the race.

#include <cstdint>

class cRace;

/// Installs the race's link when a session between machines is current; nothing otherwise.
void ConnectRaceToNetwork(cRace& race);
/// Takes the link away and gives the grid slots back the controller kinds they had.
void DisconnectRaceFromNetwork();
/// Each race step, before the frame advances: the race is carried toward the furthest tick another
/// machine has sent, and the bikes' values are noted for sending.
void UpdateRaceNetLink();
