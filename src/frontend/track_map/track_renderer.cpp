#include "frontend/track_map/track_renderer.h"

#include "frontend/track_map/track_outlines.h"

#include "frontend/draw/ui_batch.h"

#include "core/format.h"
#include "data/game_tables.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/tweak.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct sRendererTweaks
{
    BoolTweakVariable mConstantUpdates{false, "newfrontend/3DSpline/01: All Constant Updates"};
    FloatTweakVariable mFlagRadius{0.1139f, "newfrontend/3DSpline/Flag/01: Radius", 0.0f, 0.2f};
    FloatTweakVariable mWidthRatio{0.05f, "newfrontend/3DSpline/new/02: Width : Spline Ratio", 0.0f, 10.0f};
    FloatTweakVariable mWidthExtra{0.0f, "newfrontend/3DSpline/new/03: Width : Spline Ratio", 0.0f, 10.0f};
};
sRendererTweaks gRenderer;

/// Six layout settings for every track, all with the same defaults.
class cTrackLayoutTweaks
{
public:
    static constexpr int32_t kPerTrack = 6;
    cTrackLayoutTweaks()
    {
        struct sField
        {
            const char* name;
            float value, min, max;
        };
        const sField fields[kPerTrack] = {
            {"01: Offset X", 0.75f, -1.0f, 1.0f},   {"02: Offset Y", 0.329f, -1.0f, 1.0f},
            {"03: Rotation X", 0.47f, -6.0f, 6.0f}, {"04: Rotation Y", 0.07f, -6.0f, 6.0f},
            {"05: Width", 15.0f, 0.0f, 25.0f},      {"06: Scale", 0.005f, 0.0f, 0.01f},
        };
        mNames.reserve(size_t(kNoTrack * kPerTrack));
        for (int32_t track = 0; track < kNoTrack; ++track)
            for (const sField& field : fields)
            {
                mNames.push_back("/newfrontend/3Dspline/tracks/" + std::to_string(track) + "/" + field.name);
                mVariables.push_back(
                    std::make_unique<FloatTweakVariable>(field.value, mNames.back().c_str(), field.min, field.max));
            }
    }
    float Value(int32_t track, int32_t field) const { return mVariables[size_t(track * kPerTrack + field)]->Value(); }

private:
    std::vector<std::string> mNames; // Reserved whole first: the variables keep pointers to these names.
    std::vector<std::unique_ptr<FloatTweakVariable>> mVariables;
};
const cTrackLayoutTweaks gLayouts;

constexpr float kMarkerFade = 0.05f;
constexpr float kFlagReach = 0.01f; ///< Lap fraction either side of a flag that sets its direction
} // namespace

cUITrackRenderer& UITrackRenderer()
{
    static cUITrackRenderer renderer;
    return renderer;
}

void cUITrackRenderer::GetTrackLayout(SplineLayout& layout, int32_t index)
{
    if (index < 0 || index >= kNoTrack)
        return;
    layout.Set(gLayouts.Value(index, 0), gLayouts.Value(index, 1), gLayouts.Value(index, 2), gLayouts.Value(index, 3),
               gLayouts.Value(index, 5), gLayouts.Value(index, 4));
}

void cUITrackRenderer::SetTrack(int32_t index, bool showMarker)
{
    const TrackOutline* outline = GetOrLoadTrackOutline(index);
    rangeStart = rangeEnd = -1.0f;
    spline.ClearHighlight();
    {
        std::lock_guard guard(lock);
        GetTrackLayout(spline.layout, index);
        GetTrackLayout(shadowSpline.layout, index);
        spline.BuildMesh(outline);
        shadowSpline.BuildMesh(outline);
    }
    markerShown = showMarker;
    markerPosition = 0.0f;
    markerState = eMarker::FadingIn;
    marker.alpha = 0.0f;
    if (showMarker)
        marker.Build();
    trackIndex = index;
    flagCount = 0;
    trackLength = spline.TotalLength();
    framesPerLap = kDefaultFramesPerLap;
}

