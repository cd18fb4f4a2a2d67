#include "trackart/track_art.h"

#include "trackart/shapes.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

using namespace RenderFiles;

cArtBuilder::cArtBuilder(const cTrackGeometry& track, const sTheme& theme) : mTrack(track), mTheme(theme)
{
    for (int i = 0; i < mTrack.Count(); i += 3)
    {
        const sTrackNode& n = mTrack.Node(i);
        const float reach = std::max(n.mLeftWidth + n.mRunOffLeft, n.mRightWidth + n.mRunOffRight) + kKerbWidth;
        mSamples.push_back({n.mPosition.x, n.mPosition.z, reach});
        mBase += n.mPosition.y;
    }
    mBase /= float(std::max<size_t>(1, mSamples.size()));
    mLowest = mTrack.Count() > 0 ? mTrack.Node(0).mPosition.y : 0.0f;
    for (int i = 0; i < mTrack.Count(); ++i)
        mLowest = std::min(mLowest, mTrack.Node(i).mPosition.y);
    if (mTheme.mWater)
        MakeShore();
}

namespace
{
constexpr float kShoreStep = 20.0f;   ///< Metres of z between entries of the shore table
constexpr float kShoreReach = 150.0f; ///< The walls this far up or down the coast push the shore out
constexpr int kShoreSmooth = 3;       ///< Entries either side averaged, so the coast curves gently
constexpr float kShoreGap = 25.0f;    ///< Metres of level ground between the eastern walls and the shore
} // namespace

void cArtBuilder::MakeShore()
{
    if (mSamples.empty())
        return;
    float z0 = 1e30f, z1 = -1e30f;
    for (const sCircle& s : mSamples)
    {
        z0 = std::min(z0, s.mZ);
        z1 = std::max(z1, s.mZ);
    }
    // The table's ends lie a little within the reach of the walls furthest up and down the coast.
    mShoreZ0 = z0 - kShoreReach + 1.0f;
    const int count = int(std::floor((z1 - z0 + 2.0f * kShoreReach - 2.0f) / kShoreStep)) + 1;
    // Every wall within reach up or down the coast holds the shore beyond it; averaging the furthest
    // east over a few entries keeps that for every wall within reach less the average's span.
    std::vector<float> east(size_t(count), -1e30f);
    for (int i = 0; i < count; ++i)
    {
        const float z = mShoreZ0 + float(i) * kShoreStep;
        for (const sCircle& s : mSamples)
            if (std::abs(s.mZ - z) <= kShoreReach)
                east[size_t(i)] = std::max(east[size_t(i)], s.mX + s.mRadius);
    }
    mShore.resize(east.size());
    for (int i = 0; i < count; ++i)
    {
        float sum = 0.0f;
        for (int k = -kShoreSmooth; k <= kShoreSmooth; ++k)
            sum += east[size_t(std::clamp(i + k, 0, count - 1))];
        mShore[size_t(i)] = sum / float(2 * kShoreSmooth + 1) + kShoreGap;
    }
}

float cArtBuilder::ShoreX(float z) const
{
    if (mShore.size() < 2)
        return 1e30f;
    const float at = std::clamp((z - mShoreZ0) / kShoreStep, 0.0f, float(mShore.size() - 1));
    const size_t i = std::min(size_t(at), mShore.size() - 2);
    const float t = at - float(i);
    return mShore[i] + (mShore[i + 1] - mShore[i]) * t;
}

float cArtBuilder::FromTrack(float x, float z) const
{
    float best = 1e30f;
    for (const sCircle& s : mSamples)
        best = std::min(best, std::sqrt((s.mX - x) * (s.mX - x) + (s.mZ - z) * (s.mZ - z)) - s.mRadius);
    return best;
}

float cArtBuilder::FromTrackOver(float x0, float z0, float x1, float z1) const
{
    float best = 1e30f;
    for (const sCircle& s : mSamples)
    {
        const float dx = std::max({x0 - s.mX, 0.0f, s.mX - x1}), dz = std::max({z0 - s.mZ, 0.0f, s.mZ - z1});
        best = std::min(best, std::sqrt(dx * dx + dz * dz) - s.mRadius);
    }
    return best;
}

void cArtBuilder::AddLandCell(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d)
{
    const uint32_t index = uint32_t(mLand.size());
    mLand.push_back({a, b, c, d});
    // A cell lies in every bucket it overlaps; its edges on bucket lines stay out of the next bucket.
    constexpr float kEdge = 0.01f;
    const int i0 = int(std::floor(a.x / kLandBucket)), i1 = int(std::floor((c.x - kEdge) / kLandBucket));
    const int k0 = int(std::floor(a.z / kLandBucket)), k1 = int(std::floor((c.z - kEdge) / kLandBucket));
    for (int k = k0; k <= k1; ++k)
        for (int i = i0; i <= i1; ++i)
            mLandBuckets[LandBucket(i, k)].push_back(index);
}

