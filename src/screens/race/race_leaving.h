#pragma once
// What the race's screens show once a restart or a quit has been confirmed, while the picture fades out.
// The race's own end screens install their screen here; without one, the menu layer closes, so the
// pause menu fades out with the race.

using RaceLeavingScreenFn = void (*)();

/// Installs (or, with null, removes) the screen shown while the race is left.
void SetRaceLeavingScreen(RaceLeavingScreenFn show);
void ShowRaceLeavingScreen();