void cUITrackRenderer::SetHighlightRange(float start, float end)
{
    rangeStart = markerPosition = start;
    rangeEnd = end;
    spline.SetHighlight(start, end);
    spline.BuildMesh(spline.Outline());
}

void cUITrackRenderer::SetHighlightRangeByPoints(MenuPoint a, MenuPoint b)
{
    SetHighlightRange(spline.NearestFraction(a.x, a.y), spline.NearestFraction(b.x, b.y));
}

void cUITrackRenderer::BuildFlag(int32_t i)
{
    const float scale = spline.layout.Scale;
    const Vector3 before = spline.PointAt(flagPositions[i] - kFlagReach, trackLength) * scale;
    const Vector3 after = spline.PointAt(flagPositions[i] + kFlagReach, trackLength) * scale;
    Vector3 along = after - before;
    const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
    along = length > 0.0f ? along * (gRenderer.mFlagRadius.Value() / length) : Vector3{};
    // A quarter turn about y puts the poles either side of the track.
    const Vector3 across{along.z, along.y, -along.x};
    flags[i].Build(across * -1.0f, across);
}

int32_t cUITrackRenderer::AddFlag(float fraction)
{
    if (flagCount >= kMaxFlags)
        return flagCount;
    flagPositions[flagCount] = fraction;
    BuildFlag(flagCount);
    ++flagCount;
    flagsDirty = true;
    return flagCount;
}

void cUITrackRenderer::SetScale(float scale)
{
    std::lock_guard guard(lock);
    // The ribbon keeps its width on screen whatever the scale.
    const float width = (scale > 0.0f ? gRenderer.mWidthRatio.Value() / scale : 0.0f) + gRenderer.mWidthExtra.Value();
    for (c3DSpline* s : {&spline, &shadowSpline})
    {
        s->layout.Scale = scale;
        s->layout.Width = width;
    }
    const TrackOutline* outline = spline.Outline();
    spline.BuildMesh(outline);
    shadowSpline.BuildMesh(outline);
    flagsDirty = true;
}

void cUITrackRenderer::SetOffsets(float x, float y)
{
    for (c3DSpline* s : {&spline, &shadowSpline})
        s->layout.OffsetX = x, s->layout.OffsetY = y;
}

void cUITrackRenderer::FitToRect(MenuPoint topLeft, MenuPoint bottomRight, int32_t align)
{
    std::lock_guard guard(lock);
    spline.ProjectRibbon();
    shadowSpline.ProjectShadow();
    MenuPoint min, max;
    if (!spline.ScreenBounds(min, max))
        return;
    const float ex = max.x - min.x, ey = max.y - min.y;
    const float boxX = bottomRight.x - topLeft.x, boxY = bottomRight.y - topLeft.y;
    if (ex <= 0.0f || ey <= 0.0f || boxX <= 0.0f || boxY <= 0.0f)
        return;
    SetOffsets(0.0f, 0.0f);
    const float scale = spline.layout.Scale;
    SetScale(std::min(scale * boxX / ex, scale * boxY / ey));
    spline.ProjectRibbon();
    spline.ScreenBounds(min, max);
    float ox = (topLeft.x + bottomRight.x) / 2 - (max.x - min.x) / 2 - min.x;
    float oy = (topLeft.y + bottomRight.y) / 2 - (max.y - min.y) / 2 - min.y;
    if (align == MapAlign::kTopLeft || align == MapAlign::kBottomLeft)
        ox = topLeft.x - min.x;
    if (align == MapAlign::kTopRight || align == MapAlign::kBottomRight)
        ox = bottomRight.x - max.x;
    if (align == MapAlign::kTopLeft || align == MapAlign::kTopRight)
        oy = topLeft.y - min.y;
    if (align == MapAlign::kBottomLeft || align == MapAlign::kBottomRight)
        oy = bottomRight.y - max.y;
    SetOffsets(ox, oy);
    flagsDirty = true;
}

