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

/// The dash image, its rev counter and its readouts, in texels of the image (y down).
constexpr uint32_t kDashWidth = 128, kDashHeight = 64;
constexpr float kDialX = 38.0f, kDialY = 33.0f, kDialRadius = 27.0f;
/// The scale runs clockwise from lower left to lower right: angles clockwise from straight up.
constexpr float kDialStart = -2.0f * kPi / 3.0f, kDialSweep = 4.0f * kPi / 3.0f;
constexpr float kDialRevs = 14000.0f, kRedLine = 12000.0f; ///< At the end of the scale; where it turns red

/// A seven-segment digit's box in the image and its stroke.
struct sReadoutCell
{
    float mLeft, mTop, mWidth, mHeight, mStroke;
};
/// Speed hundreds, tens and units, then the gear, as the readout models are listed.
constexpr sReadoutCell kReadoutCells[kReadoutCount] = {
    {84, 14, 8, 13, 2}, {95, 14, 8, 13, 2}, {106, 14, 8, 13, 2}, {97, 31, 12, 20, 3}};

/// Segments a to g as bits 0 to 6, of the digits and, at 10, the "N" of neutral.
uint8_t ReadoutSegments(int32_t value)
{
    constexpr uint8_t kSegments[11] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x37};
    return value >= 0 && value < 11 ? kSegments[value] : 0;
}

struct sSegmentBox
{
    float mLeft, mTop, mRight, mBottom;
};
sSegmentBox SegmentBox(const sReadoutCell& c, int segment)
{
    const float w = c.mWidth, h = c.mHeight, st = c.mStroke, half = std::floor(h / 2.0f);
    const sSegmentBox boxes[7] = {{0, 0, w, st},
                                  {w - st, 0, w, half},
                                  {w - st, half, w, h},
                                  {0, h - st, w, h},
                                  {0, half, st, h},
                                  {0, 0, st, half},
                                  {0, std::floor((h - st) / 2.0f), w, std::floor((h + st) / 2.0f)}};
    const sSegmentBox& b = boxes[segment];
    return {c.mLeft + b.mLeft, c.mTop + b.mTop, c.mLeft + b.mRight, c.mTop + b.mBottom};
}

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

/// The clocks' face: a quad on a housing on the fairing under the screen, tilted towards the eye, showing
/// the whole dash image.
struct sClockFace
{
    Vector3 mCentre, mNormal, mRight, mUp;
    static constexpr float kHalfWidth = 0.1f, kHalfHeight = 0.05f;

    /// Bike space of the point (x, y) of the dash image, lifted off the face by `lift` metres.
    Vector3 Point(float x, float y, float lift) const
    {
        // The engine's frame is left-handed: from the saddle +x lies to the left, so the image's x runs to -x.
        return mCentre + mNormal * lift + mRight * (kHalfWidth * (1.0f - 2.0f * x / float(kDashWidth))) +
               mUp * (kHalfHeight * (1.0f - 2.0f * y / float(kDashHeight)));
    }
};

sClockFace ClockFace(const sBikeShape& s)
{
    sClockFace face;
    const float z = s.mScreen[2] - 0.08f;
    face.mCentre = Vector3(0.0f, TopAt(s.mFairing, z) + 0.045f, z);
    face.mNormal = Unit(CockpitEye(s, 0) - face.mCentre);
    face.mRight = Vector3(1.0f, 0.0f, 0.0f);
    face.mUp = Unit(Cross(face.mRight, face.mNormal));
    return face;
}

/// Where the face's image, the readouts' segments and the rev counter's needle sit above the housing.
constexpr float kFaceLift = 0.0015f, kSegmentLift = 0.003f, kNeedleLift = 0.0045f;

void BuildClocks(const sBikeShape& s, sGroups& g)
{
    const sClockFace f = ClockFace(s);
    const float hw = sClockFace::kHalfWidth, hh = sClockFace::kHalfHeight;
    Block(g["dark"], f.mCentre - f.mNormal * 0.02f, f.mRight, f.mNormal, f.mUp, {hw + 0.012f, 0.02f, hh + 0.012f});
    TexturedQuad(g["dash"], f.mCentre + f.mNormal * kFaceLift, f.mRight * -1.0f, f.mUp, hw, hh, f.mNormal);
    // The dash: a dark panel from the clocks forward to the screen's foot, over the fairing's top. It
    // starts a little ahead of the clocks so as not to hide the bottom of their face.
    const float back = f.mCentre.z + 0.02f, front = s.mScreen[0];
    const Vector3 dash(0.0f, TopAt(s.mFairing, 0.5f * (back + front)) + 0.005f, 0.5f * (back + front));
    Block(g["dark"], dash, {hw + 0.012f, 0.01f, 0.5f * (front - back)});
}

