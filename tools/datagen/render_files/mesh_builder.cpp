#include "render_files/mesh_builder.h"

#include <cstring>
#include <unordered_map>

namespace RenderFiles
{

namespace
{
constexpr size_t kMaxVertices = 65536;

void PutF32(uint8_t*& p, float v)
{
    std::memcpy(p, &v, 4);
    p += 4;
}

void PutVertex(std::vector<uint8_t>& out, const sMeshVertex& v)
{
    const size_t at = out.size();
    out.resize(at + kMeshVertexStride);
    uint8_t* p = &out[at];
    PutF32(p, v.mPosition.x);
    PutF32(p, v.mPosition.y);
    PutF32(p, v.mPosition.z);
    PutF32(p, v.mNormal.x);
    PutF32(p, v.mNormal.y);
    PutF32(p, v.mNormal.z);
    // D3DCOLOR bytes: blue, green, red, alpha.
    for (int shift : {0, 8, 16, 24})
        *p++ = uint8_t(v.mColour >> shift);
    PutF32(p, v.mU);
    PutF32(p, v.mV);
}
} // namespace

std::vector<sVertexElementDesc> MeshVertexElements()
{
    using namespace eVertexCode;
    return {{0, 0, kFloat3, kUsagePosition, 0},
            {0, 12, kFloat3, kUsageNormal, 0},
            {0, 24, kColour, kUsageColour, 0},
            {0, 28, kFloat2, kUsageTexCoord, 0}};
}

namespace
{
void AddItems(sModelRecord& model, const std::string& bucket, const sMaterialUse* use)
{
    for (sRenderableRecord& record : model.mRenderables)
        if (auto* geom = std::get_if<sGeomRenderable>(&record); geom && !geom->mItems.empty())
        {
            sRenderItemRecord item = geom->mItems.front();
            item.mBucket = bucket;
            if (use)
            {
                item.mShaderName = use->mShaderName;
                item.mMaterialKey = use->mMaterialKey;
            }
            geom->mItems.push_back(std::move(item));
        }
}
} // namespace

void AlsoDrawIn(sModelRecord& model, const std::string& bucket)
{
    AddItems(model, bucket, nullptr);
}

void AlsoDrawIn(sModelRecord& model, const sMaterialUse& use)
{
    AddItems(model, use.mBucket, &use);
}

void AlsoDrawLevelMerged(sModelRecord& model, int32_t level, const sMaterialUse& use)
{
    std::vector<sGeomRenderable> merged;
    for (const sRenderableRecord& record : model.mRenderables)
    {
        const auto* geom = std::get_if<sGeomRenderable>(&record);
        if (!geom || geom->mItems.empty() || geom->mItems.front().mLevel != level)
            continue;
        sGeomRenderable* last = merged.empty() ? nullptr : &merged.back();
        if (last && last->mFlags == geom->mFlags && last->mDraw.mVertexData == geom->mDraw.mVertexData &&
            last->mDraw.mFirstIndex + last->mDraw.mIndexCount == geom->mDraw.mFirstIndex)
        {
            last->mDraw.mIndexCount += geom->mDraw.mIndexCount;
            last->mBounds.mBox.Include(geom->mBounds.mBox);
            continue;
        }
        sGeomRenderable run = *geom;
        run.mItems.resize(1);
        run.mItems.front().mBucket = use.mBucket;
        run.mItems.front().mShaderName = use.mShaderName;
        run.mItems.front().mMaterialKey = use.mMaterialKey;
        merged.push_back(std::move(run));
    }
    for (sGeomRenderable& run : merged)
    {
        run.mIndex = uint32_t(model.mRenderables.size());
        run.mBounds.FinishSphere();
        model.mRenderables.push_back(std::move(run));
    }
}

void sMeshGroup::Append(const sMeshGroup& other)
{
    const uint32_t base = uint32_t(mVertices.size());
    mVertices.insert(mVertices.end(), other.mVertices.begin(), other.mVertices.end());
    for (uint32_t i : other.mIndices)
        mIndices.push_back(base + i);
}

size_t cModelBuilder::AddGroup(const sMeshGroup& group, const sMaterialUse& material, uint32_t flags, int32_t level)
{
    if (group.Empty())
        return 0;
    if (group.mVertices.size() <= kMaxVertices)
    {
        AddPiece(group, 0, group.TriangleCount(), material, flags, level);
        return 1;
    }
    // Split by runs of triangles whose vertices fit one vertex data.
    size_t made = 0;
    size_t first = 0;
    while (first < group.TriangleCount())
    {
        std::unordered_map<uint32_t, uint32_t> used;
        size_t end = first;
        while (end < group.TriangleCount())
        {
            size_t fresh = 0;
            for (int k = 0; k < 3; ++k)
                fresh += used.count(group.mIndices[end * 3 + k]) ? 0 : 1;
            if (used.size() + fresh > kMaxVertices)
                break;
            for (int k = 0; k < 3; ++k)
                used.emplace(group.mIndices[end * 3 + k], 0);
            ++end;
        }
        sMeshGroup piece;
        std::unordered_map<uint32_t, uint32_t> remap;
        for (size_t i = first * 3; i < end * 3; ++i)
        {
            const uint32_t old = group.mIndices[i];
            auto [it, inserted] = remap.emplace(old, uint32_t(piece.mVertices.size()));
            if (inserted)
                piece.mVertices.push_back(group.mVertices[old]);
            piece.mIndices.push_back(it->second);
        }
        AddPiece(piece, 0, piece.TriangleCount(), material, flags, level);
        ++made;
        first = end;
    }
    return made;
}

void cModelBuilder::AddPiece(const sMeshGroup& group, size_t firstTriangle, size_t triangles,
                             const sMaterialUse& material, uint32_t flags, int32_t level)
{
    if (mOpenData < 0 ||
        mModel.mVertexData[mOpenData].mVertices.size() / kMeshVertexStride + group.mVertices.size() > kMaxVertices)
    {
        sVertexDataRecord data;
        data.mStride = kMeshVertexStride;
        mModel.mVertexData.push_back(std::move(data));
        mOpenData = int32_t(mModel.mVertexData.size() - 1);
    }
    sVertexDataRecord& data = mModel.mVertexData[mOpenData];
    const uint32_t base = uint32_t(data.mVertices.size() / kMeshVertexStride);
    const uint32_t firstIndex = uint32_t(data.mIndices.size());
    sGeomRenderable r;
    for (const sMeshVertex& v : group.mVertices)
    {
        PutVertex(data.mVertices, v);
        r.mBounds.Add(v.mPosition);
    }
    for (size_t i = firstTriangle * 3; i < (firstTriangle + triangles) * 3; ++i)
        data.mIndices.push_back(uint16_t(base + group.mIndices[i]));
    r.mBounds.FinishSphere();
    mBounds.mBox.Include(r.mBounds.mBox);
    r.mIndex = mNextIndex++;
    r.mFlags = flags;
    r.mItems.push_back({material.mBucket, level, MeshVertexElements(), kMeshVertexStride, material.mShaderName,
                        material.mMaterialKey});
    r.mDraw.mPrimitiveCode = ePrimitiveCode::kTriangleList;
    r.mDraw.mVertexCount = 0; // patched in Finish: the whole vertex data
    r.mDraw.mStride = kMeshVertexStride;
    r.mDraw.mIndexCount = uint32_t(triangles * 3);
    r.mDraw.mFirstIndex = firstIndex;
    r.mDraw.mVertexData = uint32_t(mOpenData);
    mTriangles += triangles;
    mModel.mRenderables.push_back(std::move(r));
}

void cModelBuilder::AddRenderable(sRenderableRecord renderable)
{
    std::visit(
        [&](auto& r) {
            r.mIndex = mNextIndex++;
            mBounds.mBox.Include(r.mBounds.mBox);
        },
        renderable);
    if (auto* tree = std::get_if<sTreeRenderable>(&renderable))
        for (sTreePart& part : tree->mParts)
            part.mIndex = mNextIndex++;
    mModel.mRenderables.push_back(std::move(renderable));
}

uint32_t cModelBuilder::AddVertexData(sVertexDataRecord data)
{
    mModel.mVertexData.push_back(std::move(data));
    // Mesh groups go on in vertex data of their own.
    mOpenData = -1;
    return uint32_t(mModel.mVertexData.size() - 1);
}

sModelRecord cModelBuilder::Finish()
{
    for (sRenderableRecord& record : mModel.mRenderables)
        if (auto* r = std::get_if<sGeomRenderable>(&record))
        {
            const sVertexDataRecord& data = mModel.mVertexData[r->mDraw.mVertexData];
            r->mDraw.mVertexCount = uint32_t(data.mVertices.size() / kMeshVertexStride);
        }
    mModel.mBounds = mBounds;
    mModel.mBounds.FinishSphere();
    return std::move(mModel);
}

} // namespace RenderFiles
