#pragma once
// The title: the game's name over the start-up picture with a pulsing press-start prompt. A start or
// accept press on any controller leads into the menus through a loading screen.

/// Installs the title state; the start-up's load work calls it, and so does a race left for the title.
void StartAttractSequence();
void AttractUpdate();
void AttractDraw();
/// The prompt "Press START or press Enter", pulsing with the counter (0..100).
void DrawPressStart(int pulse);
