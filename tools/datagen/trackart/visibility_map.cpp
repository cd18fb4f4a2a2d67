#include "trackart/visibility_map.h"

#include "render_files/file_bytes.h"
#include "render_files/material_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <variant>

namespace TrackArt
{
using RenderFiles::sBounds;
using RenderFiles::sGeomRenderable;
using RenderFiles::sModelRecord;
using RenderFiles::sRenderableRecord;

namespace
{

/// Metres past each end of a hundredth that its eyes still stand: the chase camera trails its bike, and the
/// lap fraction of a bike and of the spline differ a little.
constexpr float kSlotOverlap = 15.0f;
constexpr float kEyeStep = 12.0f;
/// Metres beyond the kerbs; a bike further out is off the track, where no map is looked up.
constexpr float kBeyondKerbs = 2.0f;
/// Above the road: a wheel camera, and the highest chase camera with room to spare. Land and walls hide
/// less from higher up; what hangs over the road is seen from below.
constexpr float kEyeHeights[] = {0.5f, 6.0f};
/// A renderable's box grows by this much each way and its top by kTopRaise, so that what peeks past an
/// edge between two sample points still counts as seen: a far strip of land just over a crest is a pixel
/// high, and a top raised by less missed it.
constexpr float kBoxGrowth = 2.0f;
constexpr float kTopRaise = 5.0f;
constexpr float kPointSpacing = 24.0f;
constexpr int kMostPointsPerSide = 12;
constexpr float kCell = 16.0f;
/// A renderable's own top edge is sampled at its highest vertex in each plan square this wide (wider on a
/// renderable more than kMostTopPerSide squares across), raised by kVertexRaise.
constexpr float kTopCell = 8.0f;
constexpr int kMostTopPerSide = 32;
constexpr float kVertexRaise = 0.5f;

/// Materials that nothing is seen through. Fences, the gantry's lattice, cards and the sea are left out.
const std::set<uint32_t>& SolidMaterials()
{
    static const std::set<uint32_t> keys = [] {
        std::set<uint32_t> out;
        for (const char* name : {"road", "kerb", "grass", "gravel", "sand", "concrete", "terrain", "armco", "tyrewall",
                                 "wall", "pits", "stand", "roof", "facade", "plain"})
            out.insert(RenderFiles::MaterialKeyOf(name));
        return out;
    }();
    return keys;
}

struct sTriangle
{
    Vector3 mA, mEdge1, mEdge2;
    uint32_t mOwner = 0; ///< The renderable it belongs to, which it never hides
    Vector3 mNormal;     ///< Not unit: edge 1 x edge 2
    float mPlane = 0.0f; ///< mNormal . mA
};

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 VertexAt(const RenderFiles::sVertexDataRecord& data, uint32_t index)
{
    float xyz[3];
    std::memcpy(xyz, data.mVertices.data() + size_t(index) * data.mStride, sizeof(xyz));
    return {xyz[0], xyz[1], xyz[2]};
}

std::vector<sTriangle> SolidTriangles(const sModelRecord& model)
{
    std::vector<sTriangle> out;
    for (uint32_t position = 0; position < model.mRenderables.size(); ++position)
    {
        const auto* geom = std::get_if<sGeomRenderable>(&model.mRenderables[position]);
        if (!geom || geom->mItems.empty() || !SolidMaterials().count(geom->mItems.front().mMaterialKey) ||
            geom->mDraw.mVertexData >= model.mVertexData.size())
            continue;
        const RenderFiles::sVertexDataRecord& data = model.mVertexData[geom->mDraw.mVertexData];
        for (uint32_t i = 0; i + 2 < geom->mDraw.mIndexCount; i += 3)
        {
            const uint32_t first = geom->mDraw.mFirstIndex + i;
            const Vector3 a = VertexAt(data, data.mIndices[first]);
            const Vector3 b = VertexAt(data, data.mIndices[first + 1]);
            const Vector3 c = VertexAt(data, data.mIndices[first + 2]);
            sTriangle t{a, b - a, c - a, position};
            t.mNormal = Cross(t.mEdge1, t.mEdge2);
            t.mPlane = Dot(t.mNormal, a);
            out.push_back(t);
        }
    }
    return out;
}

/// The triangles that last hid something from one eye, the latest first: the next ray from there is
/// mostly hidden by one of them, which spares its walk through the grid.
struct sBlockers
{
    static constexpr uint32_t kKept = 32;
    std::array<uint32_t, kKept> mTriangles{};
    uint32_t mCount = 0;

