#pragma once
// What the race's frame lays over its views before the HUD: the race's fade and the lines between
// split-screen views.

#include "game/render/race_view.h"

#include <cstdint>

/// A white quad over the whole screen, opaque at level 0 and clear at level 1 (nothing is drawn at 1).
void DrawFadeQuad(float level);
/// Lines between the views; with three views the empty quarter is filled. Nothing for one view.
void DrawSplitDividers(const sViewRect* views, int32_t count);
/// The race's fade (0..255, 255 fully faded) and the dividers of the camera manager's views.
void DrawRaceFrameOverlays(int32_t fade);
