#pragma once
// The championship mode's road through the menus: the seat of a built-in rider, the difficulty, the
// season's status and schedule, its sessions, what follows each session, and the season's end.

/// The single-player menu's championship item.
void ChampionshipEntry();
/// Back in the menus during a championship: the last session put into the record when take is set,
/// then the screen that follows it (shown unless show is off).
void ChampionshipNextStep(bool show, bool takeLastSession);
