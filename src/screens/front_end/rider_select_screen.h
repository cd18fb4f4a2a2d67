#pragma once
// The rider picker: the riders of the bike class in a list beside a card that names the rider's number,
// nationality, team and bike. Accepting stores the rider in the mode's record and goes back.

#include "frontend/draw/menu_space.h"

#include <cstdint>

struct sModeRaceSettings;

/// The white panel a picker shows over a locked choice: "Locked" and the goal that opens it (none when the
/// goal is empty), from topLeft to the right edge.
void DrawLockedPanel(MenuPoint topLeft, float right, const char* goal, float alpha);

/// customPort: the port whose profile's custom rider heads the list (-1: built-in riders only); with
/// liveries the custom rider is listed once on each custom livery of the class, and the record keeps the
/// one taken.
void ShowRiderPicker(sModeRaceSettings& record, int32_t customPort = -1, bool liveries = false);
