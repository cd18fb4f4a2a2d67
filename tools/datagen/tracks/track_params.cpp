#include "tracks/track_params.h"

#include "tracks/start_lights_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

/// What a theme's light is like. Exposure and bloom stay near the engine's defaults: the tone mapping
/// adapts to the picture, and these only lean it warmer, cooler, brighter or softer.
struct sThemeLook
{
    const char* mTheme;
    float mMidLuminance;   ///< Where the adaptation puts the picture's average
    float mWhiteLuminance; ///< What burns out to white
    float mBlueShift;      ///< 1 none; lower cools the dark parts
    float mExposureScale;
    float mThresholdRgb[3]; ///< Bright-pass threshold colour: lower lets that colour bloom
    float mBloomThreshold;  ///< Scene brightness that starts to bloom
    float mBloomScale;
    float mSkyScale;     ///< How much the sky blooms
    float mWind;         ///< Strength of the wind that blows the smoke and grass bits
    float mBlusteryness; ///< 0 steady .. 1 gusting
};

const sThemeLook kThemeLooks[] = {
    {"parkland", 0.50f, 1.05f, 1.00f, 1.00f, {1.00f, 1.00f, 0.95f}, 0.92f, 0.55f, 0.55f, 20.0f, 0.20f},
    {"desert", 0.46f, 1.20f, 1.00f, 0.94f, {0.90f, 0.95f, 1.00f}, 0.85f, 0.75f, 0.80f, 28.0f, 0.35f},
    {"alpine", 0.48f, 1.15f, 0.92f, 0.97f, {1.00f, 1.00f, 0.90f}, 0.88f, 0.60f, 0.70f, 24.0f, 0.30f},
    {"coastal", 0.50f, 1.10f, 0.96f, 1.00f, {1.00f, 0.98f, 0.92f}, 0.90f, 0.65f, 0.65f, 34.0f, 0.50f},
    {"forest", 0.54f, 1.00f, 0.94f, 1.06f, {1.00f, 0.95f, 1.00f}, 0.95f, 0.45f, 0.50f, 12.0f, 0.10f},
    {"city", 0.52f, 1.00f, 0.95f, 1.03f, {0.95f, 1.00f, 1.00f}, 0.95f, 0.50f, 0.45f, 16.0f, 0.25f},
    {"harbour", 0.50f, 1.05f, 0.95f, 1.00f, {1.00f, 1.00f, 0.92f}, 0.92f, 0.55f, 0.55f, 30.0f, 0.45f},
    {"oldtown", 0.53f, 0.98f, 0.97f, 1.04f, {0.92f, 0.97f, 1.00f}, 0.96f, 0.50f, 0.45f, 14.0f, 0.20f},
};

const sThemeLook& LookOf(const std::string& theme)
{
    for (const sThemeLook& look : kThemeLooks)
        if (theme == look.mTheme)
            return look;
    return kThemeLooks[0];
}

/// Climb of the lap from its lowest to its highest node, metres.
float HeightRange(const cTrackGeometry& geometry)
{
    float low = 1e9f, high = -1e9f;
    for (const sTrackNode& node : geometry.Nodes())
        low = std::min(low, node.mPosition.y), high = std::max(high, node.mPosition.y);
    return geometry.Count() > 0 ? high - low : 0.0f;
}

class cParamsText
{
public:
    void Section(const std::string& path) { mText += path + ":\n"; }
    void Float(const char* name, float value)
    {
        char line[128];
        std::snprintf(line, sizeof(line), "'%s' = %.4f;\n", name, value);
        mText += line;
    }
    void Int(const char* name, int value)
    {
        char line[128];
        std::snprintf(line, sizeof(line), "'%s' = %d;\n", name, value);
        mText += line;
    }
    void Bool(const char* name, bool value)
    {
        mText += std::string("'") + name + "' = " + (value ? "true" : "false") + ";\n";
    }
    void Comment(const std::string& text) { mText += "# " + text + "\n"; }
    std::string& Text() { return mText; }

private:
    std::string mText;
};

