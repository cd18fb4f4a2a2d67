#pragma once
// The game data start-up: once, inside the start-up state's load, before any state that needs the
// game's record tables. Its objects live on the first game heap level and outlast every race.

void GameDataStartup();
