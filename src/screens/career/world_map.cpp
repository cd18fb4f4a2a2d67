#include "screens/career/world_map.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/track_map/spline_projection.h"
#include "render/legacy/primitive_batch.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/tweak.h"

#include "storage/files/handles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr uint32_t kRegionRecordBytes = 16 + 4 * 3 + 4 + 4 * kWorldMapCountries;
constexpr float kStepFraction = 0.05f;
constexpr float kFadePerDraw = 1.0f / 45.0f;
constexpr int kWindowSides = 48;
constexpr float kPi = 3.14159265f;

struct sMapLayout
{
    FloatTweakVariable mWindowX{0.40f, "frontend/kv_status/zoom_window_x", -1.0f, 2.0f};
    FloatTweakVariable mWindowY{0.575f, "frontend/kv_status/zoom_window_y", 0.0f, 0.75f};
    FloatTweakVariable mRadius{0.105f, "frontend/kv_status/zoom_window_radius", 0.0f, 0.5f};
    FloatTweakVariable mBackAlpha{0.85f, "newfrontend/worldmap/01: Back Alpha", 0.0f, 1.0f};
    FloatTweakVariable mHighlightSize{0.008f, "newfrontend/worldmap/03: Map Highlight Size", 0.0f, 0.1f};
    FloatTweakVariable mSwirlSize[3] = {{1.7f, "newfrontend/worldmap/04: Swirl 1 Size", 0.0f, 10.0f},
                                        {2.4f, "newfrontend/worldmap/05: Swirl 2 Size", 0.0f, 10.0f},
                                        {3.1f, "newfrontend/worldmap/06: Swirl 3 Size", 0.0f, 10.0f}};
    FloatTweakVariable mSwirlStart[3] = {{0.0f, "newfrontend/worldmap/rotation_start/01: Swirl 1", -20.0f, 20.0f},
                                         {2.0f, "newfrontend/worldmap/rotation_start/02: Swirl 2", -20.0f, 20.0f},
                                         {4.0f, "newfrontend/worldmap/rotation_start/03: Swirl 3", -20.0f, 20.0f}};
    FloatTweakVariable mSwirlEnd[3] = {{6.28f, "newfrontend/worldmap/rotation_end/01: Swirl 1", -20.0f, 20.0f},
                                       {-4.0f, "newfrontend/worldmap/rotation_end/02: Swirl 2", -20.0f, 20.0f},
                                       {10.0f, "newfrontend/worldmap/rotation_end/03: Swirl 3", -20.0f, 20.0f}};
};
sMapLayout gLayout;

float gExtremeColour[3] = {1.0f, 0.55f, 0.1f};
float gKvColour[3] = {0.2f, 0.55f, 1.0f};
float gBackColour[3] = {0.03f, 0.06f, 0.14f};
float gOtherColour[3] = {0.75f, 0.78f, 0.82f};
ColourTweakVariable gExtremeColourVariable("newfrontend/worldmap/mapcolours/01: Extreme Colour", gExtremeColour);
ColourTweakVariable gKvColourVariable("newfrontend/worldmap/mapcolours/02: Kv Colour", gKvColour);
ColourTweakVariable gBackColourVariable("newfrontend/worldmap/mapcolours/03: Kv Back Colour", gBackColour);
ColourTweakVariable gOtherColourVariable("newfrontend/worldmap/mapcolours/04: Other Colour", gOtherColour);

