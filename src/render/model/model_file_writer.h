#pragma once
// Writes ".caff" model files of the vertex-data layout whose renderables are "cRenderableGeom" primitive
// groups, and the header, vertex-data and render-item parts that the data builder's writer of vegetation
// and tree renderables shares.

#include "render/geometry/vertex_declaration.h"

#include "core/maths/box3.h"
#include "core/maths/vector3.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Model
{

/// Little-endian output of the model and renderer file forms: words, floats, counted strings and the
/// bounds block that the readers share.
class cModelFileBytes
{
public:
    void U8(uint8_t v) { mData.push_back(v); }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        mData.insert(mData.end(), p, p + n);
    }
    /// Count with the terminator, the text, its terminator, then (count AND 3) zero bytes: the readers skip
    /// that many, not the distance to the next multiple of four.
    void String(const std::string& text);
    /// A word, min and max per axis, the sphere, a word.
    void Bounds(const Box3& box, const Vector3& centre, float radius);

    std::vector<uint8_t> mData;
};

struct sModelVertexDataRecord
{
    std::vector<uint8_t> mVertices;
    uint32_t mStride = 0; ///< Bytes per vertex
    std::vector<uint16_t> mIndices;
};

struct sModelItemRecord
{
    std::string mBucket;
    int32_t mLevel = -1; ///< -1 at every level
    std::vector<sVertexElementDesc> mElements;
    std::array<uint32_t, 16> mStrides{};
    std::string mShaderName; ///< Kept for readers of the file; the game resolves the key
    uint32_t mMaterialKey = 0;
};

struct sModelRenderableRecord
{
    uint32_t mFlags = 0;
    uint32_t mPrimitiveCode = 5; ///< File code: 3 triangle list, 4 fan, 5 strip
    uint32_t mVertexData = 0;    ///< Index into the file's vertex data
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
    uint32_t mFirstIndex = 0;
    Box3 mBox;
    Vector3 mCentre;
    float mRadius = 0.0f;
    std::vector<sModelItemRecord> mItems;
    const char* mClass = "cRenderableGeom"; ///< Or "cRenderableAnim" for skinned groups
};

struct sModelFileRecord
{
    uint32_t mFlags = 0;
    std::array<float, 3> mParameters{};
    std::vector<sModelVertexDataRecord> mVertexData;
    std::vector<sModelRenderableRecord> mRenderables;
    Box3 mBox;
    Vector3 mCentre;
    float mRadius = 0.0f;
};

std::vector<uint8_t> WriteModelFile(const sModelFileRecord& model);

/// The parts of a model file that every writer of one shares, appended to out: the header up to the
/// vertex data, one vertex-data record, and one render item.
void AppendModelHeader(std::vector<uint8_t>& out, uint32_t flags, const std::array<float, 3>& parameters,
                       uint32_t renderableCount, uint32_t vertexDataCount);
void AppendModelVertexData(std::vector<uint8_t>& out, const sModelVertexDataRecord& data);
void AppendModelItem(std::vector<uint8_t>& out, const sModelItemRecord& item);

} // namespace Model
