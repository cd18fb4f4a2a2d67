// The road and what borders it, chunk by chunk along the lap: the asphalt with its rubbered line, kerbs,
// run-off to the wall, the barriers and the catch fences above them, and the start and grid markings.

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "trackart/shapes.h"
#include "trackart/track_art.h"
#include "trackart/trackside_panels.h"
#include "tracks/start_writer.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

namespace
{
constexpr int kRoadStrips = 6;
constexpr float kKerbRepeat = 4.0f; ///< Metres of one red and one white block

/// Lateral offset of the rubbered line at each node: towards the inside of the coming corner, smoothed.
std::vector<float> RubberLine(const cTrackGeometry& track)
{
    const int n = track.Count();
    std::vector<float> raw(size_t(n), 0.0f), line(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i)
    {
        // Curvature looked at a little ahead: the line sets up for the corner before it arrives.
        float sum = 0.0f;
        for (int k = -6; k <= 10; ++k)
            sum += track.Node(i + k).mCurvature;
        const sTrackNode& node = track.Node(i);
        const float half = 0.5f * (node.mLeftWidth + node.mRightWidth);
        raw[size_t(i)] = std::clamp(sum / 17.0f * 900.0f, -1.0f, 1.0f) * half * 0.7f;
    }
    for (int i = 0; i < n; ++i)
    {
        float sum = 0.0f;
        for (int k = -8; k <= 8; ++k)
            sum += raw[size_t(track.Wrap(i + k))];
        line[size_t(i)] = sum / 17.0f;
    }
    return line;
}

uint32_t Grey(float shade)
{
    return Argb({shade, shade, shade});
}

/// Distance along the lap of a chunk's node, counting on past the end for the node that closes the lap.
float UnwrappedDistance(const cTrackGeometry& track, int i)
{
    return track.Node(i).mDistance + (i >= track.Count() ? track.Length() : 0.0f);
}

constexpr float kFencePostSpacing = 12.0f; ///< Metres of lap between the catch fence's posts

Vector3 Flat(const Vector3& v)
{
    return Unit(Vector3(v.x, 0, v.z));
}

struct cRoadBuilder
{
    cArtBuilder& mArt;
    const cTrackGeometry& mTrack;
    std::vector<float> mLine;

    explicit cRoadBuilder(cArtBuilder& art)
        : mArt(art), mTrack(art.Track()), mLine(art.RacingLine() ? *art.RacingLine() : RubberLine(art.Track()))
    {
    }

    float Ground(const Vector3& p) const { return mTrack.TerrainHeight(p.x, p.z); }

    /// The grass verge's tint from noise over the ground, which does not repeat along the lap: lighter and
    /// darker stretches, some of them drier, broader than the grass texture's repeat.
    uint32_t VergeColour(const Vector3& p) const
    {
        const uint32_t seed = Hash(uint32_t(mTrack.Count()), uint32_t(mTrack.Length()), 17);
        const float tone = TileFbm(p.x / 40.0f, p.z / 40.0f, 8192, 2, 0.5f, seed);
        const float dry = Smoothstep(0.45f, 0.7f, TileFbm(p.x / 110.0f, p.z / 110.0f, 4096, 2, 0.5f, seed + 1));
        return Argb(Scale({1.0f, 1.0f - 0.03f * dry, 1.0f - 0.2f * dry}, 0.8f + 0.2f * tone));
    }

    void Surface(int i)
    {
        const sTrackNode& a = mTrack.Node(i);
        const sTrackNode& b = mTrack.Node(i + 1);
        const float width = a.mLeftWidth + a.mRightWidth;
        const float va = UnwrappedDistance(mTrack, i) / width;
        const float vb = UnwrappedDistance(mTrack, i + 1) / width;
        sMeshGroup& road = mArt.Group(mArt.ChunkOfNode(i), "road");
        for (int s = 0; s < kRoadStrips; ++s)
        {
            const float f0 = float(s) / kRoadStrips, f1 = float(s + 1) / kRoadStrips;
            const auto at = [&](const sTrackNode& n, float f) {
                return n.Across(-n.mLeftWidth + f * (n.mLeftWidth + n.mRightWidth));
            };
            const auto shade = [&](int node, const sTrackNode& n, float f) {
                const float lateral = -n.mLeftWidth + f * (n.mLeftWidth + n.mRightWidth);
                const float d = lateral - mLine[size_t(mTrack.Wrap(node))];
                return Grey(1.0f - 0.28f * std::exp(-d * d / 3.0f));
            };
            FaceSmooth(road, {at(a, f0), at(b, f0), at(b, f1), at(a, f1)}, {a.mUp, b.mUp, b.mUp, a.mUp},
                       {{f0, va}, {f0, vb}, {f1, vb}, {f1, va}},
                       {shade(i, a, f0), shade(i + 1, b, f0), shade(i + 1, b, f1), shade(i, a, f1)}, a.mUp);
        }
    }