uint32_t Word(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float Float(const uint8_t* b)
{
    const uint32_t bits = Word(b);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadAll(const char* path, std::vector<uint8_t>& bytes, const char* what)
{
    if (ReadFileBytesQuiet(path, bytes))
        return true;
    DebugPrintf("World map: %s %s is missing; the status screen shows no map\n", what, path);
    return false;
}

bool Refuse(const char* path, const char* reason)
{
    DebugPrintf("World map: %s %s; the status screen shows no map\n", path, reason);
    return false;
}

float Cross(MenuPoint a, MenuPoint b, MenuPoint c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void Emit(MenuPoint a, MenuPoint b, MenuPoint c, const float rgb[3], float alpha)
{
    const sUIVertex va = ScreenVertex(a, rgb[0], rgb[1], rgb[2], alpha);
    const sUIVertex vb = ScreenVertex(b, rgb[0], rgb[1], rgb[2], alpha);
    const sUIVertex vc = ScreenVertex(c, rgb[0], rgb[1], rgb[2], alpha);
    PrimDrawTriangle(&va, &vb, &vc);
}

std::vector<MenuPoint> WindowPolygon(MenuPoint centre, float radius)
{
    std::vector<MenuPoint> window(kWindowSides);
    for (int i = 0; i < kWindowSides; ++i)
    {
        const float angle = 2.0f * kPi * float(i) / float(kWindowSides);
        window[size_t(i)] = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    }
    return window;
}

/// A ring between two radii over an arc, as triangles.
void DrawArc(MenuPoint centre, float inner, float outer, float from, float span, const float rgb[3], float alpha)
{
    const int kSteps = std::max(8, int(std::fabs(span) / (2.0f * kPi) * float(kWindowSides)));
    for (int i = 0; i < kSteps; ++i)
    {
        const float a0 = from + span * float(i) / kSteps, a1 = from + span * float(i + 1) / kSteps;
        const MenuPoint p0{centre.x + inner * std::cos(a0), centre.y + inner * std::sin(a0)};
        const MenuPoint p1{centre.x + outer * std::cos(a0), centre.y + outer * std::sin(a0)};
        const MenuPoint p2{centre.x + inner * std::cos(a1), centre.y + inner * std::sin(a1)};
        const MenuPoint p3{centre.x + outer * std::cos(a1), centre.y + outer * std::sin(a1)};
        Emit(p0, p1, p3, rgb, alpha);
        Emit(p0, p3, p2, rgb, alpha);
    }
}

} // namespace

bool ReadMapMesh(const char* path, std::vector<MenuPoint>& triangles)
{
    triangles.clear();
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes, "the mesh"))
        return false;
    if (bytes.size() < 4)
        return Refuse(path, "is too short for its count");
    const uint64_t count = Word(bytes.data());
    if (bytes.size() != 4 + count * 3 * 8)
        return Refuse(path, "does not hold the triangles its count gives");
    triangles.resize(size_t(count) * 3);
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        triangles[i] = {Float(&bytes[4 + i * 8]), Float(&bytes[8 + i * 8])};
        if (!std::isfinite(triangles[i].x) || !std::isfinite(triangles[i].y))
        {
            triangles.clear();
            return Refuse(path, "holds a point that is not a number");
        }
    }
    return true;
}

bool ReadMapRegions(const char* path, std::vector<sMapRegion>& regions, int32_t& fallback)
{
    regions.clear();
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes, "the region table"))
        return false;
    if (bytes.size() < 8)
        return Refuse(path, "is too short for its count");
    const uint32_t count = Word(bytes.data());
    fallback = int32_t(Word(&bytes[4]));
    if (count == 0 || count > uint32_t(kWorldMapRegions) || bytes.size() != 8 + count * kRegionRecordBytes)
        return Refuse(path, "does not hold 1 to 17 whole regions");
    if (fallback < 0 || uint32_t(fallback) >= count)
        return Refuse(path, "names a fallback region it does not hold");
    regions.resize(count);
    for (uint32_t r = 0; r < count; ++r)
    {
        const uint8_t* b = &bytes[8 + r * kRegionRecordBytes];
        sMapRegion& region = regions[r];
        std::memcpy(region.mName, b, sizeof region.mName);
        region.mName[sizeof region.mName - 1] = 0;
        region.mView = {Float(b + 16), Float(b + 20)};
        region.mZoom = Float(b + 24);
        region.mCodeCount = int32_t(Word(b + 28));
        if (!std::isfinite(region.mView.x) || !std::isfinite(region.mView.y) || !(region.mZoom >= 0.5f) ||
            !(region.mZoom <= 50.0f) || region.mCodeCount < 0 || region.mCodeCount > kWorldMapCountries)
        {
            regions.clear();
            return Refuse(path, "holds a region out of range");
        }
        for (int c = 0; c < kWorldMapCountries; ++c)
        {
            std::memcpy(region.mCodes[c], b + 32 + c * 4, 4);
            region.mCodes[c][3] = 0;
        }
    }
    return true;
}

