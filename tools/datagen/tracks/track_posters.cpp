#include "tracks/track_posters.h"

#include "art/art_rules.h"
#include "tracks/track_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace
{

constexpr float kWidth = 512.0f, kHeight = 256.0f;

struct sPalette
{
    const char* skyTop;
    const char* skyBottom;
    const char* hills;
    const char* ground;
    const char* scenery;
};

const sPalette& PaletteOf(const std::string& theme)
{
    static const std::map<std::string, sPalette> palettes = {
        {"parkland", {"#3d73c0", "#c4d8ee", "#4f7a3a", "#6f9e45", "#2f5a2a"}},
        {"desert", {"#4f86c8", "#f0dcb4", "#c89a62", "#dcb67a", "#9a6a3a"}},
        {"alpine", {"#2f64b0", "#d6e4f2", "#8a9aa8", "#6e9a52", "#f4f6f8"}},
        {"coastal", {"#3f7cc8", "#cfe6f4", "#3a7aa0", "#8fb45a", "#e8dcb0"}},
        {"forest", {"#38689e", "#bcd2e2", "#2c5a30", "#4e7c3a", "#1e4222"}},
        {"city", {"#4a6fa0", "#d8dde6", "#6a7078", "#7c8088", "#3c424c"}},
        {"harbour", {"#3a6ca6", "#cad8e6", "#4a6a84", "#8a8e92", "#2e4e6a"}},
        {"oldtown", {"#4a72a8", "#e4dccc", "#9a7a5a", "#a89a86", "#6a4a32"}},
    };
    const auto it = palettes.find(theme);
    return it != palettes.end() ? it->second : palettes.at("parkland");
}

std::string Number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(v));
    return text;
}

} // namespace

std::vector<std::pair<float, float>> TrackPosterLap(const sTrackBuild& track)
{
    const cTrackGeometry& geometry = track.mGeometry;
    const int count = geometry.Count();
    std::vector<std::pair<float, float>> lap;
    if (count <= 2)
        return lap;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < count; ++i)
    {
        const Vector3& p = geometry.Node(i).mPosition;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    const float spanX = std::max(maxX - minX, 1.0f), spanZ = std::max(maxZ - minZ, 1.0f);
    const float k = std::min(340.0f / spanX, 200.0f / spanZ);
    // Seen from low in the south: depth shortened, the near side wider.
    const int step = std::max(1, count / 240);
    for (int i = 0; i < count; i += step)
    {
        const Vector3& p = geometry.Node(i).mPosition;
        const float depth = (p.z - minZ) / spanZ; // 0 far, 1 near
        const float s = 0.7f + 0.3f * depth;
        lap.emplace_back(kWidth / 2.0f + (p.x - (minX + maxX) / 2.0f) * k * s,
                         134.0f + depth * 80.0f - (p.y - minY) * k * 0.4f);
    }
    return lap;
}

