#pragma once
// Hosting a session in the current mode: the host chooses the bike class, a saved game type (or makes a new
// one), a rider for each player signed in here and, when the game type lets the host pick it, the track;
// then the session opens and the lobby shows.

/// The first choice of the flow, over the screen that asked for it (the multiplayer menu or the session
/// list). Backing out of the bike class ends the flow.
void StartHosting();
/// True while the flow's choices are shown: the screen under them keeps the mode current when it comes back.
bool HostingInProgress();
/// Called when the screen under the flow is shown again: a rider choice that has just gone back moves the
/// flow on (or, cancelled, back to the game type).
void ContinueHosting();
