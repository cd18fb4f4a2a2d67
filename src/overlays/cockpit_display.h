#pragma once
// The rev display of the cockpit views: a row of 13 rev lights in three groups and an analogue rev needle
// over its dial, drawn over the clocks of the bike's cockpit. The race draws it after its views, under the
// HUD; the light rule and the needle's angle are kept apart from the drawing so that they can be checked.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"

#include <cstdint>

struct sHudFrame;
struct sSpeedoEngine;
class cTextureRequestList;

inline constexpr int kCockpitRevLights = 13;

/// Light `light` (0..12) is lit at rev fraction `fraction` in a rev window `window` wide: the lights fill
/// across the top half of the window below full revs, all of them lit at full revs.
bool CockpitRevLightLit(int32_t light, float fraction, float window);
/// The position group of a light: 0 for lights 0-5, 1 for 6-9, 2 for 10-12.
int32_t CockpitRevLightGroup(int32_t light);

/// Where the lights stand: each group's first light and the step to the next, from the origin; the lights'
/// size; their colours.
struct sCockpitLightGroup
{
    MenuPoint first;
    MenuPoint step;
};
struct sCockpitLights
{
    sCockpitLightGroup groups[3];
    Colour unlit = ColourBlack;
    Colour lit = ColourWhite;
    MenuPoint size;
    MenuPoint origin;
};
void DrawCockpitRevLights(const sSpeedoEngine& engine, const sCockpitLights& lights);

/// The needle's angle in radians (0 along +x, growing clockwise on the screen) at `revs` revolutions per
/// minute: across the range from the minimum to the maximum revs it turns by the travel from the start
/// angle, and it stops at the maximum angle.
float CockpitNeedleAngle(float revs);
/// The needle over the dial whose rectangle is given: it turns about the rectangle's centre, moved by the
/// pivot settings, and is sized by the rectangle.
void DrawCockpitRevNeedle(const sSpeedoEngine& engine, MenuPoint topLeft, MenuPoint bottomRight);

/// Race load: the dial and the needle's page.
void RegisterCockpitDisplayTextures(cTextureRequestList& list);
/// One frame, after the race's views: the display of each view whose camera looks from the cockpit.
void DrawCockpitDisplaysOnScreen(const sHudFrame& frame, MenuPoint screenTl, MenuPoint screenBr);
