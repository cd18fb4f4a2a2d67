#pragma once
// Model files (".caff") of the vertex-data layout, the one that skinned, vegetation and tree renderables
// load from: vertex data, then renderables by class name, each with its render items and body, then the
// model's bounds. A model holds plain primitive groups ("cRenderableGeom"), vegetation cards
// ("cRenderableVeggie") and trees ("cRenderableTree" followed by its parts).

#include "render_files/file_bytes.h"

#include "render/geometry/vertex_declaration.h"
#include "render/model/model_file_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace RenderFiles
{

/// Renderable flag bits that the track's scene objects read.
namespace eRenderableFlag
{
constexpr uint32_t kDoubleSided = 0x01;
constexpr uint32_t kCastsShadows = 0x02;
constexpr uint32_t kReflectedInTrack = 0x10;
constexpr uint32_t kReflectedOther = 0x20;
/// Drawn only in a race that rides the lap in node order, or only in a reversed one: each direction's grid.
constexpr uint32_t kForwardRaceOnly = 0x1000;
constexpr uint32_t kReversedRaceOnly = 0x2000;
/// Every texel, vertex and tint alpha of the renderable's materials is whole: an alpha test cannot cut it.
constexpr uint32_t kOpaqueAlpha = 0x4000;
} // namespace eRenderableFlag

/// File codes of the vertex element types and usages.
namespace eVertexCode
{
constexpr uint32_t kFloat2 = 1;
constexpr uint32_t kFloat3 = 2;
constexpr uint32_t kFloat4 = 3;
constexpr uint32_t kColour = 4; ///< Four bytes: blue, green, red, alpha
constexpr uint32_t kUsagePosition = 0;
constexpr uint32_t kUsageNormal = 3;
constexpr uint32_t kUsageTexCoord = 5;
constexpr uint32_t kUsageColour = 10;
} // namespace eVertexCode

/// File codes of primitive types.
namespace ePrimitiveCode
{
constexpr uint32_t kTriangleList = 3;
constexpr uint32_t kTriangleStrip = 5;
} // namespace ePrimitiveCode

using sVertexDataRecord = Model::sModelVertexDataRecord;

/// Where one renderable's items go: a bucket at a level (-1 every level), drawn with a material.
struct sRenderItemRecord
{
    std::string mBucket;
    int32_t mLevel = -1;
    std::vector<sVertexElementDesc> mElements;
    uint32_t mStride = 0; ///< Of stream 0
    std::string mShaderName;
    uint32_t mMaterialKey = 0;
};

struct sDrawCallRecord
{
    uint32_t mPrimitiveCode = ePrimitiveCode::kTriangleList;
    uint32_t mActive = 1; ///< A vegetation renderable's number of quads
    uint32_t mVertexCount = 0;
    uint32_t mStride = 0;
    uint32_t mStreamOffset = 0; ///< Bytes
    uint32_t mIndexCount = 0;
    uint32_t mFirstIndex = 0;
    uint32_t mVertexData = 0; ///< Index into the model's vertex data
    uint32_t mExtra = 0;
};

struct sGeomRenderable
{
    uint32_t mIndex = 0; ///< Position in the model, which the track reports as the section
    uint32_t mFlags = 0;
    std::vector<sRenderItemRecord> mItems;
    sDrawCallRecord mDraw;
    sBounds mBounds;
    std::string mClass = "cRenderableGeom"; ///< Or "cRenderableAnim" for skinned groups
};

/// One card shape of a face-me set: size, texture rectangle and fade.
struct sFaceMeCard
{
    float mWidth = 1.0f, mHeight = 1.0f;
    float mUMin = 0.0f, mVMin = 0.0f, mUMax = 1.0f, mVMax = 1.0f;
    float mFade0 = 0.0f, mFade1 = 0.0f;
};

struct sVeggieRenderable
{
    uint32_t mIndex = 0;
    std::vector<sRenderItemRecord> mItems;
    sDrawCallRecord mDraw;  ///< Quads of four vertices; mActive is their count
    uint32_t mKind = 0;     ///< 1 selects alpha booster A
    float mDistance = 0.0f; ///< Added to the sphere's radius for the cull distance
    uint32_t mReserved = 0;
    std::vector<sFaceMeCard> mCards; ///< At most 16
    Vector3 mWorldOffset;
    sBounds mBounds;
};

struct sTreeCardParameter
{
    Vector3 mSize;  ///< x width, y height
    Vector3 mPivot; ///< Fractions of width and height
};

struct sTreePart
{
    std::string mClass; ///< "cRenderableTree_Branches", "cRenderableTree_Fronds" or "cRenderableTree_Leafs"
    uint32_t mIndex = 0;
    std::vector<sRenderItemRecord> mItems;
    uint32_t mFlags = 0;
    sDrawCallRecord mDraw;
    sBounds mBounds;
};

struct sTreeRenderable
{
    uint32_t mIndex = 0;
    std::vector<sRenderItemRecord> mItems;
    uint32_t mFlags = 0;
    sDrawCallRecord mDraw;
    uint32_t mTypeKey = 0;
    Vector3 mPosition;
    std::vector<sTreeCardParameter> mCards; ///< At most 2 are turned to face the camera
    sBounds mBounds;
    std::vector<sTreePart> mParts;
};

using sRenderableRecord = std::variant<sGeomRenderable, sVeggieRenderable, sTreeRenderable>;

struct sModelRecord
{
    uint32_t mFlags = 0;
    std::array<float, 3> mParameters{};
    std::vector<sVertexDataRecord> mVertexData;
    std::vector<sRenderableRecord> mRenderables;
    sBounds mBounds;
};

/// The renderable total of the file: a tree counts once for itself and once for each part.
uint32_t RenderableTotal(const sModelRecord& model);

std::vector<uint8_t> WriteModel(const sModelRecord& model);

} // namespace RenderFiles