    /// Inner and outer edge of a kerb (inner on the road edge), level with the road edge.
    void KerbEdges(const sTrackNode& n, bool right, Vector3& inner, Vector3& outer) const
    {
        inner = n.Across(right ? n.mRightWidth : -n.mLeftWidth);
        outer = inner + Flat(n.mRight) * (right ? kKerbWidth : -kKerbWidth);
        outer.y = inner.y + 0.03f;
    }

    void Kerbs(int i)
    {
        const sTrackNode& a = mTrack.Node(i);
        const sTrackNode& b = mTrack.Node(i + 1);
        const float va = UnwrappedDistance(mTrack, i) / kKerbRepeat;
        const float vb = UnwrappedDistance(mTrack, i + 1) / kKerbRepeat;
        for (int side = 0; side < 2; ++side)
        {
            const bool right = side == 1;
            if (!(right ? a.mKerbRight && b.mKerbRight : a.mKerbLeft && b.mKerbLeft))
                continue;
            Vector3 ai, ao, bi, bo;
            KerbEdges(a, right, ai, ao);
            KerbEdges(b, right, bi, bo);
            Face(mArt.Group(mArt.ChunkOfNode(i), "kerb"), {ai, bi, bo, ao}, {{0, va}, {0, vb}, {1, vb}, {1, va}},
                 0xFFFFFFFF, a.mUp);
        }
    }

    /// Where the run-off begins: outside the kerb, or at the road edge.
    Vector3 RunOffStart(const sTrackNode& n, bool right) const
    {
        Vector3 inner, outer;
        KerbEdges(n, right, inner, outer);
        const bool kerb = right ? n.mKerbRight : n.mKerbLeft;
        if (kerb)
            return outer;
        return inner;
    }

    static const char* RunOffMaterial(eSurface surface)
    {
        switch (surface)
        {
        case eSurface::Gravel: return "gravel";
        case eSurface::Sand: return "sand";
        case eSurface::Concrete:
        case eSurface::Pitlane: return "concrete";
        default: return "grass";
        }
    }

