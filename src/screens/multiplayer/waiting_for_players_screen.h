#pragma once
// Before the lights of a race between machines: the machines not ready yet are listed, the host may start
// without them, and every machine moves on to the lights together once the host gives the start. The
// riders' bikes stay parked while it is shown; the race itself runs on behind it.

/// At the start of a session's race, when a session between machines is current: the waiting screen.
/// Returns false (and shows nothing) otherwise.
bool ShowWaitingForPlayersIfNetworked();
/// The waiting screen is shown (for the peer's status: a pop-up over it makes this machine busy).
bool IsWaitingForPlayersShown();
