#pragma once
// The decisions around a race's screens: the first screen of a session, the dimmed panel and the HUD's
// fade that follow the shown screens, the end-of-session screen chosen by the game mode, and the way out
// of the session once its screens are done.
#include "screens/framework/screen_data.h"

#include <cstdint>

/// At every session start and restart: every layer closes and the replay name is made afresh.
void ResetRaceScreens(bool restart);
/// Counts the sessions started, so that a screen can tell a new session from being shown again.
int32_t RaceSessionNumber();
/// Once per race update, after its steps: the end-of-session screen when the session is over and no
/// screen is open, the race-end replay once its phase has come, the dimmed panel, and the HUD's fade.
void UpdateRaceScreens();
/// The HUD's opacity factor 0..1, lowered while a shown or leaving screen hides the HUD.
float HudFadeLevel();

void ShowEndOfSessionScreen();
/// Quick race: the results, then the end of the session.
void ShowRaceResultsThenEnd();
void ShowMultiplayerSessionEnd();
/// A session of a running season: the championship mode's order or the career's weekend path.
void ShowSeasonSessionEnd();
/// A session of a career weekend: qualifying ends at once, a race shows its results.
void ShowWeekendSessionEnd();
/// The results' callback on the weekend path: riders still on the track get their projected times, the
/// race goes into the running season's record, and its standings follow.
void OnRaceResultsClosed(sScreenData& data, int32_t result);

/// Ends the session (both arguments ignored): the post-race cut scene for a podium; else, when the race
/// keeps a replay, the replay phase, whose replay is shown once the phase has changed; else the race is
/// left.
void EndRaceSession(sScreenData& data, int32_t result);
void EndRaceSessionNow();
void OnPostRaceCutSceneClosed(sScreenData& data, int32_t result);

/// The race restarts in place behind the quitting screen.
void RestartRaceFromScreens();
