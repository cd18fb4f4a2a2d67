#pragma once
// The career's road through the menus: the choice of season, the first bike, the rider, the credits, the
// level, the season's status and schedule, the workshop, its sessions, what follows each session, and the
// season's end.

/// The single-player menu's career item.
void CareerEntry();
/// Back in the menus during a career: the last session put into the record when take is set, then the
/// screen that follows it (shown unless show is off).
void CareerNextStep(bool show, bool takeLastSession);
