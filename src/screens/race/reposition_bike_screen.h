#pragma once
// The time trial's and practice's reposition: the track's map over the whole screen with an instruction
// panel, while the player slides the followed bike along the track's centre line. Accepting rides on from
// there; backing out puts the bike back where it was and returns to the pause menu.

#include <cstdint>

/// Shown by the pause menu on its own layer, recorded, replacing the pause menu there.
void ShowRepositionBike();

/// One frame of the slide: the new position (1/65536 of a lap, wrapped into 0..65536) and speed from the
/// old ones and the input value g, damped by the settings. Back keeps the position where it is.
struct sRepositionSlide
{
    float mPosition = 0.0f;
    float mSpeed = 0.0f;
};
sRepositionSlide StepRepositionSlide(sRepositionSlide slide, int32_t input);
