#include "race/reposition.h"

#include "physics/surface.h"
#include "race/loaded_track.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kRoadScanStep = 0.25f; ///< Metres between the ground samples across a node
constexpr float kRoadScanReach = 3.0f; ///< Metres above and below a sample that its ground is looked for
constexpr float kLaneStep = 2.5f;      ///< Metres between the places tried across the road
constexpr int kNodesAhead = 6;         ///< Nodes further along that are tried when the road is full

/// Metres from the centre to the road's edge, walking along the side by sign (+1 right, -1 left) no
/// further than the extent. The edge lies somewhere between the last road sample and the next one, or on
/// the last one itself: the sample before that is taken, so the road surely reaches it.
float RoadReach(const cLoadedTrack& track, const sSplinePoint& at, float sign, float extent)
{
    float reach = 0.0f;
    for (float d = kRoadScanStep; d <= extent; d += kRoadScanStep)
    {
        const Vector3 sample = at.mPosition + at.mSide * (sign * d);
        if (!IsRoadSurface(track.GroundSurfaceAt(sample, kRoadScanReach)))
            break;
        reach = d - kRoadScanStep;
    }
    return reach;
}

bool ClearOfOthers(const Vector3& point, std::span<const Vector3> others)
{
    for (const Vector3& other : others)
    {
        const float dx = other.x - point.x;
        const float dz = other.z - point.z;
        if (dx * dx + dz * dz < kBikeClearance * kBikeClearance)
            return false;
    }
    return true;
}

/// The point at a node, offset metres right of the centre, within the road span's margins.
sRepositionPoint PointOnRoad(const TrackSpline& spline, int node, const sRoadSpan& road, float offset)
{
    const sSplinePoint& at = spline.Point(node);
    // A road narrower than two margins keeps its middle.
    const float left = road.mLeft + kWallMargin;
    const float right = road.mRight - kWallMargin;
    const float metres = left <= right ? std::clamp(offset, left, right) : 0.5f * (road.mLeft + road.mRight);
    sRepositionPoint point;
    point.mPosition = at.mPosition + at.mSide * metres + at.mUp * kRepositionLift;
    point.mForward = at.mForward;
    point.mNode = node;
    return point;
}
} // namespace

sRepositionPoint RepositionPointAt(const TrackSpline& spline, int node, float lateral)
{
    sRepositionPoint point;
    if (spline.Count() == 0)
        return point;
    node = std::clamp(node, 0, spline.Count() - 1);
    const sSplinePoint& at = spline.Point(node);
    // Metres from the centre, kept off both edges; a track narrower than two margins keeps the centre.
    const float left = std::min(0.0f, at.mLeftExtent + kWallMargin);
    const float right = std::max(0.0f, at.mRightExtent - kWallMargin);
    const float metres = lateral < 0.0f ? -lateral * at.mLeftExtent : lateral * at.mRightExtent;
    const float offset = std::clamp(metres, left, right);
    point.mPosition = at.mPosition + at.mSide * offset + at.mUp * kRepositionLift;
    point.mForward = at.mForward;
    point.mNode = node;
    return point;
}

bool IsRoadSurface(int32_t surface)
{
    const eSurface s = static_cast<eSurface>(surface);
    return s == eSurface::Track || s == eSurface::DarkTrack || s == eSurface::Jump;
}

sRoadSpan RoadSpanAt(const cLoadedTrack& track, int node)
{
    const TrackSpline& spline = track.Spline();
    const sSplinePoint& at = spline.Point(std::clamp(node, 0, spline.Count() - 1));
    if (!IsRoadSurface(track.GroundSurfaceAt(at.mPosition, kRoadScanReach)))
        return {at.mLeftExtent, at.mRightExtent};
    return {-RoadReach(track, at, -1.0f, -at.mLeftExtent), RoadReach(track, at, 1.0f, at.mRightExtent)};
}

sRepositionPoint FindRepositionPoint(const cLoadedTrack& track, int node, float lateral, int direction,
                                     std::span<const Vector3> others)
{
    const TrackSpline& spline = track.Spline();
    if (spline.Count() == 0)
        return {};
    node = std::clamp(node, 0, spline.Count() - 1);
    const sRepositionPoint first = PointOnRoad(spline, node, RoadSpanAt(track, node), lateral);
    if (ClearOfOthers(first.mPosition, others))
        return first;
    const int step = direction < 0 ? -1 : 1;
    for (int ahead = 0; ahead <= kNodesAhead; ++ahead)
    {
        const int at = ((node + step * ahead) % spline.Count() + spline.Count()) % spline.Count();
        const sRoadSpan road = RoadSpanAt(track, at);
        // Outwards from where the bike was, one lane each way in turn.
        const float from = spline.Lateral(at, first.mPosition);
        const int lanes = static_cast<int>(std::ceil((road.mRight - road.mLeft) / kLaneStep));
        for (int lane = 0; lane <= lanes; ++lane)
            for (const float sign : {1.0f, -1.0f})
            {
                const sRepositionPoint point = PointOnRoad(spline, at, road, from + sign * kLaneStep * lane);
                if (ClearOfOthers(point.mPosition, others))
                    return point;
            }
    }
    return first;
}