void cUITrackRenderer::StepMarker(bool reverse)
{
    const float step = (reverse ? -1.0f : 1.0f) / framesPerLap;
    if (rangeStart >= 0.0f && rangeEnd >= 0.0f)
    {
        switch (markerState)
        {
        case eMarker::FadingIn:
            marker.alpha += kMarkerFade;
            if (marker.alpha > 1.0f)
                marker.alpha = 1.0f, markerState = eMarker::Running;
            break;
        case eMarker::FadingOut:
            marker.alpha -= kMarkerFade;
            markerPosition += step;
            if (marker.alpha < 0.0f)
                marker.alpha = 0.0f, markerPosition = rangeStart, markerState = eMarker::FadingIn;
            break;
        case eMarker::Running: {
            markerPosition += step;
            if (markerPosition > 1.0f)
                markerPosition -= 1.0f;
            const bool left = rangeEnd > rangeStart ? markerPosition > rangeEnd
                                                    : markerPosition >= rangeEnd && markerPosition < rangeStart;
            if (left)
                markerState = eMarker::FadingOut;
            break;
        }
        }
    }
    else
    {
        marker.alpha = 1.0f;
        markerPosition += step;
    }
    if (markerPosition > 1.0f)
        markerPosition -= 1.0f;
    if (markerPosition < 0.0f)
        markerPosition += 1.0f;
}

void cUITrackRenderer::Draw(bool reverse)
{
    std::lock_guard guard(lock);
    if (gRenderer.mConstantUpdates.Value())
    {
        GetTrackLayout(spline.layout, trackIndex);
        GetTrackLayout(shadowSpline.layout, trackIndex);
        spline.BuildMesh(GetTrackOutline(trackIndex));
        shadowSpline.BuildMesh(GetTrackOutline(trackIndex));
    }
    const float offsetX = spline.layout.OffsetX, offsetY = spline.layout.OffsetY;
    shadowSpline.ProjectShadow();
    spline.ProjectRibbon();
    const sSplineMatrices& matrices = spline.Matrices();
    const MenuPoint offset{offsetX, offsetY};
    const float scale = spline.layout.Scale;
    auto placement = [&](float fraction) {
        Matrix44 at;
        const Vector3 p = spline.PointAt(fraction, trackLength) * scale;
        at[3] = {p.x, p.y, p.z, 1.0f};
        Matrix44 lifted;
        MatrixMultiply(lifted, at, matrices.lift);
        return lifted;
    };
    if (markerShown)
    {
        const Matrix44 at = placement(markerPosition);
        StepMarker(reverse);
        marker.Project(at, matrices, offset);
    }
    if (flagsDirty || gRenderer.mConstantUpdates.Value())
    {
        for (int32_t i = 0; i < flagCount; ++i)
        {
            BuildFlag(i);
            flags[i].Project(placement(flagPositions[i]), matrices, offset);
        }
        flagsDirty = false;
    }
    shadowSpline.Draw();
    spline.Draw();
    if (!UIBatch::EnterUntextured())
        return;
    for (int32_t i = 0; i < flagCount; ++i)
        flags[i].DrawPart(FlagPart::kFarPole);
    if (markerShown)
        marker.Draw();
    for (int32_t i = 0; i < flagCount; ++i)
    {
        flags[i].DrawPart(FlagPart::kNearPole);
        flags[i].DrawPart(FlagPart::kCloth);
    }
    SetOffsets(offsetX, offsetY);
}

void DrawTrackMapInBox(int32_t track, bool reverse, MenuPoint topLeft, MenuPoint bottomRight)
{
    static int32_t shownTrack = -1;
    static MenuPoint shownTopLeft, shownBottomRight;
    cUITrackRenderer& renderer = UITrackRenderer();
    if (track != shownTrack || topLeft.x != shownTopLeft.x || topLeft.y != shownTopLeft.y ||
        bottomRight.x != shownBottomRight.x || bottomRight.y != shownBottomRight.y)
    {
        shownTrack = track, shownTopLeft = topLeft, shownBottomRight = bottomRight;
        renderer.SetTrack(track, true);
        renderer.FitToRect(topLeft, bottomRight, MapAlign::kCentred);
    }
    if (renderer.Ribbon().VertexCount() > 0)
        renderer.Draw(reverse);
}
