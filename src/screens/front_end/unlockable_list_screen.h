#pragma once
// The goals the acting player has still to reach: the goals without a track sorted by their text, in
// groups by kind, then one row per track whose goals are listed beside the menu.

/// Shows the list for the acting player; with nobody signed in, tells the player to sign in.
void ShowUnlockableList();

/// The list's order of two goal texts: byte order, except that a run of digits compares by its value, so
/// "Win 2 races" comes before "Win 10 races".
bool UnlockTextBefore(const char* a, const char* b);