/// The needle at rest (no revs), from its pivot: a tapered blade with a counterweight and a hub cap.
RenderFiles::sModelRecord BuildNeedle(const sClockFace& f, size_t& triangles)
{
    const float texel = 2.0f * sClockFace::kHalfWidth / float(kDashWidth);
    const float a = kDialStart;
    // Image directions into bike space: the image's x runs to -x, its y down the face.
    const Vector3 along = (f.mRight * -std::sin(a) + f.mUp * std::cos(a)) * texel;
    const Vector3 across = Cross(f.mNormal, along);
    sMeshGroup blade, hub;
    const Vector3 n = f.mNormal;
    const uint32_t tail0 = Vert(blade, along * -5.0f + across * 1.8f, n, 0.5f, 0.5f);
    const uint32_t tail1 = Vert(blade, along * -5.0f - across * 1.8f, n, 0.5f, 0.5f);
    const uint32_t tip0 = Vert(blade, along * (kDialRadius - 3.0f) - across * 0.6f, n, 0.5f, 0.5f);
    const uint32_t tip1 = Vert(blade, along * (kDialRadius - 3.0f) + across * 0.6f, n, 0.5f, 0.5f);
    FaceQuad(blade, tail0, tail1, tip0, tip1);
    Tube(hub, {}, n * 0.002f, texel * 3.5f, texel * 3.0f, 12, true);
    RenderFiles::cModelBuilder builder;
    builder.AddGroup(blade, {"opaque", kPartShader, RenderFiles::MaterialKeyOf("needle")}, 0);
    builder.AddGroup(hub, {"opaque", kPartShader, RenderFiles::MaterialKeyOf("dark")}, 0);
    triangles += blade.TriangleCount() + hub.TriangleCount();
    return builder.Finish();
}

/// One digit of a readout: the lit segments of each value drawn at the level of that value, 0 to 9, and
/// an "N" at level 10; other levels draw nothing.
RenderFiles::sModelRecord BuildReadout(const sClockFace& f, const sReadoutCell& cell, size_t& triangles)
{
    RenderFiles::cModelBuilder builder;
    for (int32_t level = 0; level < kReadoutBlank; ++level)
    {
        sMeshGroup lit;
        const uint8_t segments = ReadoutSegments(level);
        for (int s = 0; s < 7; ++s)
        {
            if ((segments & (1 << s)) == 0)
                continue;
            const sSegmentBox b = SegmentBox(cell, s);
            const uint32_t p0 = Vert(lit, f.Point(b.mLeft, b.mTop, kSegmentLift), f.mNormal, 0.5f, 0.5f);
            const uint32_t p1 = Vert(lit, f.Point(b.mRight, b.mTop, kSegmentLift), f.mNormal, 0.5f, 0.5f);
            const uint32_t p2 = Vert(lit, f.Point(b.mRight, b.mBottom, kSegmentLift), f.mNormal, 0.5f, 0.5f);
            const uint32_t p3 = Vert(lit, f.Point(b.mLeft, b.mBottom, kSegmentLift), f.mNormal, 0.5f, 0.5f);
            FaceQuad(lit, p0, p1, p2, p3);
        }
        builder.AddGroup(lit, {"opaque", kPartShader, RenderFiles::MaterialKeyOf("segment")}, 0, level);
        triangles += lit.TriangleCount();
    }
    return builder.Finish();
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
        const Vector3 barEnd = BarEnd(s, barRoot, 0.16f, side);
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
            const std::string shader = material == "paint" ? "bike_paint" : kPartShader;
            const uint32_t flags = seeThrough ? RenderFiles::eRenderableFlag::kDoubleSided : 0u;
            builder.AddGroup(group, {seeThrough ? "alpha" : "opaque", shader, RenderFiles::MaterialKeyOf(material)},
                             flags, 0);
            art.mTriangles += group.TriangleCount();
        }
        (part == 0 ? art.mFixed : art.mBars) = builder.Finish();
    }
    const sClockFace face = ClockFace(shape);
    art.mNeedle = BuildNeedle(face, art.mTriangles);
    for (size_t i = 0; i < kReadoutCount; ++i)
        art.mReadouts[i] = BuildReadout(face, kReadoutCells[i], art.mTriangles);
    const Vector3 pivot = face.Point(kDialX, kDialY, kNeedleLift);
    char rig[256];
    std::snprintf(rig, sizeof(rig), "needle %.4f %.4f %.4f\nneedle_axis %.4f %.4f %.4f\nneedle_sweep %.1f %.4f\n",
                  pivot.x, pivot.y, pivot.z, face.mNormal.x, face.mNormal.y, face.mNormal.z, kDialRevs, kDialSweep);
    art.mRig = rig;
    return art;
}

