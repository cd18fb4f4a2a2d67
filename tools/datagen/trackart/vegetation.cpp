// Trees and grass: woods of crossed cards further out, single trees near the walls as the engine's tree
// renderables (a trunk and a crown of layered cards), and clumps of grass and bushes along the verges as its
// vegetation renderables. A theme mixes two species; the tree texture holds the first in its left half and
// the second in its right.

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "trackart/shapes.h"
#include "trackart/textures.h"
#include "trackart/track_art.h"
#include "tracks/camera_writer.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

namespace
{
using namespace RenderFiles;

constexpr int kTreesNearWalls = 90;  ///< Engine trees at most, spread round the lap
constexpr int kTuftsPerChunk = 24;   ///< Clumps of grass or bushes per road chunk
constexpr float kForestFrom = 20.0f; ///< Metres beyond the walls where the woods begin
constexpr float kForestTo = 420.0f;
/// Metres of plan distance between a tree and a camera's line of sight to the road it covers: the widest
/// crown's half width with some room.
constexpr float kSightClearance = 8.0f;

struct sTreeShape
{
    float mHeight;
    float mWidth;
    float mTrunk; ///< Height of bare trunk under the crown card
};

/// A layer of the crown over the tree's full card: turned about the trunk, a share of the card's width
/// and the top share of its height, cut from the same picture at the same scale so that the layers line up.
struct sCrownLayer
{
    float mTurn, mWidth, mHeight;
};

sTreeShape ShapeOf(eTreeKind kind)
{
    switch (kind)
    {
    case eTreeKind::Conifer: return {17.0f, 8.0f, 1.0f};
    case eTreeKind::Palm: return {11.0f, 8.0f, 3.0f};
    case eTreeKind::Birch: return {13.0f, 8.0f, 2.0f};
    case eTreeKind::Broadleaf: return {13.0f, 12.0f, 1.5f};
    }
    return {12.0f, 10.0f, 1.5f};
}

/// Conifers stack tiers of branches, broadleaf trees and birches round out their crowns, palms fan their
/// fronds at the top.
std::vector<sCrownLayer> CrownLayers(eTreeKind kind)
{
    switch (kind)
    {
    case eTreeKind::Conifer: return {{0.785f, 0.8f, 0.72f}, {0.39f, 0.55f, 0.42f}};
    case eTreeKind::Palm: return {{0.785f, 1.0f, 0.45f}};
    case eTreeKind::Birch:
    case eTreeKind::Broadleaf: break;
    }
    return {{0.785f, 0.85f, 0.68f}};
}

class cVegetation
{
public:
    explicit cVegetation(cArtBuilder& art)
        : mArt(art), mTrack(art.Track()), mTheme(art.Theme()), mRandom(Hash(uint32_t(art.Track().Count()), 4242))
    {
        mDensity = std::clamp(mTrack.Description().Hint("trees", mTheme.mTreeDensity), 0.0f, 1.0f);
        if (mDensity > 0.0f)
            mCameras = CameraStands(mTrack);
    }

    /// Whether a tree at a place stands clear of every camera's lines of sight to the road it covers.
    bool ClearOfCameras(const Vector3& p) const
    {
        for (const sCameraStand& c : mCameras)
            for (int i = c.mFirst; i <= c.mLast; i += 2)
                if (PlanDistanceToSegment(p, c.mAt, mTrack.Node(i).mPosition) < kSightClearance)
                    return false;
        return true;
    }

    static float PlanDistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b)
    {
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float length2 = dx * dx + dz * dz;
        const float t = length2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
    }

    /// A place on the ground a distance beyond the walls beside a node, or false where it is taken or wet.
    bool Spot(int node, bool right, float beyond, Vector3& out) const
    {
        const sTrackNode& n = mTrack.Node(node);
        const Vector3 foot = right ? mTrack.WallFootRight(node) : mTrack.WallFootLeft(node);
        const Vector3 flat = Unit(Vector3(n.mRight.x, 0, n.mRight.z)) * (right ? 1.0f : -1.0f);
        out = foot + flat * beyond + Unit(Vector3(n.mForward.x, 0, n.mForward.z)) * mRandom.Range(-2.0f, 2.0f);
        if (mArt.FromTrack(out.x, out.z) < std::min(beyond * 0.8f, 10.0f) || !mArt.Free(out.x, out.z, 4.0f))
            return false;
        out.y = mArt.LandHeight(out.x, out.z);
        if (mTheme.mWater && out.x > mArt.ShoreX(out.z))
            return false;
        return true;
    }

    /// The species of a tree at a place: the theme's second one for its share of places.
    bool SecondSpecies(const Vector3& p) const
    {
        return Hash01(uint32_t(int(p.x * 4.0f)), uint32_t(int(p.z * 4.0f)) + 77u) < mTheme.mSecondTreeShare;
    }
    eTreeKind Species(bool second) const { return second ? mTheme.mSecondTree : mTheme.mTree; }
    static sUv CellMin(bool second) { return {second ? 0.5f : 0.0f, 0.0f}; }
    static sUv CellMax(bool second) { return {second ? 1.0f : 0.5f, 1.0f}; }

