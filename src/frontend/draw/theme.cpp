#include "frontend/draw/theme.h"

#include "tweak/tweak.h"

#include <algorithm>

namespace
{
struct sSkinTweaks
{
    IntTweakVariable mNeutralR{60, "ui/skin/neutral_r", 0, 255};
    IntTweakVariable mNeutralG{60, "ui/skin/neutral_g", 0, 255};
    IntTweakVariable mNeutralB{60, "ui/skin/neutral_b", 0, 255};
    IntTweakVariable mExtremeR{101, "ui/skin/extreme_r", 0, 255};
    IntTweakVariable mExtremeG{1, "ui/skin/extreme_g", 0, 255};
    IntTweakVariable mExtremeB{1, "ui/skin/extreme_b", 0, 255};
    IntTweakVariable mKvR{10, "ui/skin/kv_r", 0, 255};
    IntTweakVariable mKvG{49, "ui/skin/kv_g", 0, 255};
    IntTweakVariable mKvB{90, "ui/skin/kv_b", 0, 255};
    FloatTweakVariable mFadeRate{0.07f, "ui/skin/skin_fade_rate", 0.0f, 0.2f};
};
sSkinTweaks gSkins;

float gKvHighlight[3] = {0.2f, 0.55f, 1.0f};
float gExtremeHighlight[3] = {1.0f, 0.3f, 0.1f};
ColourTweakVariable gKvHighlightVariable("newfrontend/COMMON/Colour/01: Kv", gKvHighlight);
ColourTweakVariable gExtremeHighlightVariable("newfrontend/COMMON/Colour/02: Extreme", gExtremeHighlight);

int32_t gTheme = FrontEndThemes::kKv;
int32_t gRemembered = FrontEndThemes::kKv;
float gSkinFade = 0.0f;

uint8_t Channel(const IntTweakVariable& v)
{
    return uint8_t(std::clamp(v.Value(), 0, 255));
}

Colour FromFloats(const float rgb[3])
{
    Colour c;
    c.FromVec3Alpha(rgb, 1.0f);
    return c;
}
} // namespace

int32_t GetFrontEndTheme()
{
    return gTheme;
}

int32_t GetRememberedFrontEndTheme()
{
    return gRemembered;
}

void SetFrontEndTheme(int32_t theme, bool remember, bool)
{
    if (remember && theme != gRemembered)
        gRemembered = theme;
    gTheme = theme;
}

int32_t ThemeForGameType(int32_t gameType)
{
    if (gameType == 0)
        return FrontEndThemes::kKv;
    if (gameType == 1)
        return FrontEndThemes::kExtreme;
    return FrontEndThemes::kNeutral;
}

void SetFrontEndThemeByType(int32_t gameType, bool remember)
{
    SetFrontEndTheme(ThemeForGameType(gameType), remember, true);
}

void InitThemeSkins()
{
    gSkinFade = 0.0f;
    gTheme = gRemembered = FrontEndThemes::kKv;
}

Colour GetThemeSkinColour()
{
    switch (gTheme)
    {
    case FrontEndThemes::kNeutral:
        return Colour(Channel(gSkins.mNeutralR), Channel(gSkins.mNeutralG), Channel(gSkins.mNeutralB), 255);
    case FrontEndThemes::kExtreme:
        return Colour(Channel(gSkins.mExtremeR), Channel(gSkins.mExtremeG), Channel(gSkins.mExtremeB), 255);
    case FrontEndThemes::kKv: return Colour(Channel(gSkins.mKvR), Channel(gSkins.mKvG), Channel(gSkins.mKvB), 255);
    default: return ColourWhite;
    }
}

Colour GetThemeSkinColourFaded(float fraction)
{
    Colour c;
    c.SetFaded(GetThemeSkinColour(), fraction);
    return c;
}

Colour KvHighlightColour()
{
    return FromFloats(gKvHighlight);
}

Colour ExtremeHighlightColour()
{
    return FromFloats(gExtremeHighlight);
}

void GetThemeHighlightColour(Colour& out, bool alternative)
{
    if (gTheme == FrontEndThemes::kKv)
        out = FromFloats(gKvHighlight);
    else if (alternative)
    {
        const float rgb[3] = {1.0f, 0.8667f, 0.0f};
        out = FromFloats(rgb);
    }
    else
        out = FromFloats(gExtremeHighlight);
}

void UpdateSkinFade()
{
    gSkinFade = std::max(0.0f, gSkinFade - gSkins.mFadeRate.Value());
}

void SetSkinFade(float fade)
{
    gSkinFade = std::clamp(fade, 0.0f, 1.0f);
}

float SkinFade()
{
    return gSkinFade;
}

void GetSkinFadeGrey(Colour& out, float fraction)
{
    const float grey = (gSkinFade * 127.0f + 128.0f) * std::clamp(fraction, 0.0f, 1.0f);
    const uint8_t g = uint8_t(std::clamp(grey, 0.0f, 255.0f));
    out = Colour(g, g, g, 255);
}
