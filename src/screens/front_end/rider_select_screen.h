#pragma once
// The rider picker: the riders of the bike class in a list beside a card that names the rider's number,
// nationality, team and bike. Accepting stores the rider in the mode's record and goes back.

#include <cstdint>

struct sModeRaceSettings;

/// customPort: the port whose profile's custom rider heads the list (-1: built-in riders only).
void ShowRiderPicker(sModeRaceSettings& record, int32_t customPort = -1);
