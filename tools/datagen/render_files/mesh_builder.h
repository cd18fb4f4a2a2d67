#pragma once
// Builds the plain primitive groups of a model from triangles: vertices of one layout (position, normal,
// colour, texture coordinates) gathered into shared vertex data of at most 65536 vertices, one renderable
// per group with its render item.

#include "render_files/model_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RenderFiles
{

struct sMeshVertex
{
    Vector3 mPosition;
    Vector3 mNormal;
    uint32_t mColour = 0xFFFFFFFF; ///< 0xAARRGGBB
    float mU = 0.0f, mV = 0.0f;
};

/// Position, normal, colour and one set of texture coordinates: 36 bytes.
std::vector<sVertexElementDesc> MeshVertexElements();
constexpr uint32_t kMeshVertexStride = 36;

/// Vertices and a triangle list over them.
struct sMeshGroup
{
    std::vector<sMeshVertex> mVertices;
    std::vector<uint32_t> mIndices;

    uint32_t Add(const sMeshVertex& v)
    {
        mVertices.push_back(v);
        return uint32_t(mVertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { mIndices.insert(mIndices.end(), {a, b, c}); }
    /// Two triangles a-b-c, a-c-d.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    void Append(const sMeshGroup& other);
    /// True when every vertex colour's alpha is 0xFF.
    bool VertexAlphaWhole() const
    {
        for (const sMeshVertex& v : mVertices)
            if ((v.mColour >> 24) != 0xFFu)
                return false;
        return true;
    }
    size_t TriangleCount() const { return mIndices.size() / 3; }
    bool Empty() const { return mIndices.empty(); }
};

/// What a group is drawn with.
struct sMaterialUse
{
    std::string mBucket;
    std::string mShaderName;
    uint32_t mMaterialKey = 0;
};

/// Every plain renderable of the model is drawn a second time, with the same material, in that bucket
/// (a reflection's, say).
void AlsoDrawIn(sModelRecord& model, const std::string& bucket);
/// The plain renderables of one level are drawn a second time with that material, as few calls as can be: one
/// new renderable for each run of them whose indices follow on in one vertex data and whose flags agree.
/// For passes where the materials' differences do not show, such as a shadow map's depth.
void AlsoDrawLevelMerged(sModelRecord& model, int32_t level, const sMaterialUse& use);
/// As above, with a material of its own (a shadow caster's, say).
void AlsoDrawIn(sModelRecord& model, const sMaterialUse& use);

class cModelBuilder
{
public:
    /// One renderable drawn at the given level (-1 every level). Groups of more than 65536 vertices are
    /// split into several renderables. Returns how many renderables it made.
    size_t AddGroup(const sMeshGroup& group, const sMaterialUse& material, uint32_t flags, int32_t level = -1);
    /// Adds a renderable of another kind (its vertex data must already be in the model).
    void AddRenderable(sRenderableRecord renderable);
    /// Appends vertex data of any layout and returns its index.
    uint32_t AddVertexData(sVertexDataRecord data);
    /// The model with its bounds over everything added.
    sModelRecord Finish();

    uint32_t NextIndex() const { return mNextIndex; }
    size_t TriangleCount() const { return mTriangles; }

private:
    void AddPiece(const sMeshGroup& group, size_t firstTriangle, size_t triangles, const sMaterialUse& material,
                  uint32_t flags, int32_t level);

    sModelRecord mModel;
    int32_t mOpenData = -1; ///< The mesh vertex data that takes the next group
    uint32_t mNextIndex = 0;
    size_t mTriangles = 0;
    sBounds mBounds;
};

} // namespace RenderFiles