    void Add(uint32_t triangle)
    {
        mCount = std::min(mCount + 1, kKept);
        std::copy_backward(mTriangles.begin(), mTriangles.begin() + (mCount - 1), mTriangles.begin() + mCount);
        mTriangles[0] = triangle;
    }
};

/// The solid triangles in plan squares, each square with the height of its highest triangle, so that a
/// ray passing above a square tests none of them.
class cOccluderGrid
{
public:
    explicit cOccluderGrid(std::vector<sTriangle> triangles) : mTriangles(std::move(triangles))
    {
        float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
        for (const sTriangle& t : mTriangles)
            for (const Vector3& p : {t.mA, t.mA + t.mEdge1, t.mA + t.mEdge2})
            {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            }
        if (mTriangles.empty())
            minX = minZ = maxX = maxZ = 0.0f;
        mX0 = minX, mZ0 = minZ;
        mNx = std::max(1, int(std::ceil((maxX - minX) / kCell)) + 1);
        mNz = std::max(1, int(std::ceil((maxZ - minZ) / kCell)) + 1);
        mCells.resize(size_t(mNx) * size_t(mNz));
        mTop.assign(mCells.size(), -1e30f);
        for (uint32_t i = 0; i < mTriangles.size(); ++i)
        {
            const sTriangle& t = mTriangles[i];
            const Vector3 b = t.mA + t.mEdge1, c = t.mA + t.mEdge2;
            const int x0 = CellX(std::min({t.mA.x, b.x, c.x})), x1 = CellX(std::max({t.mA.x, b.x, c.x}));
            const int z0 = CellZ(std::min({t.mA.z, b.z, c.z})), z1 = CellZ(std::max({t.mA.z, b.z, c.z}));
            const float top = std::max({t.mA.y, b.y, c.y});
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                {
                    const size_t cell = size_t(z) * size_t(mNx) + size_t(x);
                    mCells[cell].push_back(i);
                    mTop[cell] = std::max(mTop[cell], top);
                }
        }
    }

