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

std::vector<sStandSite> StandSites(const cTrackGeometry& track)
{
    const int wanted = int(track.Description().Hint("stands", 3.0f));
    if (wanted <= 0)
        return {};
    std::vector<sStandSite> sites = {{track.Wrap(4), true, 70.0f}};
    std::vector<std::pair<float, int>> corners;
    for (int i = 0; i < track.Count(); i += 4)
        if (track.Radius(i) < 90.0f)
            corners.push_back({track.Radius(i), i});
    std::sort(corners.begin(), corners.end());
    std::vector<int> used;
    for (const auto& [radius, node] : corners)
    {
        if (int(sites.size()) >= wanted)
            break;
        bool near = false;
        for (int u : used)
            near |= std::abs(u - node) < 60 && std::abs(u - node) < track.Count() - 60;
        if (near)
            continue;
        used.push_back(node);
        // The outside of the corner: left of a right-hander.
        sites.push_back({node, track.Node(node).mCurvature < 0.0f, 50.0f});
    }
    return sites;
}

sStandGround StandGround(const cTrackGeometry& track, const sStandSite& site)
{
    const sTrackNode& n = track.Node(site.mNode);
    return {BehindWall(track, site.mNode, site.mRight, kStandSetBack), Level(n.mForward),
            Level(n.mRight) * (site.mRight ? 1.0f : -1.0f), site.mLength};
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

std::vector<sBoardPlace> AdvertisingBoardPlaces(const cTrackGeometry& track)
{
    std::vector<sBoardPlace> places;
    if (IsStreet(track))
        return places;
    const int every = int(kBoardSpacing / kNodeSpacing);
    for (int i = every / 3, k = 0; i < track.Count(); i += every, ++k)
    {
        sBoardPlace place;
        place.mNode = i;
        place.mHash = Hash(uint32_t(i), 313);
        place.mRight = (place.mHash & 1) != 0;
        place.mShape = eBoardShape(k % 3);
        // Metres behind the wall and the ground taken: the billboard reads over the fence from well back.
        static constexpr float kBehind[3] = {9.0f, 2.6f, 5.0f}, kRadius[3] = {6.0f, 1.8f, 2.5f};
        place.mBehind = kBehind[k % 3];
        place.mRadius = kRadius[k % 3];
        place.mBase = BehindWall(track, i, place.mRight, place.mBehind);
        place.mToRoad = Level(track.Node(i).mRight) * (place.mRight ? -1.0f : 1.0f);
        place.mAlong = Cross3(Vector3(0, 1, 0), place.mToRoad) * -1.0f;
        places.push_back(place);
    }
    return places;
}

std::vector<sTracksidePanel> BoardPrints(const sBoardPlace& place)
{
    const auto print = [&place](const Vector3(&corners)[4], uint32_t h, const Vector3& front) {
        const float v0 = float(h % 4) * 0.25f;
        return sTracksidePanel{ePanelKind::AdvertisingBoard,
                               place.mNode,
                               {corners[0], corners[1], corners[2], corners[3]},
                               {{0, v0}, {1, v0}, {1, v0 + 0.25f}, {0, v0 + 0.25f}},
                               front};
    };
    const Vector3 &base = place.mBase, &along = place.mAlong, &toRoad = place.mToRoad;
    const uint32_t h = place.mHash;
    std::vector<sTracksidePanel> prints;
    switch (place.mShape)
    {
    case eBoardShape::Billboard: {
        const float half = 4.5f;
        // The print runs against `along` to read left to right from the road, as the hoardings do.
        const Vector3 a = base + along * half, b = base - along * half, up0(0, 3.4f, 0), up1(0, 6.2f, 0);
        prints.push_back(print({a + up1, b + up1, b + up0, a + up0}, h >> 3, toRoad));
        break;
    }
    case eBoardShape::AFrame: {
        const float half = 1.5f;
        const Vector3 ridge = base + Vector3(0, 1.1f, 0), feetFront = base + toRoad * 0.45f - Vector3(0, 0.1f, 0),
                      feetBack = base - toRoad * 0.45f - Vector3(0, 0.1f, 0);
        prints.push_back(
            print({ridge + along * half, ridge - along * half, feetFront - along * half, feetFront + along * half},
                  h >> 5, Unit(toRoad * 1.1f + Vector3(0, 0.45f, 0))));
        prints.push_back(
            print({ridge - along * half, ridge + along * half, feetBack + along * half, feetBack - along * half},
                  h >> 7, Unit(toRoad * -1.1f + Vector3(0, 0.45f, 0))));
        break;
    }
    case eBoardShape::Column: {
        Vector3 corner[3];
        for (int k = 0; k < 3; ++k)
        {
            const float a = 3.14159265f * (0.5f + 2.0f * float(k) / 3.0f);
            corner[k] = base - toRoad * std::sin(a) + along * std::cos(a);
        }
        const Vector3 up0(0, 0.6f, 0), up1(0, 4.6f, 0);
        for (int k = 0; k < 3; ++k)
        {
            const Vector3 &p = corner[(k + 1) % 3], &q = corner[k];
            prints.push_back(
                print({p + up1, q + up1, q + up0, p + up0}, h >> (3 + 2 * k), Level((p + q) * 0.5f - base)));
        }
        break;
    }
    }
    return prints;
}

std::vector<sTracksidePanel> AdvertisingBoards(const cTrackGeometry& track)
{
    std::vector<sTracksidePanel> panels;
    for (const sBoardPlace& place : AdvertisingBoardPlaces(track))
    {
        const std::vector<sTracksidePanel> prints = BoardPrints(place);
        panels.insert(panels.end(), prints.begin(), prints.end());
    }
    return panels;
}

bool PanelCrosses(const sTracksidePanel& panel, const Vector3& from, const Vector3& to)
{
    const Vector3(&c)[4] = panel.mCorners;
    return SegmentMeetsTriangle(from, to, c[0], c[1], c[2]) || SegmentMeetsTriangle(from, to, c[0], c[2], c[3]);
}

} // namespace TrackArt
