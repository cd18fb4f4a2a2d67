#pragma once
// A race between machines: the host builds the participant table from the session and its own race
// choices, and every machine sets up the same grid from that table when the race number moves on.

/// True when the current mode is the local network or the internet and this machine hosts its session.
bool MachineSessionHosted();
/// The host's start from the lobby: the table, then this machine's grid, then the race.
void StartMachineSessionRace();
/// This machine's grid of the session's current race from the table; false when the table names no track
/// of this game.
bool SetUpSessionRace();
/// Every machine: the grid of the session's current race from the table, then the race.
void EnterMachineSessionRace();