/// One tone-mapping and bloom set; shade darkens it for the second set, the look under trees and
/// buildings that the race blends towards.
void WriteSet(cParamsText& out, const std::string& prefix, const char* suffix, const sThemeLook& look, float openness,
              float shade, bool rain)
{
    // Rain flattens the light: a higher white point, less bloom, a cooler shift.
    const float rainy = rain ? 1.0f : 0.0f;
    out.Section(prefix + "ToneMap" + suffix);
    out.Float("01: Mid Luminance", look.mMidLuminance + 0.03f * shade + 0.02f * rainy);
    out.Float("02: White Luminance", look.mWhiteLuminance * (1.0f - 0.08f * shade) + 0.15f * rainy);
    out.Float("03: Blue Shift", std::clamp(look.mBlueShift - 0.04f * shade - 0.06f * rainy, 0.0f, 1.0f));
    out.Float("04: Exposure Speed", 0.02f);
    out.Float("05: Exposure Scale", look.mExposureScale * (1.0f + 0.06f * shade) * (1.0f + 0.05f * rainy));
    out.Float("06: Min Luminance", 0.2f);
    out.Float("07: Max Luminance", 2.0f);
    out.Int("08: Num Average Luminance Blur Passes", 5);
    out.Section(prefix + "Bloom" + suffix);
    static const char* const kChannels[3] = {"r", "g", "b"};
    for (int c = 0; c < 3; ++c)
        out.Float(("01: Bright Pass Threshold Colour_" + std::string(kChannels[c])).c_str(), look.mThresholdRgb[c]);
    for (int c = 0; c < 3; ++c)
        out.Float(("02: Bright Pass Scale Colour_" + std::string(kChannels[c])).c_str(), 1.0f);
    out.Float("03: Bright Pass Threshold", std::min(1.0f, look.mBloomThreshold + 0.04f * shade + 0.06f * rainy));
    out.Float("04: Bright Pass Sky Threshold", 0.0f);
    // An open lap under a wide sky blooms more than one closed in by trees or walls.
    out.Float("05: Bright Pass Scale", look.mBloomScale * (0.8f + 0.4f * openness) * (1.0f - 0.4f * rainy));
    out.Float("06: Bright Pass Sky Scale", look.mSkyScale * (0.8f + 0.4f * openness) * (1.0f - 0.5f * rainy));
    out.Int("07: Num Blur Passes", 1);
    out.Float("08: Blur Amount 1", 3.0f);
    out.Float("09: Blur Amount 2", 3.0f);
    out.Float("10: Curve", 2.0f);
    out.Float("11: Exposure Scale", 0.0f);
}

/// Metres of the lap in the riding direction from a node over which it bends least: the largest
/// curvature met over the next 120 m.
float BendAhead(const cTrackGeometry& geometry, int node, int step)
{
    float worst = 0.0f;
    const int span = int(120.0f / kNodeSpacing);
    for (int k = 0; k < span; ++k)
        worst = std::max(worst, std::fabs(geometry.Node(node + step * k).mCurvature));
    return worst;
}

} // namespace

