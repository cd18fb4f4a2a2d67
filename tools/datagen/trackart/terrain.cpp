// The land round the track out to the horizon: a fine grid near the circuit that follows the track's own
// ground, a coarse ring beyond it rising into the theme's hills, and water where the theme has a shore.

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "trackart/shapes.h"
#include "trackart/textures.h"
#include "trackart/track_art.h"
#include "tracks/collision_writer.h"
#include "tracks/pit_garages.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace TrackArt
{

namespace
{
constexpr float kCoarseCell = 200.0f;
constexpr float kFineCell = 40.0f;
constexpr float kNearMargin = 600.0f; ///< Metres of fine grid round the track
constexpr int kEdgeSplit = 4;         ///< A fine cell across a wall is drawn as 4 x 4 smaller ones
constexpr float kInsideWalls = -2.0f; ///< Land this far inside the walls lies under the run-off
constexpr float kSinkReach = 12.0f;   ///< Metres beyond the walls where the land begins to sink under them
constexpr float kHorizon = 5000.0f;   ///< Metres of land beyond the track's bounds
constexpr float kShoreFall = 100.0f;  ///< Metres over which the land east of the shore line sinks to the sea bed
constexpr float kSeaDepth = 12.0f;    ///< Metres of the sea bed below the water
constexpr float kWaterStrip = 200.0f; ///< Metres of z of one strip of water beside the near land
constexpr float kWaterQuad = 1600.0f; ///< Metres of a quad of the open sea
const sColour kSnow{0.93f, 0.95f, 0.98f};

class cLand
{
public:
    explicit cLand(cArtBuilder& art) : mArt(art), mTrack(art.Track()), mTheme(art.Theme())
    {
        mBase = art.BaseHeight();
        mSeed = Hash(uint32_t(mTrack.Count()), uint32_t(mTrack.Length()));
        // Align the fine grid to the coarse one so that their shared edges meet.
        mX0 = std::floor((mTrack.MinX() - kNearMargin) / kCoarseCell) * kCoarseCell;
        mZ0 = std::floor((mTrack.MinZ() - kNearMargin) / kCoarseCell) * kCoarseCell;
        mX1 = std::ceil((mTrack.MaxX() + kNearMargin) / kCoarseCell) * kCoarseCell;
        mZ1 = std::ceil((mTrack.MaxZ() + kNearMargin) / kCoarseCell) * kCoarseCell;
    }

    float Base() const { return mBase; }
    float WaterLevel() const { return mArt.WaterLevel(); }

    /// Metres from the point to the nearest wall of the track (negative inside the walls).
    float FromTrack(float x, float z) const { return mArt.FromTrack(x, z); }

    float Height(float x, float z) const
    {
        const float away = FromTrack(x, z);
        float h = mTrack.TerrainHeight(x, z);
        // Hills grow with distance, so that the horizon is a skyline and not the edge of a plate.
        const float hills = TileFbm(x / 900.0f, z / 900.0f, 64, 4, 0.5f, mSeed);
        h += mTheme.mHills * Smoothstep(300.0f, 2500.0f, away) * (0.35f + 1.3f * hills);
        if (mTheme.mWater)
        {
            // The shore: east of the track the land falls under the water, which laps in sight of the road.
            const float from = mArt.ShoreX(z);
            const float shore = Smoothstep(from, from + kShoreFall, x);
            h = h * (1.0f - shore) + (WaterLevel() - kSeaDepth) * shore;
        }
        // Under the run-off and road the land stays below what is built on it. The last 0.3 m fade out
        // over a cell's width beyond the walls, so that a cell reaching over the road from there lies under
        // it too and not level with it.
        if (away < kSinkReach)
            h -= 1.5f * Smoothstep(4.0f, -2.0f, away) + 0.3f * Smoothstep(kSinkReach, 4.0f, away);
        return std::min(h, PitGround(x, z));
    }

    /// Below the pit lane's concrete behind the left wall and the pit building on it, the land lies lower
    /// than the concrete; elsewhere this is no limit.
    float PitGround(float x, float z) const
    {
        constexpr float kNone = 1e9f;
        constexpr float kBelow = 0.15f;
        // Metres of land behind the building's front that follow it: the building's own and a cell of land
        // beyond, so that no cell reaching in from behind rises through the concrete.
        constexpr float kBehindFront = 16.0f + kFineCell;
        if (mArt.Street())
            return kNone;
        float lateral = 0.0f;
        const int node = mTrack.NearestNode(x, z, &lateral);
        const int along = node > mTrack.Count() / 2 ? node - mTrack.Count() : node;
        if (lateral > 0.0f || along < PitGarages::ApronFirstNode(mTrack) - 4 ||
            along > PitGarages::ApronEndNode(mTrack) + 4)
            return kNone;
        Vector3 inner, outer;
        PitApronEdges(mTrack, node, inner, outer);
        const sTrackNode& n = mTrack.Node(node);
        const float wall = Length3(Vector3(inner.x - n.mPosition.x, 0.0f, inner.z - n.mPosition.z));
        if (-lateral < wall - 1.0f || -lateral > wall + PitGarages::kPitSetBack + kBehindFront)
            return kNone;
        return inner.y - kBelow;
    }

    void FineGrid()
    {
        const int nx = int(std::lround((mX1 - mX0) / kFineCell));
        const int nz = int(std::lround((mZ1 - mZ0) / kFineCell));
        const int per = int(kCoarseCell / kFineCell);
        std::vector<Vector3> p(size_t(nx + 1) * (nz + 1));
        std::vector<float> away(p.size());
        const auto at = [&](int i, int k) -> size_t { return size_t(k) * (nx + 1) + i; };
        for (int k = 0; k <= nz; ++k)
            for (int i = 0; i <= nx; ++i)
            {
                const float x = mX0 + float(i) * kFineCell, z = mZ0 + float(k) * kFineCell;
                p[at(i, k)] = Vector3(x, Height(x, z), z);
                away[at(i, k)] = FromTrack(x, z);
            }
        // Border vertices lie on the straight edges of the coarse cells beside them, so no crack opens.
        const auto straighten = [&](int i, int k, bool di) {
            const int along = di ? i : k;
            const int r = along % per;
            if (r == 0)
                return;
            const size_t a = di ? at(i - r, k) : at(i, k - r);
            const size_t b = di ? at(i - r + per, k) : at(i, k - r + per);
            const float t = float(r) / float(per);
            p[at(i, k)].y = p[a].y + (p[b].y - p[a].y) * t;
        };
        for (int i = 0; i <= nx; ++i)
        {
            straighten(i, 0, true);
            straighten(i, nz, true);
        }
        for (int k = 0; k <= nz; ++k)
        {
            straighten(0, k, false);
            straighten(nx, k, false);
        }
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i)
            {
                const size_t c[4] = {at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i + 1, k)};
                // Cells wholly inside the walls are the run-off's.
                if (std::max({away[c[0]], away[c[1]], away[c[2]], away[c[3]]}) < kInsideWalls)
                    continue;
                // The nearest the walls come anywhere in the cell, not at its corners only: a street can
                // run down the middle of a cell with every corner well beyond its walls.
                const float x = mX0 + float(i) * kFineCell, z = mZ0 + float(k) * kFineCell;
                if (mArt.FromTrackOver(x, z, x + kFineCell, z + kFineCell) < kInsideWalls)
                    EdgeCell(p[c[0]], p[c[1]], p[c[2]], p[c[3]]);
                else
                    Cell(p[c[0]], p[c[1]], p[c[2]], p[c[3]], kFineCell, 1);
            }
    }

    /// A fine cell that the walls cross, in smaller cells, leaving out those under the run-off: the road
    /// and run-off are drawn after the land, so land beneath them would be drawn for nothing. The border
    /// follows the cell's straight edges, as its neighbours' do.
    void EdgeCell(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d)
    {
        constexpr int n = kEdgeSplit;
        std::array<Vector3, (n + 1) * (n + 1)> q;
        std::array<float, (n + 1) * (n + 1)> away;
        const auto at = [](int u, int v) { return size_t(v) * (n + 1) + size_t(u); };
        for (int v = 0; v <= n; ++v)
            for (int u = 0; u <= n; ++u)
            {
                const float s = float(u) / float(n), t = float(v) / float(n);
                // a at (0, 0), b at (0, 1), c at (1, 1), d at (1, 0) in (x, z) steps.
                Vector3 point = a * ((1 - s) * (1 - t)) + b * ((1 - s) * t) + c * (s * t) + d * (s * (1 - t));
                if (u > 0 && u < n && v > 0 && v < n)
                    point.y = Height(point.x, point.z);
                q[at(u, v)] = point;
                away[at(u, v)] = FromTrack(point.x, point.z);
            }
        // Two by two smaller cells wholly beyond the sink's reach are drawn as one: the land there is no
        // finer than a whole cell's. The vertices in the middle of its sides follow its straight edges, so
        // that the smaller cells beside it meet them.
        std::array<bool, (n / 2) * (n / 2)> merged{};
        for (int v = 0; v < n; v += 2)
            for (int u = 0; u < n; u += 2)
            {
                bool far = true;
                for (int j = 0; j <= 2; ++j)
                    for (int i = 0; i <= 2; ++i)
                        far &= away[at(u + i, v + j)] >= kSinkReach;
                if (!far)
                    continue;
                merged[size_t(v / 2) * (n / 2) + size_t(u / 2)] = true;
                const auto middle = [&](int u0, int v0, int u1, int v1) {
                    q[at((u0 + u1) / 2, (v0 + v1) / 2)].y = (q[at(u0, v0)].y + q[at(u1, v1)].y) * 0.5f;
                };
                middle(u, v, u + 2, v);
                middle(u, v + 2, u + 2, v + 2);
                middle(u, v, u, v + 2);
                middle(u + 2, v, u + 2, v + 2);
            }
        for (int v = 0; v < n; v += 2)
            for (int u = 0; u < n; u += 2)
                if (merged[size_t(v / 2) * (n / 2) + size_t(u / 2)])
                    Cell(q[at(u, v)], q[at(u, v + 2)], q[at(u + 2, v + 2)], q[at(u + 2, v)],
                         kFineCell * 2.0f / float(n), 1);
        for (int v = 0; v < n; ++v)
            for (int u = 0; u < n; ++u)
            {
                if (merged[size_t(v / 2) * (n / 2) + size_t(u / 2)])
                    continue;
                const size_t e[4] = {at(u, v), at(u, v + 1), at(u + 1, v + 1), at(u + 1, v)};
                if (std::max({away[e[0]], away[e[1]], away[e[2]], away[e[3]]}) < kInsideWalls)
                    continue;
                if (UnderTheRun(q[e[0]]) && UnderTheRun(q[e[1]]) && UnderTheRun(q[e[2]]) && UnderTheRun(q[e[3]]))
                    continue;
                Cell(q[e[0]], q[e[1]], q[e[2]], q[e[3]], kFineCell / float(n), 1);
            }
    }

    void CoarseRing()
    {
        const float x0 = mX0 - kHorizon, x1 = mX1 + kHorizon, z0 = mZ0 - kHorizon, z1 = mZ1 + kHorizon;
        const int nx = int(std::lround((x1 - x0) / kCoarseCell));
        const int nz = int(std::lround((z1 - z0) / kCoarseCell));
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i)
            {
                const float xa = x0 + float(i) * kCoarseCell, za = z0 + float(k) * kCoarseCell;
                const float xb = xa + kCoarseCell, zb = za + kCoarseCell;
                if (xa >= mX0 - 0.5f && xb <= mX1 + 0.5f && za >= mZ0 - 0.5f && zb <= mZ1 + 0.5f)
                    continue;
                const auto v = [&](float x, float z) { return Vector3(x, Height(x, z), z); };
                Cell(v(xa, za), v(xa, zb), v(xb, zb), v(xb, za), kCoarseCell, 4);
            }
    }

    void Water()
    {
        if (!mTheme.mWater)
            return;
        const float xFar = mX1 + kHorizon, zSouth = mZ0 - kHorizon, zNorth = mZ1 + kHorizon;
        // Beside the near land, strips that each begin at the shore of their stretch of coast, under the
        // land until it sinks.
        const int strips = int(std::lround((mZ1 - mZ0) / kWaterStrip));
        for (int k = 0; k < strips; ++k)
        {
            const float z = mZ0 + float(k) * kWaterStrip;
            WaterQuads(LowestShore(z, z + kWaterStrip), mX1, z, z + kWaterStrip);
        }
        // The open sea east of the near land, and up and down the coast beyond it.
        WaterQuads(mX1, xFar, zSouth, zNorth);
        WaterQuads(LowestShore(zSouth, mZ0), mX1, zSouth, mZ0);
        WaterQuads(LowestShore(mZ1, zNorth), mX1, mZ1, zNorth);
    }

