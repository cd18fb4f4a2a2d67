#pragma once
// The drawn side of a track: its big model (road chunks, kerbs, run-off, barriers and fences, terrain to the
// horizon, pits, stands, gantry, boards and hoardings, street buildings and furniture, the landscape's
// farmsteads, cacti or dunes, trees and vegetation), its sky model, and the materials of both, all made from
// the track's shape and its theme.
//
// Archive entries beside the race files, for a track folder F: "F.caff", "F.textures", "F.shaderinst" (the
// track's big model) and "F_sky.caff", "F_sky.textures", "F_sky.shaderinst" (its sky dome).

#include "render_files/material_set.h"
#include "render_files/mesh_builder.h"
#include "trackart/static_shadows.h"
#include "trackart/theme.h"
#include "tracks/track_geometry.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace TrackArt
{

struct sTrackArtStats
{
    size_t mTriangles = 0; ///< Of the whole big model
    size_t mRenderables = 0;
    size_t mTrees = 0;      ///< Engine tree renderables
    size_t mTufts = 0;      ///< Vegetation cards
    size_t mMostInView = 0; ///< Triangles of the fullest 70-degree view from a point of the lap
};

/// A stand of spectators as the trackside art placed it.
struct sStandPlace
{
    int mNode = 0;        ///< Spline node at its middle
    bool mRight = false;  ///< Right of the lap's direction
    float mLength = 0.0f; ///< Metres along the lap
    /// The foot of the front wall at the stand's middle, and the stand's level axes: along the lap and
    /// away from the track. The raked seats climb from the wall's top, 1.6 m up, to 10 m at 16 m back.
    Vector3 mFront;
    Vector3 mAlong;
    Vector3 mAcross;
    bool mStreet = false; ///< Beside a street course
};

struct sTrackArt
{
    RenderFiles::sModelRecord mModel;
    std::vector<RenderFiles::sMaterialDesc> mMaterials;
    RenderFiles::sModelRecord mSky;
    std::vector<RenderFiles::sMaterialDesc> mSkyMaterials;
    sTrackArtStats mStats;
    std::vector<sStandPlace> mStands;
    /// The scenery's shadows on the riders: regions with their textures for the big model's texture file.
    sStaticShadows mShadows;
};

struct sTrackArtOptions
{
    /// Near trees and verge grass as the engine's tree and vegetation renderables; off, they are built as
    /// plain alpha-tested cards in the model instead.
    bool mEngineVegetation = true;
    /// Metres, positive right, per node: darkens the rubbered band. Without one it is estimated.
    const std::vector<float>* mRacingLine = nullptr;
};

/// Everything drawn of one track. Deterministic: the same shape and theme give the same bytes.
void BuildTrackArt(const cTrackGeometry& track, const sTheme& theme, sTrackArt& out,
                   const sTrackArtOptions& options = {});

/// Shared by the parts that fill the big model: materials by name, and mesh groups gathered per chunk and
/// material, flushed into renderables in a fixed order.
class cArtBuilder
{
public:
    cArtBuilder(const cTrackGeometry& track, const sTheme& theme);

    const cTrackGeometry& Track() const { return mTrack; }
    const sTheme& Theme() const { return mTheme; }
    bool Street() const { return mTrack.Description().mKind == eTrackKind::Street; }
    const std::vector<float>* RacingLine() const { return mRacingLine; }
    void SetRacingLine(const std::vector<float>* line) { mRacingLine = line; }
    bool EngineVegetation() const { return mEngineVegetation; }
    void SetEngineVegetation(bool on) { mEngineVegetation = on; }

    /// The group of a chunk's material; chunks are the culling units (keys sort the output).
    RenderFiles::sMeshGroup& Group(int chunk, const std::string& material, uint32_t flags = 0);
    /// The chunk of a world position: road chunks along the lap, terrain squares beyond.
    int ChunkOfNode(int node) const { return node / kNodesPerChunk; }
    /// Terrain chunks: squares of the given size, in layers that never share a chunk.
    int ChunkOfPoint(float x, float z, int layer = 0, float size = 400.0f) const;

    /// Metres from a plan point to the nearest wall of the track (negative inside the walls).
    float FromTrack(float x, float z) const;
    /// The least of FromTrack over a plan rectangle: a street can pass between its corners.
    float FromTrackOver(float x0, float z0, float x1, float z1) const;
    /// Mean height of the road.
    float BaseHeight() const { return mBase; }
    /// Themes with water: the sea lies east of the lap, its shore following the walls' eastern edge. East of
    /// this x, at a plan z, the land falls towards the sea; nothing stands there.
    float ShoreX(float z) const;
    /// Height of the sea, below the lowest point of the road.
    float WaterLevel() const { return mLowest - 3.0f; }
    /// The land's cells near the track as they are drawn, for what stands on the land: a square in plan, its
    /// corners from the least x and z round by +z (a, b, c, d), drawn as triangles a b c and a c d.
    void AddLandCell(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    /// Height of the drawn land under a plan point; the track's own ground height where no land cell lies
    /// (under the road and run-off). The drawn land sinks under the walls and is straight between its cell
    /// corners, so it lies lower or higher than the track's ground.
    float LandHeight(float x, float z) const;
    /// Places taken by buildings and stands, so that trees and others keep out of them.
    bool Free(float x, float z, float radius) const;
    void Occupy(float x, float z, float radius) { mTaken.push_back({x, z, radius}); }
    void AddStand(const sStandPlace& stand) { mStands.push_back(stand); }

    void AddTree(RenderFiles::sTreeRenderable tree) { mTrees.push_back(std::move(tree)); }
    void AddTufts(RenderFiles::sVeggieRenderable tufts, RenderFiles::sVertexDataRecord data);

    /// The item of a material: its bucket, shader and key.
    RenderFiles::sRenderItemRecord Item(const std::string& material) const;
    /// Places an indexed group in vertex data of its own; the draw call covers it.
    RenderFiles::sDrawCallRecord PlaceIndexed(const RenderFiles::sMeshGroup& group, RenderFiles::sBounds& bounds);

    void Finish(sTrackArt& out);
    /// Stands, roofs, buildings, the gantry and the trees' crowns: what shades the riders.
    sShadowCasters ShadowCasters() const;
    /// The ground takes the same shadows into its vertices' alpha, the sun its shader lets through, so that
    /// the road darkens where a rider does.
    void ShadeGround(const sStaticShadows& shadows);

    static constexpr int kNodesPerChunk = 32; ///< About 144 m of lap
    static constexpr int kTerrainChunkBase = 1 << 20;
    static constexpr float kLandBucket = 10.0f; ///< Metres of the squares the land's cells are found by

private:
    void MakeShore();

    struct sKey
    {
        int mChunk;
        std::string mMaterial;
        uint32_t mFlags;
        bool operator<(const sKey& o) const
        {
            return mChunk != o.mChunk ? mChunk < o.mChunk
                                      : (mMaterial != o.mMaterial ? mMaterial < o.mMaterial : mFlags < o.mFlags);
        }
    };
    struct sCircle
    {
        float mX, mZ, mRadius;
    };
    struct sLandCell
    {
        Vector3 mA, mB, mC, mD;
    };
    static int64_t LandBucket(int i, int k) { return (int64_t(i) << 32) ^ int64_t(uint32_t(k)); }

    const cTrackGeometry& mTrack;
    const sTheme& mTheme;
    std::vector<sLandCell> mLand;
    std::unordered_map<int64_t, std::vector<uint32_t>> mLandBuckets; ///< Cells over each kLandBucket square
    std::vector<sCircle> mSamples;                                   ///< Every third node, with the reach of its walls
    std::vector<sCircle> mTaken;
    std::vector<float> mShore; ///< ShoreX in steps of kShoreStep from mShoreZ0
    float mShoreZ0 = 0.0f;
    std::vector<sStandPlace> mStands;
    const std::vector<float>* mRacingLine = nullptr;
    bool mEngineVegetation = false;
    float mBase = 0.0f;
    float mLowest = 0.0f; ///< Height of the lowest node of the road
    std::map<sKey, RenderFiles::sMeshGroup> mGroups;
    std::vector<RenderFiles::sTreeRenderable> mTrees;
    std::vector<std::pair<RenderFiles::sVeggieRenderable, RenderFiles::sVertexDataRecord>> mTufts;
    std::vector<RenderFiles::sVertexDataRecord> mExtraData; ///< Of the trees, placed after the mesh data
};

/// Materials of the big model and of the sky, with the theme's light in each.
std::vector<RenderFiles::sMaterialDesc> TrackMaterials(const sTheme& theme);
std::vector<RenderFiles::sMaterialDesc> SkyMaterials(const sTheme& theme);
/// The bucket a material's items go to.
std::string BucketOfMaterial(const std::string& material);
std::string ShaderOfMaterial(const std::string& material);

// The parts, each filling the builder.
void BuildRoad(cArtBuilder& art);
void BuildTerrain(cArtBuilder& art);
void BuildTrackside(cArtBuilder& art);
void BuildVegetation(cArtBuilder& art);
void BuildTracksideProps(cArtBuilder& art);
void BuildLandFeatures(cArtBuilder& art);
RenderFiles::sModelRecord BuildSkyModel(const sTheme& theme);

/// Counts the triangles whose renderable spheres fall in a view cone, from a point looking along a direction:
/// what the big model's per-item culling would submit.
size_t TrianglesInView(const RenderFiles::sModelRecord& model, const Vector3& eye, const Vector3& forward,
                       float halfAngle);

} // namespace TrackArt
