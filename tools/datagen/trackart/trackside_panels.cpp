#include "trackart/trackside_panels.h"

#include "trackart/noise.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace TrackArt
{

namespace
{

Vector3 Level(const Vector3& v)
{
    return Unit(Vector3(v.x, 0, v.z));
}

bool IsStreet(const cTrackGeometry& track)
{
    return track.Description().mKind == eTrackKind::Street;
}

/// Whether the segment a-b meets the triangle p0-p1-p2.
bool SegmentMeetsTriangle(const Vector3& a, const Vector3& b, const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    const Vector3 d = b - a;
    const Vector3 e1 = p1 - p0, e2 = p2 - p0;
    const Vector3 h = Cross3(d, e2);
    const float det = Dot3(e1, h);
    if (std::fabs(det) < 1e-9f)
        return false;
    const Vector3 s = a - p0;
    const float u = Dot3(s, h) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3 q = Cross3(s, e1);
    const float v = Dot3(d, q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = Dot3(e2, q) / det;
    return t >= 0.0f && t <= 1.0f;
}

} // namespace

Vector3 BehindWall(const cTrackGeometry& track, int node, bool right, float distance)
{
    const sTrackNode& n = track.Node(node);
    const Vector3 foot = right ? track.WallFootRight(node) : track.WallFootLeft(node);
    Vector3 p = foot + Level(n.mRight) * (right ? distance : -distance);
    p.y = std::min(foot.y, track.TerrainHeight(p.x, p.z));
    return p;
}

Vector3 BarrierFoot(const cTrackGeometry& track, int node, bool right)
{
    Vector3 foot = right ? track.WallFootRight(node) : track.WallFootLeft(node);
    foot.y = std::min(foot.y, track.TerrainHeight(foot.x, foot.z)) - 0.1f;
    return foot;
}

std::vector<sTracksidePanel> BrakingBoards(const cTrackGeometry& track)
{
    std::vector<sTracksidePanel> boards;
    const int n = track.Count();
    const int back = int(320.0f / kNodeSpacing);
    for (int i = 0; i < n; ++i)
    {
        if (track.Radius(i) > 110.0f || track.Radius(track.Wrap(i - 1)) <= 110.0f)
            continue;
        bool straight = true;
        for (int k = 8; k <= back; k += 4)
            straight &= track.Radius(track.Wrap(i - k)) > 250.0f;
        if (!straight)
            continue;
        // On the outside of the coming corner.
        const bool right = track.Node(i).mCurvature < 0.0f;
        for (int board = 0; board < 3; ++board)
        {
            const float metres = 300.0f - 100.0f * float(board);
            const int node = track.Wrap(i - int(std::lround(metres / kNodeSpacing)));
            const sTrackNode& b = track.Node(node);
            const float edge = (right ? b.mRightWidth : b.mLeftWidth) + 2.5f;
            Vector3 foot = b.Across(right ? edge : -edge);
            foot.y = std::min(foot.y, track.TerrainHeight(foot.x, foot.z));
            const Vector3 side = Level(b.mRight) * 0.6f;
            const Vector3 h0(0, 0.3f, 0), h1(0, 2.7f, 0);
            const float u0 = float(board) * 0.25f;
            // Facing the oncoming rider, who sees the node's right side on the left.
            boards.push_back({ePanelKind::BrakingBoard,
                              node,
                              {foot + side + h1, foot - side + h1, foot - side + h0, foot + side + h0},
                              {{u0, 0}, {u0 + 0.25f, 0}, {u0 + 0.25f, 1}, {u0, 1}},
                              b.mForward * -1.0f});
        }
    }
    return boards;
}

std::vector<sTracksidePanel> Hoardings(const cTrackGeometry& track)
{
    std::vector<sTracksidePanel> panels;
    const int step = IsStreet(track) ? 9 : 13;
    for (int i = 0; i < track.Count(); i += step)
    {
        const uint32_t h = Hash(uint32_t(i), 91);
        if ((h & 3) == 0)
            continue;
        const bool right = (h >> 2) & 1;
        // Seen from the road the panel reads left to right: the world's frame is right-handed, so a rider
        // looking along the lap sees the node's right (its +x side) on the left, and the panel runs along
        // the lap on that side and against it on the other.
        Vector3 a = BehindWall(track, i, right, 0.5f), b = BehindWall(track, i + 3, right, 0.5f);
        if (!right)
            std::swap(a, b);
        const Vector3 toRoad = Level(track.Node(i).mPosition - a);
        const float v0 = float((h >> 4) % 4) * 0.25f;
        const Vector3 lo(0, 1.15f, 0), hi(0, 3.0f, 0);
        panels.push_back({ePanelKind::Hoarding,
                          i,
                          {a + hi, b + hi, b + lo, a + lo},
                          {{0, v0}, {1, v0}, {1, v0 + 0.25f}, {0, v0 + 0.25f}},
                          toRoad});
    }
    return panels;
}

std::vector<sTracksidePanel> TracksidePanels(const cTrackGeometry& track)
{
    std::vector<sTracksidePanel> panels;
    if (!IsStreet(track))
        panels = BrakingBoards(track);
    const std::vector<sTracksidePanel> hoardings = Hoardings(track);
    panels.insert(panels.end(), hoardings.begin(), hoardings.end());
    return panels;
}

std::vector<sTracksidePanel> CatchFences(const cTrackGeometry& track)
{
    std::vector<sTracksidePanel> fences;
    const Vector3 bottom(0, kBarrierHeight + 0.1f, 0), top(0, kFenceTop, 0);
    for (int i = 0; i < track.Count(); ++i)
        for (const bool right : {false, true})
        {
            const Vector3 a = BarrierFoot(track, i, right), b = BarrierFoot(track, i + 1, right);
            fences.push_back({ePanelKind::CatchFence,
                              i,
                              {a + top, b + top, b + bottom, a + bottom},
                              {},
                              Level(track.Node(i).mPosition - a)});
        }
    return fences;
}

bool PanelCrosses(const sTracksidePanel& panel, const Vector3& from, const Vector3& to)
{
    const Vector3(&c)[4] = panel.mCorners;
    return SegmentMeetsTriangle(from, to, c[0], c[1], c[2]) || SegmentMeetsTriangle(from, to, c[0], c[2], c[3]);
}

} // namespace TrackArt