private:
    /// Whether a point of the land lies a metre or more inside the walls of the road beside it, under its
    /// run-off. The walls' circles fall short of a street's walls between their nodes; this follows the
    /// nearest node's own widths. A road passing high over the land, on a bridge, leaves the land alone.
    bool UnderTheRun(const Vector3& p) const
    {
        float lateral = 0.0f;
        const sTrackNode& n = mTrack.Node(mTrack.NearestNode(p.x, p.z, &lateral));
        const bool right = lateral > 0.0f;
        const float wall = (right ? n.mRightWidth + n.mRunOffRight : n.mLeftWidth + n.mRunOffLeft) +
                           ((right ? n.mKerbRight : n.mKerbLeft) ? kKerbWidth : 0.0f);
        return std::fabs(lateral) < wall - 1.0f && n.mPosition.y - p.y < 3.0f;
    }

    /// The shore's westernmost x along a stretch of coast.
    float LowestShore(float z0, float z1) const
    {
        // Samples 10 m apart along a table linear between entries 20 m apart come within a metre or two of
        // its least; the land beyond the shore line sinks slowly at first and hides the water's edge.
        const int steps = int(std::ceil((z1 - z0) / 10.0f));
        float x = mArt.ShoreX(z1);
        for (int k = 0; k < steps; ++k)
            x = std::min(x, mArt.ShoreX(z0 + 10.0f * float(k)));
        return std::floor(x) - 5.0f;
    }

    /// Level water over a rectangle of plan, in quads of at most kWaterQuad.
    void WaterQuads(float x0, float x1, float z0, float z1)
    {
        const float y = WaterLevel();
        const auto uv = [](const Vector3& p) { return sUv{p.x / 40.0f, p.z / 40.0f}; };
        const int nx = int(std::ceil((x1 - x0) / kWaterQuad - 0.001f));
        const int nz = int(std::ceil((z1 - z0) / kWaterQuad - 0.001f));
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i)
            {
                const float x = x0 + float(i) * kWaterQuad, z = z0 + float(k) * kWaterQuad;
                const float xe = std::min(x + kWaterQuad, x1), ze = std::min(z + kWaterQuad, z1);
                const Vector3 q[4] = {{x, y, z}, {x, y, ze}, {xe, y, ze}, {xe, y, z}};
                sMeshGroup& group =
                    mArt.Group(mArt.ChunkOfPoint((x + xe) * 0.5f, (z + ze) * 0.5f, 2, kWaterQuad), "water");
                Face(group, q, {uv(q[0]), uv(q[1]), uv(q[2]), uv(q[3])}, 0xFFFFFFFF, Vector3(0, 1, 0));
            }
    }

    Vector3 Normal(const Vector3& p, float step) const
    {
        const float hx = Height(p.x + step, p.z) - Height(p.x - step, p.z);
        const float hz = Height(p.x, p.z + step) - Height(p.x, p.z - step);
        return Unit(Vector3(-hx, 2.0f * step, -hz));
    }

    /// The land's colour over the terrain texture's neutral grain, from noise over the whole land that does
    /// not repeat in sight: broad patches of drier grass and of darker scrub, the far ground up the hills and
    /// towards the horizon, bare rock on steep slopes, sand at the water's edge and snow above the theme's
    /// snow line.
    uint32_t Colour(const Vector3& p, const Vector3& normal) const
    {
        const float meadow = TileFbm(p.x / 170.0f, p.z / 170.0f, 4096, 2, 0.5f, mSeed + 5);
        const float scrub = TileFbm(p.x / 420.0f, p.z / 420.0f, 2048, 3, 0.55f, mSeed + 6);
        const float tone = TileFbm(p.x / 75.0f, p.z / 75.0f, 8192, 2, 0.5f, mSeed + 7);
        sColour c = Mix(mTheme.mGround, mTheme.mGrassDry, 0.75f * Smoothstep(0.42f, 0.7f, meadow));
        c = Mix(c, Mix(mTheme.mGround, mTheme.mFoliageDark, 0.6f), 0.65f * Smoothstep(0.5f, 0.72f, scrub));
        const float rise = mTheme.mHills > 0.0f ? (p.y - mBase) / mTheme.mHills : 0.0f;
        const float far =
            std::max(Smoothstep(0.25f, 1.1f, rise), 0.6f * Smoothstep(400.0f, 3000.0f, FromTrack(p.x, p.z)));
        c = Mix(c, mTheme.mGroundFar, far);
        // The slope as rise over run, so that rock shows on the steep parts of any relief.
        const float ny = std::max(normal.y, 0.05f);
        const float slope = std::sqrt(std::max(0.0f, 1.0f - ny * ny)) / ny;
        c = Mix(c, mTheme.mRock, Smoothstep(0.3f, 0.6f, slope + 0.3f * (scrub - 0.5f)));
        if (mTheme.mWater)
            c = Mix(c, mTheme.mSand, Smoothstep(WaterLevel() + 3.0f, WaterLevel() + 0.5f, p.y));
        if (mTheme.mSnowLine > 0.0f)
        {
            const float above = p.y - mBase - mTheme.mSnowLine + 90.0f * (meadow - 0.5f);
            c = Mix(c, kSnow, Smoothstep(0.0f, 40.0f, above) * (1.0f - Smoothstep(0.8f, 1.4f, slope)));
        }
        return Argb(Scale(c, (0.9f + 0.2f * tone) / kTerrainTextureMean));
    }

    void Cell(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float cell, int chunkScale)
    {
        // The sea bed is hidden by the water over it: drawing it would cost triangles for nothing.
        if (mTheme.mWater && std::max({a.y, b.y, c.y, d.y}) < WaterLevel() - 0.5f)
            return;
        if (chunkScale == 1)
            mArt.AddLandCell(a, b, c, d);
        const float cx = (a.x + c.x) * 0.5f, cz = (a.z + c.z) * 0.5f;
        sMeshGroup& group =
            mArt.Group(mArt.ChunkOfPoint(cx, cz, chunkScale > 1 ? 1 : 0, 400.0f * float(chunkScale)), "terrain");
        const auto uv = [](const Vector3& p) { return sUv{p.x / 60.0f, p.z / 60.0f}; };
        const float step = cell * 0.5f;
        const Vector3 n[4] = {Normal(a, step), Normal(b, step), Normal(c, step), Normal(d, step)};
        FaceSmooth(group, {a, b, c, d}, {n[0], n[1], n[2], n[3]}, {uv(a), uv(b), uv(c), uv(d)},
                   {Colour(a, n[0]), Colour(b, n[1]), Colour(c, n[2]), Colour(d, n[3])}, Vector3(0, 1, 0));
    }

    cArtBuilder& mArt;
    const cTrackGeometry& mTrack;
    const sTheme& mTheme;
    float mBase = 0.0f;
    uint32_t mSeed = 0;
    float mX0 = 0, mZ0 = 0, mX1 = 0, mZ1 = 0;
};
} // namespace

void BuildTerrain(cArtBuilder& art)
{
    cLand land(art);
    land.FineGrid();
    land.CoarseRing();
    land.Water();
}

} // namespace TrackArt