std::string TrackLookParams(const cTrackGeometry& geometry, const std::string& folder, bool rain)
{
    const sTrackDescription& description = geometry.Description();
    const sThemeLook& look = LookOf(description.mTheme);
    const bool street = description.mKind == eTrackKind::Street;
    const float cover = street ? description.Hint("buildings", 0.7f) : description.Hint("trees", 0.5f);
    const float openness = std::clamp(1.0f - cover, 0.0f, 1.0f);
    const float climb = HeightRange(geometry);
    const std::string prefix = "/Zozar/Tracks/" + folder + "/";

    cParamsText out;
    out.Comment("The look of " + description.mName + (rain ? " in rain" : "") +
                ": made by the data builder from its "
                "description and its theme, " +
                description.mTheme + ".");
    WriteSet(out, prefix, "", look, openness, 0.0f, rain);
    WriteSet(out, prefix, "2", look, openness, 1.0f, rain);

    // The replays' depth of field: a hilly or wide lap is seen from further off.
    out.Section(prefix + "PostFX");
    out.Bool("01: Enabled", true);
    out.Float("02: Focus Distance", street ? 18.0f : 24.21875f);
    out.Float("03: Focus Range", std::clamp((street ? 160.0f : 260.0f) + 2.0f * climb, 120.0f, 420.0f));
    out.Float("04: Blur Amount", street ? 0.5f : 0.6f);
    out.Bool("05: Depth Of Field", false);

    // The wind that carries smoke, dust and grass bits: stronger on open laps and higher ground, and
    // gusting in rain.
    out.Section("/Zozar/Track/Wind");
    const float wind = look.mWind * (0.7f + 0.5f * openness) * (1.0f + std::min(climb, 60.0f) / 200.0f);
    out.Float("0: WindStrength", wind * (rain ? 1.3f : 1.0f));
    out.Float("1: WindStrengthVariance", wind * 0.25f);
    out.Float("2: Blusteryness", std::min(1.0f, look.mBlusteryness + (rain ? 0.25f : 0.0f)));
    out.Float("3: SpeedOfDirectionChange", 0.5f + look.mBlusteryness);

    // The start-light gantry of the picture "FOLDER_startlights.tex": its size on screen and the lamps on it. A
    // wide open lap lets it sway a little more in the wind.
    const sStartLightsLayout lights = StartLightsLayout(description);
    out.Section("/Zozar/Track/Startlights");
    out.Float("Size X", 0.36f);
    out.Float("Size Y", 0.18f);
    out.Float("2 player y-offset", 0.12f);
    out.Float("Border X", 0.0f);
    out.Float("Border Y", 0.0f);
    out.Float("Centering Force", 6.0f);
    out.Float("Wobble Force", 0.2f + 0.2f * openness);
    out.Int("Fade-out Start", 30);
    out.Int("Fade-out Duration", 60);
    out.Int("Halo Count", lights.mLamps);
    out.Bool("Halo Override", false);
    out.Float("Halo Size X", 0.13f);
    out.Float("Halo Size Y", 0.13f * 2.0f);
    for (int i = 0; i < kStartLightsMaxLamps; ++i)
    {
        const std::string lamp = std::to_string(i) + "/Pos ";
        out.Float((lamp + "X").c_str(), i < lights.mLamps ? lights.mLampU[i] : 0.5f);
        out.Float((lamp + "Y").c_str(), lights.mLampV);
    }
    return out.Text();
}

float RollingStartFraction(const cTrackGeometry& geometry, bool reversed)
{
    const int count = geometry.Count();
    if (count == 0 || geometry.Length() <= 0.0f)
        return 0.0f;
    // Riding in node order the line is approached from the nodes before 0; reversed, from those after.
    const int step = reversed ? -1 : 1;
    const int runUp = int(kRollingRunUp / kNodeSpacing);
    int best = -step * runUp;
    float bestBend = BendAhead(geometry, best, step);
    for (int offset = runUp * 7 / 10; offset <= runUp * 13 / 10; ++offset)
    {
        const int node = -step * offset;
        const float bend = BendAhead(geometry, node, step);
        if (bend < bestBend - 1e-5f)
            best = node, bestBend = bend;
    }
    const float along = geometry.Node(best).mDistance / geometry.Length();
    // The game places the normal start at fraction x node count and the reversed one at (1 - value).
    return std::clamp(reversed ? 1.0f - along : along, 0.0f, 1.0f);
}

std::string RollingStartParams(const std::vector<std::pair<std::string, const cTrackGeometry*>>& tracks)
{
    cParamsText out;
    out.Comment("Where a rolling start begins on each track, as fractions of the lap: about 200 m before the line,");
    out.Comment("on the straightest approach. Worked out from the tracks' shapes (RollingStartParams in the data");
    out.Comment("builder); the tests say when a changed track needs it written again.");
    for (const auto& [key, geometry] : tracks)
    {
        out.Section("/rollingstart/starts/" + key);
        out.Float("01: Spline Normal", RollingStartFraction(*geometry, false));
        out.Float("02: Spline Reversed", RollingStartFraction(*geometry, true));
    }
    return out.Text();
}
