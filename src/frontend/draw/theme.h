#pragma once
// The front end's look (4 the championship look, 2 the street look, 1 neutral), its skin colours from
// settings, the skin fade and the highlight colours.

#include "frontend/draw/colour.h"

#include <cstdint>

namespace FrontEndThemes
{
constexpr int32_t kNeutral = 1;
constexpr int32_t kExtreme = 2;
constexpr int32_t kKv = 4;
} // namespace FrontEndThemes

int32_t GetFrontEndTheme();
int32_t GetRememberedFrontEndTheme();
/// tellLoader: the rider background loader of the menus follows the theme once it exists.
void SetFrontEndTheme(int32_t theme, bool remember, bool tellLoader);
int32_t ThemeForGameType(int32_t gameType);
void SetFrontEndThemeByType(int32_t gameType, bool remember);

void InitThemeSkins();
/// The current theme's skin colour, read from its settings each call; white for an unknown theme.
Colour GetThemeSkinColour();
Colour GetThemeSkinColourFaded(float fraction);
void GetThemeHighlightColour(Colour& out, bool alternative);
/// The championship look's highlight colour, whatever the theme.
Colour KvHighlightColour();
/// The street look's highlight colour, whatever the theme.
Colour ExtremeHighlightColour();
/// Once per front-end frame: the skin fade falls by its rate and stops at 0.
void UpdateSkinFade();
void SetSkinFade(float fade);
float SkinFade();
void GetSkinFadeGrey(Colour& out, float fraction);
