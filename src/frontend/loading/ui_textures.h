#pragma once
// The pictures that live for the whole run: the game's logos, the busy indicator's disc and panel, the
// race's popup and light panels and its menus' highlight. Loaded once at start-up, before the first game
// level, so no level's pop takes them. The start-up picture is the exception: only the start-up screen and
// the title show it, so it goes when a loading screen replaces them and the title reads it again.

#include <memory>

class Texture;

enum class eUITexture
{
    GameLogo,       ///< The product logo, 4:1
    NegativeLogo,   ///< The small logo, light on dark, 2:1
    StreetLogo,     ///< The street-bike logo, 4:1
    SpinnerDisc,    ///< The dark disc behind the busy ring
    SpinnerPanel,   ///< The panel the small busy indicator slides in on
    StartUpPicture, ///< The picture shown while the game starts, 4:3
    PopupPanel,     ///< The race's popup panel, drawn in nine pieces
    // The light panel in nine pieces, row by row from the top left.
    WhitePanelTopLeft,
    WhitePanelTop,
    WhitePanelTopRight,
    WhitePanelLeft,
    WhitePanelMiddle,
    WhitePanelRight,
    WhitePanelBottomLeft,
    WhitePanelBottom,
    WhitePanelBottomRight,
    // The race menus' selected row: its left end, its middle and its slanted right end.
    MenuHighlightLeft,
    MenuHighlightMiddle,
    MenuHighlightRight,
    // A season round's weather on its schedule.
    WeatherSun,
    WeatherRain,
    TrackSelectVideoBorder,
    Count
};

/// Loads every picture; a missing or damaged one is reported once and left out.
void LoadUITextures();
/// Null when it did not load, and for the start-up picture while it is let go.
const Texture* UITexture(eUITexture which);
/// Reads the start-up picture again if it was let go; for the title.
void LoadStartUpPicture();
void ReleaseStartUpPicture();
/// One picture read at its file's own size and format; null, with one line naming the path, when it is
/// missing or damaged.
std::unique_ptr<Texture> LoadUIPicture(const char* path);
/// The pictures go (before the renderer shuts down).
void ReleaseUITextures();