bool ReadTrackCentres(const char* path, std::array<MenuPoint, kWorldMapTracks>& centres)
{
    centres = {};
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes, "the track centres"))
        return false;
    if (bytes.size() < 4)
        return Refuse(path, "is too short for its count");
    const uint64_t count = Word(bytes.data());
    if (bytes.size() != 4 + count * 12)
        return Refuse(path, "does not hold the records its count gives");
    for (uint64_t i = 0; i < std::min<uint64_t>(count, kWorldMapTracks); ++i)
    {
        const uint8_t* b = &bytes[4 + i * 12];
        const MenuPoint p{Float(b + 8), Float(b + 4)};
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Refuse(path, "holds a centre that is not a number");
        centres[i] = p;
    }
    return true;
}

void cWorldMap::Load(const char* folder)
{
    if (mTried)
        return;
    mTried = true;
    char path[160];
    StrFormat(path, sizeof path, "%s/regions.table", folder);
    if (!ReadMapRegions(path, mRegions, mFallback))
        return;
    StrFormat(path, sizeof path, "%s/restofworld.mesh", folder);
    if (!ReadMapMesh(path, mRest))
        return;
    for (int32_t r = 0; r < RegionCount(); ++r)
    {
        StrFormat(path, sizeof path, "%s/region_%02d.mesh", folder, r);
        if (!ReadMapMesh(path, mRegions[size_t(r)].mTriangles))
            return;
    }
    StrFormat(path, sizeof path, "%s/tracks.centers", folder);
    if (!ReadTrackCentres(path, mCentres))
        return;
    mReady = true;
}

const sMapRegion& cWorldMap::Region(int32_t index) const
{
    static const sMapRegion kNone;
    return index >= 0 && index < RegionCount() ? mRegions[size_t(index)] : kNone;
}

int32_t cWorldMap::RegionOfCountry(const char* code) const
{
    if (code)
        for (int32_t r = 0; r < RegionCount(); ++r)
            for (int32_t c = 0; c < mRegions[size_t(r)].mCodeCount; ++c)
                if (std::strcmp(mRegions[size_t(r)].mCodes[c], code) == 0)
                    return r;
    return mFallback;
}

MenuPoint cWorldMap::TrackCentre(int32_t trackId) const
{
    return trackId >= 0 && trackId < kWorldMapTracks ? mCentres[size_t(trackId)] : MenuPoint{};
}

cWorldMap& WorldMap()
{
    static cWorldMap map;
    return map;
}