    /// True when a solid triangle not of the renderable target lies between the eye and the point; the
    /// blockers of recent rays from the eye are tried first, and the one found joins them.
    bool Blocked(const Vector3& from, const Vector3& to, uint32_t target, sBlockers& recent) const
    {
        const Vector3 d = to - from;
        // Stop short of the point, which may sit on a surface.
        const float last = 1.0f - 0.05f / std::max(std::sqrt(Dot(d, d)), 0.05f);
        for (uint32_t k = 0; k < recent.mCount; ++k)
            if (Hits(recent.mTriangles[k], from, d, last, target))
            {
                std::rotate(recent.mTriangles.begin(), recent.mTriangles.begin() + k,
                            recent.mTriangles.begin() + k + 1);
                return true;
            }
        float gx = (from.x - mX0) / kCell, gz = (from.z - mZ0) / kCell;
        int cx = int(std::floor(gx)), cz = int(std::floor(gz));
        const int endX = int(std::floor((to.x - mX0) / kCell)), endZ = int(std::floor((to.z - mZ0) / kCell));
        const int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
        const float inf = 1e30f;
        const float dtX = d.x != 0.0f ? std::abs(kCell / d.x) : inf;
        const float dtZ = d.z != 0.0f ? std::abs(kCell / d.z) : inf;
        float nextX = d.x != 0.0f ? ((d.x > 0 ? float(cx + 1) - gx : gx - float(cx)) * kCell) / std::abs(d.x) : inf;
        float nextZ = d.z != 0.0f ? ((d.z > 0 ? float(cz + 1) - gz : gz - float(cz)) * kCell) / std::abs(d.z) : inf;
        float t0 = 0.0f;
        for (;;)
        {
            const float t1 = std::min({nextX, nextZ, 1.0f});
            if (cx >= 0 && cz >= 0 && cx < mNx && cz < mNz)
            {
                const size_t cell = size_t(cz) * size_t(mNx) + size_t(cx);
                const float lowest = std::min(from.y + d.y * t0, from.y + d.y * t1);
                if (lowest <= mTop[cell] && HitsIn(cell, from, d, last, target, recent))
                    return true;
            }
            if (t1 >= 1.0f || (cx == endX && cz == endZ))
                return false;
            t0 = t1;
            if (nextX < nextZ)
                cx += stepX, nextX += dtX;
            else
                cz += stepZ, nextZ += dtZ;
        }
    }

private:
    int CellX(float x) const { return std::clamp(int(std::floor((x - mX0) / kCell)), 0, mNx - 1); }
    int CellZ(float z) const { return std::clamp(int(std::floor((z - mZ0) / kCell)), 0, mNz - 1); }

    bool HitsIn(size_t cell, const Vector3& from, const Vector3& d, float last, uint32_t target,
                sBlockers& recent) const
    {
        for (uint32_t i : mCells[cell])
            if (Hits(i, from, d, last, target))
            {
                recent.Add(i);
                return true;
            }
        return false;
    }

    bool Hits(uint32_t i, const Vector3& from, const Vector3& d, float last, uint32_t target) const
    {
        const sTriangle& t = mTriangles[i];
        if (t.mOwner == target)
            return false;
        // A segment whose ends lie on one side of the triangle's plane cannot cross it.
        const float side = Dot(t.mNormal, from) - t.mPlane;
        if ((side > 0.0f) == (side + Dot(t.mNormal, d) > 0.0f))
            return false;
        const Vector3 p = Cross(d, t.mEdge2);
        const float det = Dot(t.mEdge1, p);
        if (std::abs(det) < 1e-9f)
            return false;
        const float inv = 1.0f / det;
        const Vector3 s = from - t.mA;
        const float u = Dot(s, p) * inv;
        if (u < 0.0f || u > 1.0f)
            return false;
        const Vector3 q = Cross(s, t.mEdge1);
        const float v = Dot(d, q) * inv;
        if (v < 0.0f || u + v > 1.0f)
            return false;
        const float along = Dot(t.mEdge2, q) * inv;
        return along > 1e-4f && along < last;
    }