    void RunOff(int i)
    {
        const sTrackNode& a = mTrack.Node(i);
        const sTrackNode& b = mTrack.Node(i + 1);
        for (int side = 0; side < 2; ++side)
        {
            const bool right = side == 1;
            const Vector3 a0 = RunOffStart(a, right), b0 = RunOffStart(b, right);
            const Vector3 a2 = right ? mTrack.WallFootRight(i) : mTrack.WallFootLeft(i);
            const Vector3 b2 = right ? mTrack.WallFootRight(i + 1) : mTrack.WallFootLeft(i + 1);
            Vector3 a1 = (a0 + a2) * 0.5f, b1 = (b0 + b2) * 0.5f;
            a1.y = std::min(Ground(a1), std::max(a0.y, a2.y) + 0.5f);
            b1.y = std::min(Ground(b1), std::max(b0.y, b2.y) + 0.5f);
            const eSurface surface = right ? a.mRunOffSurfaceRight : a.mRunOffSurfaceLeft;
            sMeshGroup& group = mArt.Group(mArt.ChunkOfNode(i), RunOffMaterial(surface));
            // Texture in world metres, one repeat per 12 m; gravel's stones are smaller, its repeat 8 m.
            const float repeat = surface == eSurface::Gravel ? 8.0f : 12.0f;
            const auto uv = [repeat](const Vector3& p) { return sUv{p.x / repeat, p.z / repeat}; };
            const Vector3 up(0, 1, 0);
            const Vector3 strips[2][4] = {{a0, b0, b1, a1}, {a1, b1, b2, a2}};
            const bool grass = std::string(RunOffMaterial(surface)) == "grass";
            const auto colour = [&](const Vector3& p) { return grass ? VergeColour(p) : 0xFFFFFFFFu; };
            // A plain surface whose middle line lies level with its edges (the narrow, flat run-off of the
            // streets) is one strip: the middle's vertices would add triangles and nothing to see. Grass
            // keeps them for its tint.
            const auto straight = [](const Vector3& p0, const Vector3& p1, const Vector3& p2) {
                return std::fabs(p1.y - (p0.y + p2.y) * 0.5f) < 0.05f;
            };
            if (!grass && straight(a0, a1, a2) && straight(b0, b1, b2))
            {
                const Vector3 q[4] = {a0, b0, b2, a2};
                FaceSmooth(group, q, {up, up, up, up}, {uv(q[0]), uv(q[1]), uv(q[2]), uv(q[3])},
                           {colour(q[0]), colour(q[1]), colour(q[2]), colour(q[3])}, up);
                continue;
            }
            for (const auto& q : strips)
                FaceSmooth(group, q, {up, up, up, up}, {uv(q[0]), uv(q[1]), uv(q[2]), uv(q[3])},
                           {colour(q[0]), colour(q[1]), colour(q[2]), colour(q[3])}, up);
        }
    }

    const char* BarrierMaterial(const sTrackNode& n, bool right) const
    {
        if (mArt.Street())
            return "wall";
        const eSurface s = right ? n.mRunOffSurfaceRight : n.mRunOffSurfaceLeft;
        return s == eSurface::Gravel ? "tyrewall" : "armco";
    }

    void Barriers(int i)
    {
        const sTrackNode& a = mTrack.Node(i);
        const float la = UnwrappedDistance(mTrack, i), lb = UnwrappedDistance(mTrack, i + 1);
        for (int side = 0; side < 2; ++side)
        {
            const bool right = side == 1;
            const Vector3 fa = BarrierFoot(mTrack, i, right), fb = BarrierFoot(mTrack, i + 1, right);
            // The face towards the road.
            const Vector3 inward = Flat(a.mPosition - fa);
            const char* material = BarrierMaterial(a, right);
            const float repeat =
                std::string(material) == "armco" ? 4.0f : (std::string(material) == "wall" ? 8.0f : 6.0f);
            const Vector3 h(0, kBarrierHeight + 0.1f, 0);
            sMeshGroup& barrier =
                mArt.Group(mArt.ChunkOfNode(i), material, RenderFiles::eRenderableFlag::kCastsShadows);
            Face(barrier, {fa + h, fb + h, fb, fa},
                 {{la / repeat, 0}, {lb / repeat, 0}, {lb / repeat, 1}, {la / repeat, 1}}, 0xFFFFFFFF, inward);
            // The back, seen from outside the circuit.
            Face(barrier, {fa + h, fb + h, fb, fa},
                 {{la / repeat, 0}, {lb / repeat, 0}, {lb / repeat, 1}, {la / repeat, 1}}, Grey(0.8f), inward * -1.0f);
            const Vector3 top(0, kFenceTop, 0);
            // The catch fence on top, seen from both sides.
            sMeshGroup& fence = mArt.Group(mArt.ChunkOfNode(i), "fence", RenderFiles::eRenderableFlag::kDoubleSided);
            const float fr = 3.0f;
            Face(fence, {fa + top, fb + top, fb + h, fa + h}, {{la / fr, 0}, {lb / fr, 0}, {lb / fr, 1}, {la / fr, 1}},
                 0xFFFFFFFF, inward);
            // The fence's posts stand just behind the barrier, from the ground to a little above the mesh.
            if (int(la / kFencePostSpacing) != int(lb / kFencePostSpacing))
            {
                sBox post;
                post.mBase = fa - inward * 0.12f + Vector3(0, -0.1f, 0);
                post.mRight = Flat(fb - fa);
                post.mWidth = post.mDepth = 0.09f;
                post.mHeight = kFenceTop + 0.2f;
                post.mTop = false;
                post.mColour = Grey(0.45f);
                Box(mArt.Group(mArt.ChunkOfNode(i), "plain", RenderFiles::eRenderableFlag::kCastsShadows), nullptr,
                    post);
            }
        }
    }