std::vector<MenuPoint> ClipToConvex(const MenuPoint triangle[3], const std::vector<MenuPoint>& window)
{
    std::vector<MenuPoint> polygon(triangle, triangle + 3);
    if (window.size() < 3)
        return {};
    // Either winding: a point is inside an edge when it lies on the same side as the window's centre.
    const float sense = Cross(window[0], window[1], window[2]) >= 0.0f ? 1.0f : -1.0f;
    std::vector<MenuPoint> next;
    for (size_t e = 0; e < window.size() && !polygon.empty(); ++e)
    {
        const MenuPoint a = window[e], b = window[(e + 1) % window.size()];
        next.clear();
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const MenuPoint p = polygon[i], q = polygon[(i + 1) % polygon.size()];
            const float dp = sense * Cross(a, b, p), dq = sense * Cross(a, b, q);
            if (dp >= 0.0f)
                next.push_back(p);
            if ((dp >= 0.0f) != (dq >= 0.0f))
            {
                const float t = dp / (dp - dq);
                next.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        polygon.swap(next);
    }
    return polygon.size() >= 3 ? polygon : std::vector<MenuPoint>{};
}

void cStatusMapView::Enter(const cWorldMap& map, int32_t region, MenuPoint highlight)
{
    const sMapRegion& r = map.Region(region);
    mOffset = {-r.mView.x, -r.mView.y};
    mZoom = 1.0f;
    mHighlight = {-highlight.x, -highlight.y};
    mFade = -1.0f;
    mSwirl = 0.0f;
}

void cStatusMapView::Step(const cWorldMap& map, int32_t region, MenuPoint highlight)
{
    const sMapRegion& r = map.Region(region);
    mOffset.x += (-r.mView.x - mOffset.x) * kStepFraction;
    mOffset.y += (-r.mView.y - mOffset.y) * kStepFraction;
    mZoom += (r.mZoom - mZoom) * kStepFraction;
    mHighlight.x += (-highlight.x - mHighlight.x) * kStepFraction;
    mHighlight.y += (-highlight.y - mHighlight.y) * kStepFraction;
}

MenuPoint cStatusMapView::ToScreen(MenuPoint p) const
{
    // At zoom 1 the world's width (two map units) fills the window's diameter; north is up.
    const float scale = mZoom * gLayout.mRadius.Value();
    return {gLayout.mWindowX.Value() + (p.x + mOffset.x) * scale, gLayout.mWindowY.Value() - (p.y + mOffset.y) * scale};
}

void cStatusMapView::Draw(const cWorldMap& map, int32_t region, bool street)
{
    mFade = std::min(mFade + kFadePerDraw, 1.0f);
    if (mFade > 0.2f)
        mSwirl = std::min(mSwirl + (mSwirl < 1.0f ? 1.0f / 90.0f : 1.0f / 900.0f), 2.0f);
    if (!map.Ready() || !UIBatch::EnterUntextured())
        return;
    // The land fades in from the first draw so that the zoom onto the region is seen; the round's mark
    // waits until the fade has passed 0.
    const float land = std::clamp(mFade + 1.0f, 0.0f, 1.0f);
    const float alpha = std::clamp(mFade, 0.0f, 1.0f);
    const MenuPoint centre{gLayout.mWindowX.Value(), gLayout.mWindowY.Value()};
    const float radius = gLayout.mRadius.Value();
    const std::vector<MenuPoint> window = WindowPolygon(centre, radius);
    // The sea, then a rim around it.
    for (int i = 0; i < kWindowSides; ++i)
        Emit(centre, window[size_t(i)], window[size_t(i + 1) % kWindowSides], gBackColour,
             gLayout.mBackAlpha.Value() * land);
    DrawArc(centre, radius, radius * 1.03f, 0.0f, 2.0f * kPi, gOtherColour, 0.9f);
    const float other[3] = {gOtherColour[0] * 0.5f, gOtherColour[1] * 0.5f, gOtherColour[2] * 0.5f};
    auto drawMesh = [&](const std::vector<MenuPoint>& triangles, const float rgb[3]) {
        // A triangle wholly within the window's inscribed circle needs no clipping.
        const float inner = radius * std::cos(kPi / kWindowSides);
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        {
            const MenuPoint t[3] = {ToScreen(triangles[i]), ToScreen(triangles[i + 1]), ToScreen(triangles[i + 2])};
            bool inside = true;
            float minX = t[0].x, maxX = t[0].x, minY = t[0].y, maxY = t[0].y;
            for (const MenuPoint& p : t)
            {
                inside = inside && std::hypot(p.x - centre.x, p.y - centre.y) <= inner;
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
            if (maxX < centre.x - radius || minX > centre.x + radius || maxY < centre.y - radius ||
                minY > centre.y + radius)
                continue;
            if (inside)
            {
                Emit(t[0], t[1], t[2], rgb, land);
                continue;
            }
            const std::vector<MenuPoint> clipped = ClipToConvex(t, window);
            for (size_t k = 1; k + 1 < clipped.size(); ++k)
                Emit(clipped[0], clipped[k], clipped[k + 1], rgb, land);
        }
    };
    drawMesh(map.RestOfWorld(), other);
    for (int32_t r = 0; r < map.RegionCount(); ++r)
        if (r != region)
            drawMesh(map.Region(r).mTriangles, other);
    drawMesh(map.Region(region).mTriangles, street ? gExtremeColour : gKvColour);
    // The round's mark: a dot and three arcs turning from their start angles to their end angles.
    const MenuPoint mark = ToScreen({-mHighlight.x, -mHighlight.y});
    if (alpha <= 0.0f || std::hypot(mark.x - centre.x, mark.y - centre.y) > radius)
        return;
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float size = gLayout.mHighlightSize.Value();
    DrawArc(mark, 0.0f, size, 0.0f, 2.0f * kPi, white, alpha);
    const float s = std::sin(std::min(mSwirl, 1.0f) * kPi * 0.5f) + std::max(mSwirl - 1.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        const float turn = (1.0f - s) * gLayout.mSwirlStart[i].Value() + s * gLayout.mSwirlEnd[i].Value();
        const float r = size * gLayout.mSwirlSize[i].Value();
        DrawArc(mark, r * 0.85f, r, turn, kPi * 0.6f, white, alpha * 0.8f);
    }
}