    std::vector<sTriangle> mTriangles;
    std::vector<std::vector<uint32_t>> mCells;
    std::vector<float> mTop;
    float mX0 = 0.0f, mZ0 = 0.0f;
    int mNx = 1, mNz = 1;
};

struct sTarget
{
    uint32_t mIndex = 0;
    Box3 mBox; ///< Grown
    std::vector<Vector3> mPoints;
};

const sBounds& BoundsOf(const sRenderableRecord& record)
{
    return std::visit([](const auto& r) -> const sBounds& { return r.mBounds; }, record);
}

/// The box's corners, its raised top in a grid, and its middle.
std::vector<Vector3> BoxPoints(const Box3& box)
{
    std::vector<Vector3> points;
    const int nx = std::clamp(int(std::ceil((box.mMax.x - box.mMin.x) / kPointSpacing)), 1, kMostPointsPerSide);
    const int nz = std::clamp(int(std::ceil((box.mMax.z - box.mMin.z) / kPointSpacing)), 1, kMostPointsPerSide);
    for (int i = 0; i <= nx; ++i)
        for (int k = 0; k <= nz; ++k)
            points.push_back({box.mMin.x + (box.mMax.x - box.mMin.x) * float(i) / float(nx), box.mMax.y,
                              box.mMin.z + (box.mMax.z - box.mMin.z) * float(k) / float(nz)});
    for (float x : {box.mMin.x, box.mMax.x})
        for (float z : {box.mMin.z, box.mMax.z})
            points.push_back({x, box.mMin.y, z});
    points.push_back((box.mMin + box.mMax) * 0.5f);
    return points;
}

/// The highest vertex of each plan square of the renderable's own triangles, raised a little. Where land
/// shows over a crest or through a gap between buildings it is its top edge that shows, and on a wide
/// renderable that edge can pass between the box's points.
std::vector<Vector3> TopVertices(const sModelRecord& model, const sGeomRenderable& geom, const Box3& box)
{
    std::vector<Vector3> points;
    if (geom.mDraw.mVertexData >= model.mVertexData.size())
        return points;
    const RenderFiles::sVertexDataRecord& data = model.mVertexData[geom.mDraw.mVertexData];
    const float cell = std::max({kTopCell, (box.mMax.x - box.mMin.x) / float(kMostTopPerSide),
                                 (box.mMax.z - box.mMin.z) / float(kMostTopPerSide)});
    const int nx = int((box.mMax.x - box.mMin.x) / cell) + 1, nz = int((box.mMax.z - box.mMin.z) / cell) + 1;
    std::vector<int> highest(size_t(nx) * size_t(nz), -1);
    std::vector<Vector3> vertices;
    for (uint32_t i = 0; i < geom.mDraw.mIndexCount; ++i)
    {
        const uint32_t index = data.mIndices[geom.mDraw.mFirstIndex + i];
        const Vector3 p = VertexAt(data, index);
        const int x = std::clamp(int((p.x - box.mMin.x) / cell), 0, nx - 1);
        const int z = std::clamp(int((p.z - box.mMin.z) / cell), 0, nz - 1);
        int& best = highest[size_t(z) * size_t(nx) + size_t(x)];
        if (best < 0)
        {
            best = int(vertices.size());
            vertices.push_back(p);
        }
        else if (p.y > vertices[size_t(best)].y)
            vertices[size_t(best)] = p;
    }
    for (const Vector3& p : vertices)
        points.push_back(p + Vector3(0.0f, kVertexRaise, 0.0f));
    return points;
}

std::vector<sTarget> Targets(const sModelRecord& model)
{
    std::vector<sTarget> targets;
    // The game numbers a model's renderables by their place in it: a tree's parts, which have numbers of
    // their own in the file, are not counted.
    for (uint32_t position = 0; position < model.mRenderables.size(); ++position)
    {
        const sBounds& bounds = BoundsOf(model.mRenderables[position]);
        sTarget target;
        target.mIndex = position;
        if (bounds.Empty())
            continue;
        target.mBox = bounds.mBox;
        target.mBox.mMin -= Vector3(kBoxGrowth, kBoxGrowth, kBoxGrowth);
        target.mBox.mMax += Vector3(kBoxGrowth, kBoxGrowth + kTopRaise, kBoxGrowth);
        target.mPoints = BoxPoints(target.mBox);
        if (const auto* geom = std::get_if<sGeomRenderable>(&model.mRenderables[position]))
        {
            const std::vector<Vector3> top = TopVertices(model, *geom, target.mBox);
            target.mPoints.insert(target.mPoints.end(), top.begin(), top.end());
        }
        targets.push_back(std::move(target));
    }
    return targets;
}

/// A point of the road's frame at a distance round the lap (metres from node 0, any value) and a lateral
/// offset, and the road's half widths there with their kerbs.
struct sRoadPlace
{
    Vector3 mCentre;
    Vector3 mRight;
    float mLeft = 0.0f, mRightWidth = 0.0f;
};

sRoadPlace RoadAt(const cTrackGeometry& track, float distance)
{
    const float length = track.Length();
    distance = std::fmod(distance, length);
    if (distance < 0.0f)
        distance += length;
    const std::vector<sTrackNode>& nodes = track.Nodes();
    const auto after = std::upper_bound(nodes.begin(), nodes.end(), distance,
                                        [](float d, const sTrackNode& n) { return d < n.mDistance; });
    const int i = std::max(0, int(after - nodes.begin()) - 1);
    const sTrackNode& a = track.Node(i);
    const sTrackNode& b = track.Node(i + 1);
    const float span = (i + 1 < track.Count() ? b.mDistance : length) - a.mDistance;
    const float f = span > 0.0f ? std::clamp((distance - a.mDistance) / span, 0.0f, 1.0f) : 0.0f;
    sRoadPlace place;
    place.mCentre = a.mPosition + (b.mPosition - a.mPosition) * f;
    place.mRight = a.mRight;
    place.mLeft =
        std::max(a.mLeftWidth + (a.mKerbLeft ? kKerbWidth : 0.0f), b.mLeftWidth + (b.mKerbLeft ? kKerbWidth : 0.0f));
    place.mRightWidth = std::max(a.mRightWidth + (a.mKerbRight ? kKerbWidth : 0.0f),
                                 b.mRightWidth + (b.mKerbRight ? kKerbWidth : 0.0f));
    return place;
}

/// Eye stations stand at even steps round the lap, a whole number of them to a hundredth, so that
/// neighbouring hundredths share the stations where their stretches overlap.
struct sStations
{
    int mPerSlot = 1;
    int mCount = kVisibilitySlots;
    int mOverlap = 0; ///< Stations past each end of a hundredth
};

sStations StationsOf(const cTrackGeometry& track)
{
    sStations stations;
    const float slotLength = track.Length() / float(kVisibilitySlots);
    stations.mPerSlot = std::max(1, int(std::ceil(slotLength / kEyeStep)));
    stations.mCount = stations.mPerSlot * kVisibilitySlots;
    const float spacing = track.Length() / float(stations.mCount);
    stations.mOverlap = spacing > 0.0f ? int(std::ceil(kSlotOverlap / spacing)) : 0;
    return stations;
}

/// The eyes of one station: across the road and beyond its kerbs, at each height.
std::vector<Vector3> StationEyes(const cTrackGeometry& track, const sStations& stations, int station)
{
    const sRoadPlace place = RoadAt(track, track.Length() * float(station) / float(stations.mCount));
    std::vector<Vector3> eyes;
    for (float lateral : {0.0f, -(place.mLeft + kBeyondKerbs), place.mRightWidth + kBeyondKerbs})
        for (float height : kEyeHeights)
            eyes.push_back(place.mCentre + place.mRight * lateral + Vector3(0.0f, height, 0.0f));
    return eyes;
}

/// The stations of one hundredth, its middle first (a renderable seen at all is mostly seen from there,
/// which ends its search soonest).
std::vector<int> SlotStations(const sStations& stations, int slot)
{
    std::vector<int> out;
    const int first = slot * stations.mPerSlot - stations.mOverlap;
    const int last = (slot + 1) * stations.mPerSlot + stations.mOverlap;
    for (int s = first; s <= last; ++s)
        out.push_back(s);
    const int twiceMiddle = first + last;
    std::stable_sort(out.begin(), out.end(),
                     [&](int a, int b) { return std::abs(2 * a - twiceMiddle) < std::abs(2 * b - twiceMiddle); });
    for (int& s : out)
        s = ((s % stations.mCount) + stations.mCount) % stations.mCount;
    return out;
}

bool Inside(const Box3& box, const Vector3& p)
{
    return p.x >= box.mMin.x && p.x <= box.mMax.x && p.y >= box.mMin.y && p.y <= box.mMax.y && p.z >= box.mMin.z &&
           p.z <= box.mMax.z;
}

/// Whether one ray from one of the eyes reaches one of the target's points, the nearest points first.
bool SeenFrom(const cOccluderGrid& grid, const sTarget& target, const std::vector<Vector3>& eyes,
              std::vector<sBlockers>& blockers)
{
    std::vector<std::pair<float, uint32_t>> order(target.mPoints.size());
    for (size_t e = 0; e < eyes.size(); ++e)
    {
        const Vector3& eye = eyes[e];
        if (Inside(target.mBox, eye))
            return true;
        for (uint32_t i = 0; i < target.mPoints.size(); ++i)
            order[i] = {(target.mPoints[i] - eye).LengthSq(), i};
        std::sort(order.begin(), order.end());
        for (const auto& [distance, i] : order)
            if (!grid.Blocked(eye, target.mPoints[i], target.mIndex, blockers[e]))
                return true;
    }
    return false;
}

/// What each station sees of each target, worked out only when a hundredth asks and kept for the
/// hundredths that share the station.
class cStationSight
{
public:
    cStationSight(const cTrackGeometry& track, const cOccluderGrid& grid, const std::vector<sTarget>& targets)
        : mTrack(track), mGrid(grid), mTargets(targets), mStations(StationsOf(track))
    {
        mEyes.resize(size_t(mStations.mCount));
        mBlockers.resize(size_t(mStations.mCount));
        mKnown.assign(size_t(mStations.mCount) * targets.size(), kUnknown);
    }