    void Forests()
    {
        const int count = int(3400.0f * mDensity * std::min(1.0f, mTrack.Length() / 4000.0f));
        for (int t = 0; t < count; ++t)
        {
            const int node = int(mRandom.Next() % uint32_t(mTrack.Count()));
            const bool right = mRandom.Next() & 1;
            // Woods thicken away from the track, but not so far that the near ground looks bare.
            const float beyond = kForestFrom + (kForestTo - kForestFrom) * std::pow(mRandom.Unit(), 0.8f);
            // Clumps: the noise keeps clearings between woods, fewer of them in thick woodland.
            Vector3 p;
            if (!Spot(node, right, beyond, p) || !ClearOfCameras(p))
                continue;
            if (TileFbm(p.x / 300.0f, p.z / 300.0f, 512, 3, 0.5f, 99) < 0.52f - 0.2f * mDensity)
                continue;
            const float scale = mRandom.Range(0.75f, 1.3f);
            const float shade = mRandom.Range(0.8f, 1.05f);
            const bool second = SecondSpecies(p);
            const sTreeShape shape = ShapeOf(Species(second));
            CrossedCards(mArt.Group(mArt.ChunkOfPoint(p.x, p.z, 3, 300.0f), "forest", eRenderableFlag::kDoubleSided),
                         p - Vector3(0, 0.3f, 0), shape.mWidth * scale, shape.mHeight * scale,
                         mRandom.Range(0.0f, 3.14f), CellMin(second), CellMax(second), Argb({shade, shade, shade}),
                         false);
        }
    }

    void NearTrees()
    {
        if (mDensity <= 0.0f)
            return;
        const int wanted = int(float(kTreesNearWalls) * mDensity);
        const int step = std::max(1, mTrack.Count() / std::max(1, wanted));
        for (int node = 0; node < mTrack.Count(); node += step)
        {
            const bool right = (Hash(uint32_t(node), 5) & 1) != 0;
            Vector3 p;
            if (!Spot(node, right, mRandom.Range(8.0f, 22.0f), p) || !ClearOfCameras(p))
                continue;
            mArt.Occupy(p.x, p.z, 2.0f);
            const float scale = mRandom.Range(0.85f, 1.2f);
            if (mArt.EngineVegetation())
                mArt.AddTree(Tree(p, scale));
            else
                StaticTree(node, p, scale);
        }
    }

    /// The bark box of a tree's trunk, up into its crown.
    static void Trunk(sMeshGroup& group, const Vector3& p, float scale, float height)
    {
        sBox box;
        box.mBase = p - Vector3(0, 0.3f, 0);
        box.mWidth = box.mDepth = 0.45f * scale;
        box.mHeight = height * 0.55f;
        box.mSideMax = {1.0f, 3.0f};
        box.mTop = false;
        Box(group, nullptr, box);
    }

    /// The crown: the full card of the tree crossed, then its layers.
    static void Crown(sMeshGroup& group, const Vector3& p, bool second, eTreeKind kind, float width, float height,
                      uint32_t colour)
    {
        const Vector3 base = p - Vector3(0, 0.3f, 0);
        const float turn = Hash01(uint32_t(p.x * 10), uint32_t(p.z * 10)) * 3.0f;
        CrossedCards(group, base, width, height, turn, CellMin(second), CellMax(second), colour, false);
        const float u0 = CellMin(second).u;
        for (const sCrownLayer& layer : CrownLayers(kind))
            CrossedCards(group, base + Vector3(0, height * (1.0f - layer.mHeight), 0), width * layer.mWidth,
                         height * layer.mHeight, turn + layer.mTurn, {u0 + 0.25f * (1.0f - layer.mWidth), 0.0f},
                         {u0 + 0.25f * (1.0f + layer.mWidth), layer.mHeight}, colour, false);
    }

    /// The trunk and crown of Tree, as plain groups of the road chunk.
    void StaticTree(int node, const Vector3& p, float scale)
    {
        const int chunk = mArt.ChunkOfNode(node);
        const bool second = SecondSpecies(p);
        const sTreeShape shape = ShapeOf(Species(second));
        Trunk(mArt.Group(chunk, "branches", eRenderableFlag::kCastsShadows), p, scale, shape.mHeight * scale);
        Crown(mArt.Group(chunk, "forest", eRenderableFlag::kDoubleSided | eRenderableFlag::kCastsShadows), p, second,
              Species(second), shape.mWidth * scale, shape.mHeight * scale, 0xFFFFFFFF);
    }

