#include "bikes/cockpit_models.h"

#include "bikes/bike_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Bikes
{
namespace
{
using RenderFiles::sMeshGroup;
using RenderFiles::sRgbaImage;

/// The cockpit is seen from a metre away: finer than the body's nearest level.
constexpr sDetail kCockpitDetail = {28, 4, 12, 24, 7, 18, true, true};

/// Height of the top of a run of stations at z, between the two stations round it.
float TopAt(const std::vector<sStation>& stations, float z)
{
    for (size_t i = 0; i + 1 < stations.size(); ++i)
        if (z <= stations[i].mZ && z >= stations[i + 1].mZ)
        {
            const float t = (stations[i].mZ - z) / (stations[i].mZ - stations[i + 1].mZ);
            return stations[i].mTop + (stations[i + 1].mTop - stations[i].mTop) * t;
        }
    return z > stations.front().mZ ? stations.front().mTop : stations.back().mTop;
}

/// A flat quad facing along n, centred on c, with texture coordinates over the whole of its texture
/// (u from its left to its right as seen from the front, v from its top down).
void TexturedQuad(sMeshGroup& g, const Vector3& c, const Vector3& right, const Vector3& up, float halfWidth,
                  float halfHeight, const Vector3& n)
{
    const Vector3 r = right * halfWidth, u = up * halfHeight;
    const uint32_t a = Vert(g, c - r + u, n, 0.0f, 0.0f);
    const uint32_t b = Vert(g, c + r + u, n, 1.0f, 0.0f);
    const uint32_t d = Vert(g, c + r - u, n, 1.0f, 1.0f);
    const uint32_t e = Vert(g, c - r - u, n, 0.0f, 1.0f);
    FaceQuad(g, a, b, d, e);
}

/// The screen as a curved sheet, as the body has it, with a dark rim along its top and sides.
void BuildScreen(const sBikeShape& s, sGroups& g)
{
    const float* sc = s.mScreen;
    constexpr int kCols = 16, kRows = 6;
    const auto point = [sc](float t, float a) {
        const float width = sc[4] * (1.0f - 0.35f * t);
        const float bulge = 0.05f * std::cos(a) * (1.0f - t * 0.5f);
        return Vector3(width * std::sin(a), sc[1] + (sc[3] - sc[1]) * t + bulge * 0.6f,
                       sc[0] + (sc[2] - sc[0]) * t + bulge * 0.4f);
    };
    const auto angle = [](int c) { return (float(c) / float(kCols) - 0.5f) * kPi * 0.8f; };
    sMeshGroup& glass = g["glass"];
    const uint32_t first = uint32_t(glass.mVertices.size());
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kCols; ++c)
        {
            const float t = float(r) / float(kRows), a = angle(c);
            Vert(glass, point(t, a), {std::sin(a) * 0.5f, 0.8f, 0.5f}, float(c) / float(kCols), t);
        }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
        {
            const uint32_t a = first + uint32_t(r * (kCols + 1) + c);
            FaceQuad(glass, a, a + 1, a + uint32_t(kCols) + 2, a + uint32_t(kCols) + 1);
        }
    for (int c = 0; c < kCols; ++c)
        Tube(g["dark"], point(1.0f, angle(c)), point(1.0f, angle(c + 1)), 0.007f, 0.007f, 6, false);
    for (int c : {0, kCols})
        for (int r = 0; r < kRows; ++r)
            Tube(g["dark"], point(float(r) / kRows, angle(c)), point(float(r + 1) / kRows, angle(c)), 0.006f, 0.006f, 6,
                 false);
}

/// The clocks: a housing on the fairing under the screen, tilted towards the eye, with its face.
void BuildClocks(const sBikeShape& s, sGroups& g)
{
    const float z = s.mScreen[2] - 0.08f;
    const Vector3 centre(0.0f, TopAt(s.mFairing, z) + 0.045f, z);
    const Vector3 n = Unit(CockpitEye(s, 0) - centre);
    const Vector3 right(1.0f, 0.0f, 0.0f);
    const Vector3 up = Unit(Cross(right, n));
    constexpr float kHalfWidth = 0.1f, kHalfHeight = 0.05f;
    Block(g["dark"], centre - n * 0.02f, right, n, up, {kHalfWidth + 0.012f, 0.02f, kHalfHeight + 0.012f});
    // The engine's frame is left-handed: from the saddle +x lies to the left, so the face's u runs to -x.
    TexturedQuad(g["dash"], centre + n * 0.0015f, right * -1.0f, up, kHalfWidth, kHalfHeight, n);
    // The dash: a dark panel from the clocks forward to the screen's foot, over the fairing's top.
    const float front = s.mScreen[0] - 0.02f;
    const Vector3 dash(0.0f, TopAt(s.mFairing, 0.5f * (z + front)) + 0.005f, 0.5f * (z + front));
    Block(g["dark"], dash, {kHalfWidth + 0.012f, 0.01f, 0.5f * (front - z) + 0.02f});
}

/// Mirrors on stalks out of the fairing's sides, just ahead of the screen's top corners.
void BuildMirrors(const sBikeShape& s, sGroups& g)
{
    const float z = s.mScreen[2] + 0.1f;
    const float y = TopAt(s.mFairing, z) + 0.01f;
    const float sideWidth = s.mScreen[4] + 0.01f;
    for (float side : {-1.0f, 1.0f})
    {
        const Vector3 root(side * sideWidth, y, z);
        const Vector3 housing(side * (sideWidth + 0.08f), y + 0.035f, z - 0.015f);
        Tube(g["dark"], root, housing, 0.008f, 0.007f, 8, true);
        Block(g["dark"], housing, {0.045f, 0.024f, 0.018f});
        TexturedQuad(g["mirror"], housing + Vector3(0.0f, 0.0f, -0.0195f), {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                     0.039f, 0.019f, {0.0f, 0.0f, -1.0f});
    }
}

void BuildFixed(const sBikeShape& s, sGroups& g)
{
    const sDetail& d = kCockpitDetail;
    Loft(g["paint"], Smooth(s.mFairing, d.mPanelExtra), d.mPanelSides, 0.0f, 0.5f, true);
    Loft(g["paint"], Smooth(s.mTank, d.mPanelExtra), d.mPanelSides, 0.5f, 0.75f, true);
    // The filler cap near the front of the tank's top, and a grip pad at its back.
    const sStation& tankFront = s.mTank[std::min<size_t>(1, s.mTank.size() - 1)];
    const Vector3 cap(0.0f, tankFront.mTop + 0.002f, tankFront.mZ + 0.03f);
    Tube(g["chrome"], cap - Vector3(0.0f, 0.004f, 0.0f), cap + Vector3(0.0f, 0.004f, 0.0f), 0.034f, 0.031f, 16, true);
    Tube(g["dark"], cap + Vector3(0.0f, 0.004f, 0.0f), cap + Vector3(0.0f, 0.007f, 0.0f), 0.016f, 0.014f, 10, true);
    const sStation& tankBack = s.mTank.back();
    Block(g["dark"], {0.0f, tankBack.mTop + 0.008f, tankBack.mZ + 0.07f}, {tankBack.mHalfWidth * 0.7f, 0.01f, 0.06f});
    BuildScreen(s, g);
    BuildClocks(s, g);
    BuildMirrors(s, g);
}

/// Offsets from the steering head, turning with the forks, as the forks part has them.
void BuildBars(const sBikeShape& s, sGroups& g)
{
    const Vector3 axis = SteeringAxis(s);
    const float spread = 0.5f * s.mTyreWidth[0] + 0.045f;
    const Vector3 across(1, 0, 0);
    const Vector3 ahead = Cross(across, axis); // forward and up, square to the axis
    constexpr int kSides = 12;
    Block(g["frame"], axis * 0.06f, across, axis, ahead, {spread + 0.035f, 0.015f, 0.045f});
    Tube(g["chrome"], axis * 0.075f, axis * 0.088f, 0.02f, 0.02f, kSides, true);
    for (float side : {-1.0f, 1.0f})
    {
        const Vector3 x = across * (side * spread);
        // Fork caps with their adjusters.
        Tube(g["chrome"], x + axis * 0.02f, x + axis * 0.09f, 0.026f, 0.026f, kSides, true);
        Tube(g["gold"], x + axis * 0.09f, x + axis * 0.102f, 0.012f, 0.012f, 8, true);
        // Clip-on bars, grips and weighted ends.
        const Vector3 barRoot = x + axis * 0.02f + ahead * 0.03f;
        const Vector3 barEnd = across * (side * 0.34f) + axis * -0.01f + ahead * 0.09f;
        const Vector3 along = barEnd - barRoot;
        Tube(g["frame"], barRoot, barEnd, 0.012f, 0.012f, 8, true);
        Tube(g["dark"], barEnd - along * 0.35f, barEnd + along * 0.03f, 0.018f, 0.018f, kSides, true);
        Tube(g["chrome"], barEnd + along * 0.03f, barEnd + along * 0.08f, 0.016f, 0.014f, kSides, true);
        // Switch gear inboard of each grip, and a lever in front of it.
        const Vector3 switches = barEnd - along * 0.42f;
        Block(g["dark"], switches, Unit(along), axis, ahead, {0.022f, 0.024f, 0.026f});
        const Vector3 pivot = switches + ahead * 0.03f;
        const Vector3 tip = barEnd + ahead * 0.055f - axis * 0.01f;
        Tube(g["chrome"], pivot, tip, 0.006f, 0.005f, 6, true);
        if (side > 0.0f)
        {
            // The front brake's fluid reservoir above the right switch gear.
            Block(g["glass_tint"], switches + axis * 0.05f + ahead * -0.01f, {0.022f, 0.018f, 0.016f});
        }
    }
}

} // namespace

Vector3 CockpitEye(const sBikeShape& s, int set)
{
    // Over the back of the tank: the first view a little ahead and lower, tucked in; the second sits up.
    const float tankTop = std::max(s.mTank.front().mTop, s.mTank[std::min<size_t>(1, s.mTank.size() - 1)].mTop);
    const float z = s.mTank.back().mZ - (set == 0 ? 0.1f : 0.18f);
    return {0.0f, tankTop + (set == 0 ? 0.22f : 0.27f), z};
}

sCockpitArt BuildCockpitArt(const sBikeShape& shape)
{
    sCockpitArt art;
    // The cockpit is drawn only in its own views: it casts no shadow (the body's does) and is not mirrored.
    for (int part = 0; part < 2; ++part)
    {
        sGroups groups;
        part == 0 ? BuildFixed(shape, groups) : BuildBars(shape, groups);
        RenderFiles::cModelBuilder builder;
        for (auto& [material, group] : groups.mByMaterial)
        {
            if (group.Empty())
                continue;
            const bool seeThrough = material == "glass" || material == "glass_tint";
            const std::string shader = material == "paint" ? "bike_paint" : "lit_object";
            const uint32_t flags = seeThrough ? RenderFiles::eRenderableFlag::kDoubleSided : 0u;
            builder.AddGroup(group, {seeThrough ? "alpha" : "opaque", shader, RenderFiles::MaterialKeyOf(material)},
                             flags, 0);
            art.mTriangles += group.TriangleCount();
        }
        (part == 0 ? art.mFixed : art.mBars) = builder.Finish();
    }
    return art;
}

std::string CockpitParams(const sBikeShape& shape, const std::string& bikeKey)
{
    std::string text = "# The cockpit cameras of " + bikeKey + ": where the rider's eye sits and how the head moves.\n";
    for (int set = 0; set < 2; ++set)
    {
        const Vector3 eye = CockpitEye(shape, set);
        char block[512];
        std::snprintf(block, sizeof(block),
                      "/cockpit/%s/Cam%d:\n'Pos X' = %.4f;\n'Pos Y' = %.4f;\n'Pos Z' = %.4f;\n'FOV' = %.4f;\n"
                      "'Move with rider' = true;\n",
                      bikeKey.c_str(), set + 1, eye.x, eye.y, eye.z, set == 0 ? 1.25f : 1.35f);
        text += block;
    }
    return text;
}

sRgbaImage DashImage()
{
    constexpr uint32_t kWidth = 128, kHeight = 64;
    sRgbaImage image(kWidth, kHeight);
    const auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= int(kWidth) || y >= int(kHeight))
            return;
        uint8_t* p = image.At(uint32_t(x), uint32_t(y));
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            put(int(x), int(y), 10, 10, 12);
    // The rev counter on the left: a ring, ticks round 240 degrees, the last ones red, and the needle at
    // tick-over.
    const float cx = 38.0f, cy = 34.0f;
    for (int y = 0; y < int(kHeight); ++y)
        for (int x = 0; x < 80; ++x)
        {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy, r = std::sqrt(dx * dx + dy * dy);
            if (std::fabs(r - 28.0f) < 1.2f)
                put(x, y, 200, 200, 205);
            if (r < 27.0f && r > 20.0f)
            {
                // Angle from the bottom left round the top to the bottom right, 0 to 1.
                const float a = std::atan2(dx, dy);
                const float t = (kPi - a) / (2.0f * kPi) * 1.5f - 0.25f;
                if (t < 0.0f || t > 1.0f)
                    continue;
                const float tick = t * 13.0f;
                const bool major = std::fabs(tick - std::round(tick)) < 0.08f;
                if (major && r > (std::lround(tick) % 2 == 0 ? 20.0f : 23.0f))
                {
                    if (t > 0.82f)
                        put(x, y, 235, 40, 30);
                    else
                        put(x, y, 235, 235, 240);
                }
                else if (t > 0.82f && r > 25.5f)
                    put(x, y, 200, 30, 25);
            }
        }
    const float needle = 0.12f;
    const float na = kPi - (needle + 0.25f) / 1.5f * 2.0f * kPi;
    for (float k = -4.0f; k < 22.0f; k += 0.25f)
        for (float w = -0.8f; w <= 0.8f; w += 0.4f)
            put(int(cx + std::sin(na) * k + std::cos(na) * w), int(cy + std::cos(na) * k - std::sin(na) * w), 255, 110,
                10);
    for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x)
            if (x * x + y * y <= 9)
                put(int(cx) + x, int(cy) + y, 60, 60, 64);
    // The display on the right: a pale panel with the speed and, below it, the gear in large segments,
    // drawn as the faint unlit segments of a display at rest, since the face does not change.
    for (int y = 10; y < 54; ++y)
        for (int x = 78; x < 122; ++x)
            put(x, y, 150, 178, 160);
    constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const auto digit = [&](int value, int left, int top, int w, int h, int stroke) {
        const uint8_t seg = kSegments[value % 10];
        const int boxes[7][4] = {{0, 0, w, stroke},
                                 {w - stroke, 0, w, h / 2},
                                 {w - stroke, h / 2, w, h},
                                 {0, h - stroke, w, h},
                                 {0, h / 2, stroke, h},
                                 {0, 0, stroke, h / 2},
                                 {0, (h - stroke) / 2, w, (h + stroke) / 2}};
        for (int s2 = 0; s2 < 7; ++s2)
            if (seg & (1 << s2))
                for (int y = boxes[s2][1]; y < boxes[s2][3]; ++y)
                    for (int x = boxes[s2][0]; x < boxes[s2][2]; ++x)
                        put(left + x, top + y, 128, 152, 138);
    };
    digit(8, 84, 14, 8, 13, 2);
    digit(8, 95, 14, 8, 13, 2);
    digit(8, 106, 14, 8, 13, 2);
    digit(8, 97, 31, 12, 20, 3);
    // Warning lights under the rev counter: neutral, indicator, oil.
    const uint8_t lights[3][3] = {{40, 200, 60}, {60, 170, 40}, {210, 60, 40}};
    for (int l = 0; l < 3; ++l)
        for (int y = 57; y < 62; ++y)
            for (int x = 0; x < 6; ++x)
                put(26 + l * 10 + x, y, lights[l][0] / 3, lights[l][1] / 3, lights[l][2] / 3);
    return image;
}

} // namespace Bikes