    /// A strip across the road at a node, between two offsets along it (metres).
    void Stripe(int i, float from, float to, float lateral0, float lateral1, const char* material, sUv uv0, sUv uv1,
                uint32_t colour)
    {
        const sTrackNode& n = mTrack.Node(i);
        const Vector3 lift = n.mUp * 0.015f;
        const Vector3 p[4] = {n.Across(lateral0) + n.mForward * from + lift,
                              n.Across(lateral0) + n.mForward * to + lift, n.Across(lateral1) + n.mForward * to + lift,
                              n.Across(lateral1) + n.mForward * from + lift};
        Face(mArt.Group(mArt.ChunkOfNode(i), material), p,
             {{uv0.u, uv0.v}, {uv0.u, uv1.v}, {uv1.u, uv1.v}, {uv1.u, uv0.v}}, colour, n.mUp);
    }

    /// The node nearest a point close to the line: the grid stands within a few dozen nodes of node 0.
    int NodeNearLine(const Vector3& p) const
    {
        constexpr int kReach = 40;
        int best = 0;
        float bestDistance = 1.0e30f;
        for (int k = -kReach; k <= kReach; ++k)
        {
            const float d = (mTrack.Node(k).mPosition - p).LengthSq();
            if (d < bestDistance)
            {
                bestDistance = d;
                best = mTrack.Wrap(k);
            }
        }
        return best;
    }

    /// The painted box of a grid slot: a bar across in front of the bike and a line back along each side.
    /// Each direction's boxes are renderables of their own, which a race in the other direction leaves out.
    void GridBox(const sStartPlace& slot, bool reversed)
    {
        constexpr float kFront = 1.5f, kBack = -1.1f; ///< Metres along the slot from the bike's position
        constexpr float kHalfWidth = 1.4f, kLine = 0.15f;
        const int node = NodeNearLine(slot.mPosition);
        const sTrackNode& n = mTrack.Node(node);
        const Vector3 forward = slot.mForward;
        const Vector3 right = Unit(Cross3(n.mUp, forward));
        const Vector3 lift = n.mUp * 0.015f;
        const uint32_t flags =
            reversed ? RenderFiles::eRenderableFlag::kReversedRaceOnly : RenderFiles::eRenderableFlag::kForwardRaceOnly;
        sMeshGroup& group = mArt.Group(mArt.ChunkOfNode(node), "marking", flags);
        const auto strip = [&](float from, float to, float left, float rightEdge) {
            const Vector3 at = slot.mPosition + lift;
            Face(group,
                 {at + forward * from + right * left, at + forward * to + right * left,
                  at + forward * to + right * rightEdge, at + forward * from + right * rightEdge},
                 {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0xFFFFFFFF, n.mUp);
        };
        strip(kFront - kLine, kFront, -kHalfWidth, kHalfWidth);
        strip(kBack, kFront - kLine, -kHalfWidth, -kHalfWidth + kLine);
        strip(kBack, kFront - kLine, kHalfWidth - kLine, kHalfWidth);
    }

    void Markings()
    {
        const sTrackNode& start = mTrack.Node(0);
        // The start line, shared by both directions: a chequered band, the gantry texture's flag cell.
        Stripe(0, -0.6f, 0.6f, -start.mLeftWidth, start.mRightWidth, "gantry", {0.57f, 0.57f}, {0.95f, 0.6f},
               0xFFFFFFFF);
        // A box under every slot that a race on the track fills, in each direction.
        for (bool reversed : {false, true})
            for (int slot = 0; slot < RaceGridSlots(mTrack); ++slot)
                GridBox(GridSlot(mTrack, slot, reversed), reversed);
    }
};
} // namespace

void BuildRoad(cArtBuilder& art)
{
    cRoadBuilder road(art);
    for (int i = 0; i < art.Track().Count(); ++i)
    {
        road.Surface(i);
        road.Kerbs(i);
        road.RunOff(i);
        road.Barriers(i);
    }
    road.Markings();
}

} // namespace TrackArt