float cArtBuilder::LandHeight(float x, float z) const
{
    const auto found =
        mLandBuckets.find(LandBucket(int(std::floor(x / kLandBucket)), int(std::floor(z / kLandBucket))));
    if (found != mLandBuckets.end())
        for (uint32_t index : found->second)
        {
            const sLandCell& q = mLand[index];
            const float s = (x - q.mA.x) / (q.mC.x - q.mA.x), t = (z - q.mA.z) / (q.mC.z - q.mA.z);
            if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f)
                continue;
            // The diagonal runs from a to c: a b c above it (t over s), a c d below.
            if (t >= s)
                return q.mA.y + s * (q.mC.y - q.mB.y) + t * (q.mB.y - q.mA.y);
            return q.mA.y + s * (q.mD.y - q.mA.y) + t * (q.mC.y - q.mD.y);
        }
    return mTrack.TerrainHeight(x, z);
}

bool cArtBuilder::Free(float x, float z, float radius) const
{
    for (const sCircle& c : mTaken)
        if ((c.mX - x) * (c.mX - x) + (c.mZ - z) * (c.mZ - z) < (c.mRadius + radius) * (c.mRadius + radius))
            return false;
    return true;
}

sMeshGroup& cArtBuilder::Group(int chunk, const std::string& material, uint32_t flags)
{
    return mGroups[{chunk, material, flags}];
}

int cArtBuilder::ChunkOfPoint(float x, float z, int layer, float size) const
{
    const int cx = std::clamp(int(std::floor(x / size)) + 512, 0, 1023);
    const int cz = std::clamp(int(std::floor(z / size)) + 512, 0, 1023);
    return kTerrainChunkBase * (1 + layer) + cz * 1024 + cx;
}

void cArtBuilder::AddTufts(sVeggieRenderable tufts, sVertexDataRecord data)
{
    mTufts.emplace_back(std::move(tufts), std::move(data));
}

sRenderItemRecord cArtBuilder::Item(const std::string& material) const
{
    return {BucketOfMaterial(material), -1, MeshVertexElements(), kMeshVertexStride, ShaderOfMaterial(material),
            MaterialKeyOf(material)};
}

sDrawCallRecord cArtBuilder::PlaceIndexed(const sMeshGroup& group, sBounds& bounds)
{
    // Tree parts come after the mesh groups: their vertex data is numbered once those are placed.
    sVertexDataRecord data;
    data.mStride = kMeshVertexStride;
    sMeshGroup copy = group;
    for (const sMeshVertex& v : copy.mVertices)
        bounds.Add(v.mPosition);
    bounds.FinishSphere();
    cModelBuilder scratch;
    scratch.AddGroup(copy, {}, 0);
    sModelRecord one = scratch.Finish();
    sDrawCallRecord draw = std::get<sGeomRenderable>(one.mRenderables[0]).mDraw;
    draw.mVertexData = uint32_t(mExtraData.size()); // offset later by the number of mesh vertex data
    mExtraData.push_back(std::move(one.mVertexData[0]));
    return draw;
}

sShadowCasters cArtBuilder::ShadowCasters() const
{
    // Barriers, boards and fences stand lower than a rider's shoulders; trunks are too thin to matter.
    static const char* const kCasting[] = {"stand", "plain", "roof", "facade", "gantry", "pits"};
    sShadowCasters casters;
    for (const auto& [key, group] : mGroups)
    {
        if (!(key.mFlags & eRenderableFlag::kCastsShadows) ||
            std::none_of(std::begin(kCasting), std::end(kCasting),
                         [&](const char* material) { return key.mMaterial == material; }))
            continue;
        for (size_t i = 0; i + 2 < group.mIndices.size(); i += 3)
            casters.mTriangles.push_back({group.mVertices[group.mIndices[i]].mPosition,
                                          group.mVertices[group.mIndices[i + 1]].mPosition,
                                          group.mVertices[group.mIndices[i + 2]].mPosition});
    }
    for (const sTreeRenderable& tree : mTrees)
    {
        if (tree.mCards.empty())
            continue;
        // The crown fills the upper part of the tree's cards.
        const float width = tree.mCards[0].mSize.x, height = tree.mCards[0].mSize.y;
        casters.mCrowns.push_back({tree.mPosition + Vector3(0, height * 0.62f, 0), width * 0.36f, height * 0.3f});
    }
    return casters;
}

