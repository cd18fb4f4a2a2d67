#include "frontend/loading/corner_logo.h"

#include "frontend/loading/ui_textures.h"

#include "data/game_tables.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "game/flow/game_flags.h"
#include "game/race/race_load.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace
{

struct sLogoSettings
{
    FloatTweakVariable mGameX{0.0f, "newfrontend/GameLogo/01: Offset X", 0.0f, 1.0f};
    FloatTweakVariable mGameY{0.0f, "newfrontend/GameLogo/02: Offset Y", 0.0f, 1.0f};
    FloatTweakVariable mGameWidth{0.3344f, "newfrontend/GameLogo/03: Width", 0.0f, 1.0f};
    // The range reaches down to the default, so that saving and reading the settings keeps the logo.
    FloatTweakVariable mGameRatio{0.25f, "newfrontend/GameLogo/04: Width:Height Ratio", 0.25f, 2.0f};
    FloatTweakVariable mBrandX{0.7f, "newfrontend/BrandLogo/01: Offset X", 0.0f, 1.0f};
    FloatTweakVariable mBrandY{0.0781f, "newfrontend/BrandLogo/02: Offset Y", 0.0f, 1.0f};
    FloatTweakVariable mBrandWidth{0.1047f, "newfrontend/BrandLogo/03: Width", 0.0f, 1.0f};
    FloatTweakVariable mBrandRatio{0.5f, "newfrontend/BrandLogo/04: Width:Height Ratio", 0.5f, 2.0f};
};
sLogoSettings gLogos;

constexpr float kLogoTextGap = 0.015f; ///< Between a line of text and the logo it is kept clear of

// A picture that did not load is left out.
void DrawLogo(MenuPoint tl, MenuPoint br, eUITexture which)
{
    if (const Texture* texture = UITexture(which))
        DrawSprite(tl, br, texture, ColourMidGrey);
}

} // namespace

bool IsKvTheme()
{
    if (GameFlags & kGameFlagFrontEnd)
        return GetFrontEndTheme() == FrontEndThemes::kKv;
    const TrackData* track = GetTrackData(RaceTrackId());
    return !track || track->mTrackType == GameType::Kv;
}

bool CornerLogoBox(bool small, bool force, MenuPoint& topLeft, MenuPoint& bottomRight)
{
    const float left = SafeAreaLeft(true), top = SafeAreaTop();
    const bool kv = force || IsKvTheme();
    if (!kv && !small)
        return false;
    if (small)
    {
        const float x = left + gLogos.mBrandX.Value(), y = top + gLogos.mBrandY.Value();
        const float w = gLogos.mBrandWidth.Value();
        // The street logo is twice as wide, centred where the small logo starts.
        topLeft = {kv ? x : x - w, y};
        bottomRight = {x + w, y + w * gLogos.mBrandRatio.Value()};
        return true;
    }
    const float x = left + gLogos.mGameX.Value(), y = top + gLogos.mGameY.Value();
    const float w = gLogos.mGameWidth.Value();
    topLeft = {x, y};
    bottomRight = {x + w, y + w * gLogos.mGameRatio.Value()};
    return true;
}

void DrawCornerLogo(bool small, bool force)
{
    MenuPoint topLeft, bottomRight;
    if (!CornerLogoBox(small, force, topLeft, bottomRight))
        return;
    const bool kv = force || IsKvTheme();
    DrawLogo(topLeft, bottomRight,
             !kv     ? eUITexture::StreetLogo
             : small ? eUITexture::NegativeLogo
                     : eUITexture::GameLogo);
}

float RightEdgeClearOf(float right, float width, float top, float bottom, MenuPoint boxTopLeft,
                       MenuPoint boxBottomRight, float gap)
{
    const bool across = right - width < boxBottomRight.x && right > boxTopLeft.x;
    const bool level = top < boxBottomRight.y && bottom > boxTopLeft.y;
    return across && level ? boxTopLeft.x - gap : right;
}

float RightEdgeClearOfSmallLogo(const char* text, const TextStyle& style, float right, float top, float bottom)
{
    MenuPoint topLeft, bottomRight;
    if (!text || !CornerLogoBox(true, false, topLeft, bottomRight))
        return right;
    TextLayout line;
    line.LayoutLine(text, style, right, bottom - top);
    return RightEdgeClearOf(right, line.lineCount > 0 ? line.lineWidth[0] : 0.0f, top, bottom, topLeft, bottomRight,
                            kLogoTextGap);
}

Colour ColourFromVec3(const float rgb[3])
{
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return Colour(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), 255);
}
