#pragma once
// The game's states as this program has them: the start-up work, the race, and what an unattended run
// asks of them (see run_options.h).

/// Registers the states and the unattended-run hooks. Before ShowLegalScreens.
void StartGameStates();
/// The frame's draw, then the screenshots that --shot asked for at the race frame now shown.
void DrawFrameAndShots();
