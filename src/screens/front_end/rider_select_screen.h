#pragma once
// The rider picker: the riders of the bike class in a list beside a card that names the rider's number,
// nationality, team and bike. Accepting stores the rider in the mode's record and goes back.

struct sModeRaceSettings;

void ShowRiderPicker(sModeRaceSettings& record);
