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
/// The split targets of a qualifying session: the track's reference splits scaled to the best lap of the
/// leader of the standings; -1 for every split in other sessions, before anyone has a lap, or on a
/// reversed lap, which has no reference.
void UpdateSplitTargets(cRace& race);
