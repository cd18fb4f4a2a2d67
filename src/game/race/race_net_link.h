#pragma once
// What a race between machines shows the network layer: the bikes' bodies and controls, their
// race-logic values and results, and who rides a bike that another machine simulates. Installed by the
// race's load while a session is current, taken away with the race. A split-screen session's race has
// every bike here: the link only hands its results to the session's table, and it is no race between
// machines.

#include <cstdint>

class cRace;

/// Installs the race's link when a session is current; nothing otherwise.
void ConnectRaceToNetwork(cRace& race);
/// Takes the link away and gives the grid slots back the controller kinds they had.
void DisconnectRaceFromNetwork();
/// Each race step, before the frame advances: the race is carried toward the furthest tick another
/// machine has sent, and the bikes' values are noted for sending.
void UpdateRaceNetLink();

/// A race between machines is running.
bool RaceIsBetweenMachines();
/// In a race between machines, the bike's result in frames as the host confirmed it; -1 none yet.
int32_t ConfirmedResult(int32_t bike);
/// In a race between machines, the bike's place (1 first) by the host's confirmed results; 0 otherwise.
int32_t ConfirmedPlace(int32_t bike);
/// False while a race between machines still waits for the host to confirm a result.
bool ConfirmedResultsComplete();
