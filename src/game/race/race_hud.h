#pragma once
// The race's side of the HUD: what it hands the HUD at load, at every step and in every frame.

class cRace;

void LoadRaceHud(const cRace& race);
void ResetRaceHud();
void UpdateRaceHud();
void DrawRaceHud();
/// The rev display over the cockpit's clocks, in the views that look from it.
void DrawRaceCockpits();
void ReleaseRaceHud();
