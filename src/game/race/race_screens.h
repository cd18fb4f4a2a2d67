#pragma once
// The race's side of the screen stack: the race's screens are built at load (every screen registered for
// ScreenContext::kRace), the stack is updated once per race step and drawn after the HUD. A local player's
// pause input opens the pause menu, and the race stays paused while a shown screen has
// ScreenFlags::kPausesRace.

void StartRaceScreenStack();
void StopRaceScreenStack();
/// A restart in place empties every layer.
void ResetRaceScreenStack();
/// At the start of each race step, before the race's own update.
void UpdateRaceScreenStack();
/// After the HUD.
void DrawRaceScreenStack();
/// True while a shown screen hides the HUD.
bool RaceScreensHideHud();