void cArtBuilder::ShadeGround(const sStaticShadows& shadows)
{
    if (shadows.mRegions.empty())
        return;
    const cGroundShade shade(shadows);
    for (auto& [key, group] : mGroups)
    {
        if (ShaderOfMaterial(key.mMaterial) != "track_surface")
            continue;
        for (RenderFiles::sMeshVertex& vertex : group.mVertices)
        {
            const uint32_t sun = uint32_t(std::lround(std::clamp(shade.SunAt(vertex.mPosition), 0.0f, 1.0f) * 255.0f));
            const uint32_t alpha = std::min(vertex.mColour >> 24, sun);
            vertex.mColour = (vertex.mColour & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}

void cArtBuilder::Finish(sTrackArt& out)
{
    out.mStands = mStands;
    cModelBuilder model;
    for (const auto& [key, group] : mGroups)
        model.AddGroup(group,
                       {BucketOfMaterial(key.mMaterial), ShaderOfMaterial(key.mMaterial), MaterialKeyOf(key.mMaterial)},
                       key.mFlags);
    out.mStats.mTriangles = model.TriangleCount();
    // Engine vegetation and trees go last: a reader without their classes keeps everything before them.
    for (auto& [tufts, data] : mTufts)
    {
        tufts.mDraw.mVertexData = model.AddVertexData(std::move(data));
        out.mStats.mTufts += tufts.mDraw.mActive;
        out.mStats.mTriangles += size_t(tufts.mDraw.mActive) * 2;
        model.AddRenderable(std::move(tufts));
    }
    std::vector<uint32_t> extraIndex;
    for (sVertexDataRecord& data : mExtraData)
        extraIndex.push_back(model.AddVertexData(std::move(data)));
    for (sTreeRenderable& tree : mTrees)
    {
        for (sTreePart& part : tree.mParts)
        {
            part.mDraw.mVertexData = extraIndex[part.mDraw.mVertexData];
            out.mStats.mTriangles += part.mDraw.mIndexCount / 3;
        }
        tree.mDraw = tree.mParts.empty() ? sDrawCallRecord{} : tree.mParts[0].mDraw;
        ++out.mStats.mTrees;
        model.AddRenderable(std::move(tree));
    }
    out.mModel = model.Finish();
    out.mStats.mRenderables = out.mModel.mRenderables.size();
}

size_t TrianglesInView(const sModelRecord& model, const Vector3& eye, const Vector3& forward, float halfAngle)
{
    const float cosHalf = std::cos(halfAngle);
    const float sinHalf = std::sin(halfAngle);
    const auto visible = [&](const sBounds& b) {
        const Vector3 to = b.mCentre - eye;
        const float along = Dot3(to, forward);
        const float distance = Length3(to);
        if (distance <= b.mRadius)
            return true;
        // Inside a cone widened by the sphere's radius.
        const float across = std::sqrt(std::max(0.0f, distance * distance - along * along));
        return along * sinHalf + b.mRadius >= across * cosHalf - 0.0f && along > -b.mRadius;
    };
    size_t triangles = 0;
    for (const sRenderableRecord& record : model.mRenderables)
    {
        if (const auto* g = std::get_if<sGeomRenderable>(&record))
        {
            if (visible(g->mBounds))
                triangles += g->mDraw.mIndexCount / 3;
        }
        else if (const auto* v = std::get_if<sVeggieRenderable>(&record))
        {
            if (visible(v->mBounds))
                triangles += size_t(v->mDraw.mActive) * 2;
        }
        else if (const auto* t = std::get_if<sTreeRenderable>(&record))
        {
            if (visible(t->mBounds))
                for (const sTreePart& part : t->mParts)
                    triangles += part.mDraw.mIndexCount / 3;
        }
    }
    return triangles;
}

void BuildTrackArt(const cTrackGeometry& track, const sTheme& theme, sTrackArt& out, const sTrackArtOptions& options)
{
    cArtBuilder art(track, theme);
    if (options.mRacingLine && options.mRacingLine->size() == size_t(track.Count()))
        art.SetRacingLine(options.mRacingLine);
    art.SetEngineVegetation(options.mEngineVegetation);
    BuildRoad(art);
    BuildTerrain(art);
    BuildTrackside(art);
    BuildTracksideProps(art);
    BuildLandFeatures(art);
    BuildVegetation(art);
    out.mShadows = BuildStaticShadows(track, theme, art.ShadowCasters());
    art.ShadeGround(out.mShadows);
    art.Finish(out);
    out.mMaterials = TrackMaterials(theme);
    out.mSky = BuildSkyModel(theme);
    out.mSkyMaterials = SkyMaterials(theme);

    // The fullest view along the lap from a rider's eye, looking ahead: what the frame costs at worst.
    for (int i = 0; i < track.Count(); i += 8)
    {
        const sTrackNode& node = track.Node(i);
        const Vector3 eye = node.mPosition + Vector3(0, 1.2f, 0) - node.mForward * 4.0f;
        out.mStats.mMostInView =
            std::max(out.mStats.mMostInView, TrianglesInView(out.mModel, eye, node.mForward, 0.61f));
    }
}

} // namespace TrackArt
