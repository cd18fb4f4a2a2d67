#pragma once
// The replay panel: watching the race's replay with a small grid of buttons in the bottom-right corner
// (jump to start or end, rewind, forward, pause or step, play or slow motion, stop, camera and followed
// rider, restart the race, hide the panel). It starts hidden; the first button press shows it. Stopping
// returns to where the panel was opened from.
#include "screens/framework/screen_data.h"
#include "screens/replay/replay_panel_grid.h"

#include <cstdint>

/// Where the panel was opened from, which decides where stopping leads.
enum class eReplayPanelUse : int32_t
{
    PauseMenu = 0, ///< Back to the pause menu, the race goes on from where it stood
    Results = 1,   ///< Back to the race results
    RaceEnd = 2,   ///< The race is left behind the quitting screen
};

/// Starts watching the race's replay and shows the panel; resultsCallback is the results' own callback
/// when they are shown again. False when there is no replay to watch.
bool ShowReplayPanel(eReplayPanelUse use, ScreenCallback resultsCallback = nullptr);
/// False where the race may not be restarted: a race between machines, and the sessions of a season
/// weekend, whose results the season keeps.
bool RaceRestartAllowed();
/// Moves the cursor to the stop cell.
void PutCursorOnStop();
/// The panel's grid, for a look at what it shows.
const cReplayPanelGrid& ReplayPanelGrid();