std::string TrackPosterSvg(const sTrackBuild& track, bool rain, bool withLap)
{
    const cTrackGeometry& geometry = track.mGeometry;
    const sPalette& palette = PaletteOf(geometry.Description().mTheme);
    const bool street = geometry.Description().mKind != eTrackKind::Circuit;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"256\" viewBox=\"0 0 512 256\" "
                      "preserveAspectRatio=\"none\">\n<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" "
                      "y2=\"1\"><stop offset=\"0\" stop-color=\"";
    svg += rain ? "#5a6068" : palette.skyTop;
    svg += "\"/><stop offset=\"1\" stop-color=\"";
    svg += rain ? "#a8acb0" : palette.skyBottom;
    svg += "\"/></linearGradient></defs>\n<rect width=\"512\" height=\"256\" fill=\"url(#sky)\"/>\n";
    // Far hills, or a row of roofs for the street courses.
    if (street)
    {
        svg += "<path d=\"M 0 110";
        for (int i = 0; i < 16; ++i)
        {
            const float x = float(i) * 32.0f, top = 78.0f + float((i * 37) % 5) * 7.0f;
            svg += " L " + Number(x) + " " + Number(top) + " L " + Number(x + 32.0f) + " " + Number(top);
        }
        svg += " L 512 110 Z\" fill=\"" + std::string(palette.scenery) + "\"/>\n";
    }
    svg += "<path d=\"M 0 112 Q 90 78 180 100 T 360 92 T 512 98 L 512 256 L 0 256 Z\" fill=\"" +
           std::string(palette.hills) + "\"" + (rain ? " fill-opacity=\"0.8\"" : "") + "/>\n";
    svg += "<rect x=\"0\" y=\"120\" width=\"512\" height=\"136\" fill=\"" + std::string(palette.ground) + "\"/>\n";

    const std::vector<std::pair<float, float>> lap = TrackPosterLap(track);
    if (!lap.empty())
    {
        if (withLap)
        {
            std::string path;
            for (const auto& [x, y] : lap)
                path += (path.empty() ? "M " : " L ") + Number(x) + " " + Number(y);
            path += " Z";
            svg += "<path d=\"" + path +
                   "\" fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.25\" stroke-width=\"13\" "
                   "stroke-linejoin=\"round\" transform=\"translate(0 3)\"/>\n";
            svg += "<path d=\"" + path +
                   "\" fill=\"none\" stroke=\"#f2f2f2\" stroke-width=\"11\" stroke-linejoin=\"round\"/>\n";
            svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + std::string(rain ? "#3e4246" : "#55585c") +
                   "\" stroke-width=\"8\" stroke-linejoin=\"round\"/>\n";
        }
        // The start gantry over the line.
        const auto [gx, gy] = lap.front();
        svg += "<rect x=\"" + Number(gx - 14.0f) + "\" y=\"" + Number(gy - 22.0f) +
               "\" width=\"3\" height=\"22\" fill=\"#20242a\"/><rect x=\"" + Number(gx + 11.0f) + "\" y=\"" +
               Number(gy - 22.0f) + "\" width=\"3\" height=\"22\" fill=\"#20242a\"/><rect x=\"" + Number(gx - 16.0f) +
               "\" y=\"" + Number(gy - 26.0f) + "\" width=\"32\" height=\"6\" fill=\"#20242a\"/><rect x=\"" +
               Number(gx - 12.0f) + "\" y=\"" + Number(gy - 25.0f) +
               "\" width=\"24\" height=\"2\" fill=\"#ff7a1a\"/>\n";
    }
    if (rain)
    {
        svg += "<g stroke=\"#dfe4ea\" stroke-opacity=\"0.45\" stroke-width=\"1\">";
        for (int i = 0; i < 90; ++i)
        {
            const float x = float((i * 97) % 540) - 14.0f, y = float((i * 61) % 256);
            svg += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(y) + "\" x2=\"" + Number(x - 6.0f) + "\" y2=\"" +
                   Number(y + 18.0f) + "\"/>";
        }
        svg += "</g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

void AddTrackPosterRules(cArchivePlan& archives)
{
    for (const sTrackEntry& entry : TrackSet().Tracks())
        for (const bool rain : {false, true})
        {
            // Every track may be raced in rain, with or without a wet folder of its own.
            sArchiveMember poster;
            poster.mName = entry.mFolder + (rain ? "_main_rainy.tex" : "_main.tex");
            poster.mInputs = {entry.Source()};
            poster.mMake = [track = entry.mFolder, rain](cBuildContext& context, std::vector<uint8_t>& bytes) {
                const sTrackBuild* built = TrackSet().Build(context, track);
                if (!built)
                    return false;
                std::string reason;
                bytes = RenderSvgTexture(TrackPosterSvg(*built, rain), 512, 256, reason);
                if (bytes.empty())
                    context.Report("The poster of " + track + " does not draw: " + reason);
                return !bytes.empty();
            };
            archives.Add("frontend.ark", std::move(poster));
        }
}