const char* ReadoutName(size_t readout)
{
    static const char* const kNames[kReadoutCount] = {"cockpit_speed_100", "cockpit_speed_10", "cockpit_speed_1",
                                                      "cockpit_gear"};
    return readout < kReadoutCount ? kNames[readout] : "";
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
    sRgbaImage image(kDashWidth, kDashHeight);
    const auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= int(kDashWidth) || y >= int(kDashHeight))
            return;
        uint8_t* p = image.At(uint32_t(x), uint32_t(y));
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    for (uint32_t y = 0; y < kDashHeight; ++y)
        for (uint32_t x = 0; x < kDashWidth; ++x)
            put(int(x), int(y), 10, 10, 12);
    // The rev counter on the left: a ring open at the bottom, a tick every thousand revs with longer ones
    // on the even thousands, and a red band from the red line. Its needle is a model of its own.
    const float redFrom = kRedLine / kDialRevs;
    const float ticks = kDialRevs / 1000.0f;
    for (int y = 0; y < int(kDashHeight); ++y)
        for (int x = 0; x < 78; ++x)
        {
            const float dx = float(x) + 0.5f - kDialX, dy = float(y) + 0.5f - kDialY;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float t = (std::atan2(dx, -dy) - kDialStart) / kDialSweep;
            if (t < -0.01f || t > 1.01f)
                continue;
            if (std::fabs(r - kDialRadius) < 0.9f)
                put(x, y, 190, 190, 196);
            const float tick = t * ticks;
            const long major = std::lround(tick);
            // Ticks a little over a texel wide at any radius.
            const bool onTick = std::fabs(tick - float(major)) * kDialSweep / ticks * r < 0.8f;
            const float inner = kDialRadius - (major % 2 == 0 ? 6.5f : 4.0f);
            const bool red = t >= redFrom - 0.002f;
            if (onTick && r > inner && r < kDialRadius - 1.0f)
                red ? put(x, y, 240, 50, 36) : put(x, y, 236, 236, 240);
            else if (red && r > kDialRadius - 3.0f && r < kDialRadius - 1.0f)
                put(x, y, 190, 30, 24);
        }
    // The display on the right: a pale panel for the speed and, below it, the gear, with the faint unlit
    // segments of a display; the lit ones are models drawn over it.
    for (int y = 10; y < 54; ++y)
        for (int x = 78; x < 122; ++x)
            put(x, y, 150, 178, 160);
    for (const sReadoutCell& cell : kReadoutCells)
        for (int s = 0; s < 7; ++s)
        {
            const sSegmentBox b = SegmentBox(cell, s);
            for (int y = int(b.mTop); y < int(b.mBottom); ++y)
                for (int x = int(b.mLeft); x < int(b.mRight); ++x)
                    put(x, y, 132, 158, 143);
        }
    // Warning lights under the rev counter: neutral, indicator, oil.
    const uint8_t lights[3][3] = {{40, 200, 60}, {60, 170, 40}, {210, 60, 40}};
    for (int l = 0; l < 3; ++l)
        for (int y = 55; y < 60; ++y)
            for (int x = 0; x < 6; ++x)
                put(26 + l * 10 + x, y, lights[l][0] / 3, lights[l][1] / 3, lights[l][2] / 3);
    return image;
}

} // namespace Bikes
