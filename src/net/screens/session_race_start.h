#pragma once
// A session's race: the host builds the participant table from the session and its game type, and every
// machine sets up the same grid from that table when the race number moves on. Split screen runs the same
// table on its one machine.

/// True when the current mode is the local network or the internet and this machine hosts its session.
bool MachineSessionHosted();
/// The host's start from the lobby, between machines or in split screen: the table, then this machine's
/// grid, then the race.
void StartHostedSessionRace();
/// This machine's grid of the session's current race from the table; false when the table names no track
/// of this game.
bool SetUpSessionRace();
/// Every machine: the grid of the session's current race from the table, then the race.
void EnterSessionRaceHere();