    sTreeRenderable Tree(const Vector3& p, float scale)
    {
        const bool second = SecondSpecies(p);
        const sTreeShape shape = ShapeOf(Species(second));
        const float height = shape.mHeight * scale, width = shape.mWidth * scale;
        sTreeRenderable tree;
        tree.mTypeKey = uint32_t(Species(second)) + 1;
        tree.mPosition = p;
        tree.mCards.push_back({Vector3(width, height, 0), Vector3(0.5f, 0.0f, 0)});
        tree.mItems = {};
        // The trunk, as a thin box of bark up into the crown.
        sMeshGroup trunk;
        Trunk(trunk, p, scale, height);
        sTreePart branches;
        branches.mClass = "cRenderableTree_Branches";
        branches.mItems = {mArt.Item("branches")};
        branches.mDraw = mArt.PlaceIndexed(trunk, branches.mBounds);
        // The crown: crossed cards drawn from both sides (fronds draw without culling).
        sMeshGroup crown;
        Crown(crown, p, second, Species(second), width, height, 0xFFFFFFFF);
        sTreePart fronds;
        fronds.mClass = "cRenderableTree_Fronds";
        fronds.mItems = {mArt.Item("leaves")};
        fronds.mDraw = mArt.PlaceIndexed(crown, fronds.mBounds);
        tree.mBounds = fronds.mBounds;
        tree.mBounds.mBox.Include(branches.mBounds.mBox);
        tree.mBounds.FinishSphere();
        tree.mParts = {std::move(branches), std::move(fronds)};
        return tree;
    }

    /// One vegetation renderable per road chunk: clumps on the verges just behind the walls.
    void Tufts()
    {
        const float density = mTheme.mTuftDensity;
        if (density <= 0.0f)
            return;
        const int chunks = (mTrack.Count() + cArtBuilder::kNodesPerChunk - 1) / cArtBuilder::kNodesPerChunk;
        for (int c = 0; c < chunks; ++c)
        {
            sMeshGroup quads;
            const int wanted = int(float(kTuftsPerChunk) * density);
            for (int t = 0; t < wanted; ++t)
            {
                const int node =
                    std::min(mTrack.Count() - 1, c * cArtBuilder::kNodesPerChunk +
                                                     int(mRandom.Next() % uint32_t(cArtBuilder::kNodesPerChunk)));
                Vector3 p;
                if (!Spot(node, mRandom.Next() & 1, mRandom.Range(0.8f, 7.0f), p))
                    continue;
                // Left half of the texture: grass; right half: a bush.
                const bool bush = mRandom.Unit() < 0.35f;
                const float size = bush ? mRandom.Range(1.2f, 2.2f) : mRandom.Range(0.7f, 1.2f);
                const float shade = mRandom.Range(0.85f, 1.1f);
                CrossedCards(quads, p - Vector3(0, 0.05f, 0), size * (bush ? 1.3f : 1.6f), size,
                             mRandom.Range(0.0f, 3.14f), {bush ? 0.5f : 0.0f, 0.0f}, {bush ? 1.0f : 0.5f, 1.0f},
                             Argb({shade, shade, shade}), mArt.EngineVegetation());
            }
            if (quads.Empty())
                continue;
            if (!mArt.EngineVegetation())
            {
                mArt.Group(c, "verge", eRenderableFlag::kDoubleSided).Append(quads);
                continue;
            }
            sVeggieRenderable veggie;
            veggie.mItems = {mArt.Item("tufts")};
            // The cards are built in the world: the face-me set only carries the cull distance.
            veggie.mCards.push_back({1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f});
            veggie.mDistance = 250.0f;
            sVertexDataRecord data;
            data.mStride = kMeshVertexStride;
            cModelBuilder scratch;
            scratch.AddGroup(quads, {}, 0);
            sModelRecord one = scratch.Finish();
            data.mVertices = std::move(one.mVertexData[0].mVertices);
            veggie.mBounds = std::get<sGeomRenderable>(one.mRenderables[0]).mBounds;
            veggie.mDraw.mPrimitiveCode = ePrimitiveCode::kTriangleList;
            veggie.mDraw.mActive = uint32_t(quads.mVertices.size() / 4);
            veggie.mDraw.mVertexCount = uint32_t(quads.mVertices.size());
            veggie.mDraw.mStride = kMeshVertexStride;
            mArt.AddTufts(std::move(veggie), std::move(data));
        }
    }

private:
    cArtBuilder& mArt;
    const cTrackGeometry& mTrack;
    const sTheme& mTheme;
    mutable cRandomStream mRandom;
    float mDensity = 0.5f;
    std::vector<sCameraStand> mCameras; ///< Trackside and television cameras, whose views trees keep clear of
};
} // namespace

void BuildVegetation(cArtBuilder& art)
{
    cVegetation vegetation(art);
    vegetation.NearTrees();
    vegetation.Tufts();
    vegetation.Forests();
}

} // namespace TrackArt
