#include "tracks/start_lights_art.h"

#include <cstdio>

namespace
{

/// Band colours a track's gantry may wear; each track takes one by its folder name.
constexpr uint32_t kBands[] = {0x1d5fbf, 0xd23c2a, 0x2c9a4b, 0xe0a020, 0x7a3fb0, 0x1aa3a8, 0xc8c8c8};

// What shows of the picture inside the HUD's frame, in texture coordinates: the frame covers the rest.
constexpr float kShownLeft = 0.2f, kShownRight = 0.8f, kShownTop = 0.3f, kShownBottom = 0.7f;

uint32_t NameHash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (const char c : text)
        h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

std::string Format(const char* format, double a, double b, double c, double d)
{
    char line[256];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return line;
}

std::string Rect(double x, double y, double w, double h, const char* fill)
{
    return Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"", x, y, w, h) + " fill=\"" + fill +
           "\"/>\n";
}

std::string Circle(double x, double y, double r, const char* fill)
{
    return Format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\"", x, y, r, 0.0) + " fill=\"" + fill + "\"/>\n";
}

} // namespace

sStartLightsLayout StartLightsLayout(const sTrackDescription& description)
{
    sStartLightsLayout layout;
    layout.mStreet = description.mKind == eTrackKind::Street;
    layout.mLamps = layout.mStreet ? 4 : 5;
    layout.mBand = kBands[NameHash(description.mFolder) % (sizeof kBands / sizeof kBands[0])];
    const float left = kShownLeft + 0.02f, right = kShownRight - 0.02f;
    const float step = (right - left) / float(layout.mLamps);
    for (int i = 0; i < layout.mLamps; ++i)
        layout.mLampU[i] = left + step * (float(i) + 0.5f);
    layout.mLampV = 0.43f;
    layout.mLampRadius = 0.06f;
    return layout;
}

std::string StartLightsSvg(const sStartLightsLayout& layout)
{
    const double w = kStartLightsWidth, h = kStartLightsHeight;
    char band[16];
    std::snprintf(band, sizeof band, "#%06x", unsigned(layout.mBand & 0xffffff));
    std::string svg = Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                             "viewBox=\"0 0 %.0f %.0f\">\n",
                             w, h, w, h);
    // The housing fills the picture, so that a sway never shows its edge; a band of the track's colour runs
    // along the top and the foot of the part the frame leaves open.
    svg += Rect(0, 0, w, h, "#15181e");
    svg += Rect(0, (kShownTop + 0.01) * h, w, 0.025 * h, band);
    svg += Rect(0, (kShownBottom - 0.035) * h, w, 0.025 * h, band);
    if (layout.mStreet)
        for (const double x : {double(kShownLeft), kShownRight - 0.035})
            for (int s = 0; s < 4; ++s)
                svg += Rect(x * w, (kShownTop + 0.05 + s * 0.08) * h, 0.035 * w, 0.04 * h, "#f2c21a");
    // Two rows of lenses: the upper lights red at the start, the lower is its dark spare.
    const double radius = layout.mLampRadius * h;
    for (int i = 0; i < layout.mLamps; ++i)
    {
        const double cx = layout.mLampU[i] * w;
        for (int row = 0; row < 2; ++row)
        {
            const double cy = (layout.mLampV + row * 0.15) * h;
            const double r = row == 0 ? radius : radius * 0.65;
            svg += Circle(cx, cy, r + 3, "#3a3f48");
            svg += Circle(cx, cy, r + 1, "#050608");
            svg += Circle(cx, cy, r, "#4a0c0a");
        }
        svg += Format(
            "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"#ffffff\" fill-opacity=\"0.12\"/>\n",
            cx - radius * 0.3, layout.mLampV * h - radius * 0.4, radius * 0.45, radius * 0.3);
    }
    svg += "</svg>\n";
    return svg;
}