    const sStations& Stations() const { return mStations; }

    bool Sees(int station, size_t target)
    {
        uint8_t& known = mKnown[size_t(station) * mTargets.size() + target];
        if (known == kUnknown)
        {
            std::vector<Vector3>& eyes = mEyes[size_t(station)];
            std::vector<sBlockers>& blockers = mBlockers[size_t(station)];
            if (eyes.empty())
            {
                eyes = StationEyes(mTrack, mStations, station);
                blockers.resize(eyes.size());
            }
            known = SeenFrom(mGrid, mTargets[target], eyes, blockers) ? kSeen : kHidden;
        }
        return known == kSeen;
    }

private:
    static constexpr uint8_t kUnknown = 0, kSeen = 1, kHidden = 2;
    const cTrackGeometry& mTrack;
    const cOccluderGrid& mGrid;
    const std::vector<sTarget>& mTargets;
    sStations mStations;
    std::vector<std::vector<Vector3>> mEyes;
    std::vector<std::vector<sBlockers>> mBlockers;
    std::vector<uint8_t> mKnown;
};

} // namespace

sVisibilityMaps BuildVisibilityMaps(const cTrackGeometry& track, const sModelRecord& model)
{
    sVisibilityMaps maps;
    maps.mRenderables = uint32_t(model.mRenderables.size());
    const size_t words = (maps.mRenderables + 31) / 32;
    const cOccluderGrid grid(SolidTriangles(model));
    const std::vector<sTarget> targets = Targets(model);
    cStationSight sight(track, grid, targets);
    std::map<std::vector<uint32_t>, int32_t> known;
    for (int slot = 0; slot < kVisibilitySlots; ++slot)
    {
        const std::vector<int> stations = SlotStations(sight.Stations(), slot);
        sVisibilityRecord record;
        record.mBits.assign(words, 0u);
        for (size_t t = 0; t < targets.size(); ++t)
        {
            const uint32_t index = targets[t].mIndex;
            if (index < maps.mRenderables &&
                std::any_of(stations.begin(), stations.end(), [&](int s) { return sight.Sees(s, t); }))
                record.mBits[index / 32] |= 1u << (index % 32);
        }
        // A renderable without bounds is never left out.
        for (uint32_t position = 0; position < maps.mRenderables; ++position)
            if (BoundsOf(model.mRenderables[position]).Empty())
                record.mBits[position / 32] |= 1u << (position % 32);
        int32_t seen = 0;
        for (uint32_t word : record.mBits)
            seen += int32_t(__builtin_popcount(word));
        record.mMaxRenderables = seen;
        auto [it, fresh] = known.emplace(record.mBits, int32_t(maps.mRecords.size()));
        if (fresh)
            maps.mRecords.push_back(std::move(record));
        maps.mForward[size_t(slot)] = it->second;
    }
    // The reversed lap's hundredth j is the one of the lap in node order that ends where j begins.
    for (int j = 0; j < kVisibilitySlots; ++j)
        maps.mReverse[size_t(j)] = maps.mForward[size_t(kVisibilitySlots - 1 - j)];
    return maps;
}

std::vector<uint8_t> WriteVisibilityFile(const sVisibilityMaps& maps)
{
    RenderFiles::cFileBytes bytes;
    bytes.U32(kVisibilityTag);
    bytes.U32(kVisibilityVersion);
    bytes.U32(maps.mRenderables);
    bytes.U32(uint32_t(maps.mRecords.size()));
    for (const auto* slots : {&maps.mForward, &maps.mReverse})
        for (int32_t index : *slots)
            bytes.U32(uint32_t(index));
    for (const sVisibilityRecord& record : maps.mRecords)
    {
        bytes.U32(uint32_t(record.mMaxRenderables));
        bytes.U32(uint32_t(record.mMaxProjectedArea));
        bytes.U32(uint32_t(record.mMinProjectedArea));
        for (uint32_t word : record.mBits)
            bytes.U32(word);
    }
    return bytes.mData;
}

namespace
{

/// A 64-bit FNV-1a hash of what the pass reads: the track it stands on, every renderable's box and every
/// solid triangle with its owner.
uint64_t SightInputHash(const cTrackGeometry& track, const sModelRecord& model)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
        {
            hash ^= static_cast<const uint8_t*>(data)[i];
            hash *= 0x100000001b3ull;
        }
    };
    const float length = track.Length();
    add(&length, sizeof(length));
    for (const sTrackNode& node : track.Nodes())
    {
        add(&node.mPosition, sizeof(node.mPosition));
        add(&node.mRight, sizeof(node.mRight));
        const float widths[] = {node.mLeftWidth, node.mRightWidth, node.mDistance};
        add(widths, sizeof(widths));
        const bool kerbs[] = {node.mKerbLeft, node.mKerbRight};
        add(kerbs, sizeof(kerbs));
    }
    for (const sRenderableRecord& record : model.mRenderables)
    {
        const sBounds& bounds = BoundsOf(record);
        const bool empty = bounds.Empty();
        add(&empty, sizeof(empty));
        if (!empty)
            add(&bounds.mBox, sizeof(bounds.mBox));
    }
    for (const sTriangle& t : SolidTriangles(model))
    {
        add(&t.mA, sizeof(t.mA));
        add(&t.mEdge1, sizeof(t.mEdge1));
        add(&t.mEdge2, sizeof(t.mEdge2));
        add(&t.mOwner, sizeof(t.mOwner));
    }
    return hash;
}

} // namespace

std::vector<uint8_t> VisibilityFileOf(const cTrackGeometry& track, const sModelRecord& model)
{
    static std::mutex lock;
    static std::map<uint64_t, std::shared_future<std::vector<uint8_t>>> files;
    const uint64_t key = SightInputHash(track, model);
    std::promise<std::vector<uint8_t>> mine;
    std::shared_future<std::vector<uint8_t>> file;
    bool first = false;
    {
        const std::lock_guard<std::mutex> hold(lock);
        auto [it, fresh] = files.try_emplace(key);
        if (fresh)
            it->second = mine.get_future().share();
        file = it->second;
        first = fresh;
    }
    if (first)
        mine.set_value(WriteVisibilityFile(BuildVisibilityMaps(track, model)));
    return file.get();
}

} // namespace TrackArt
