#include "render/model/model_file_writer.h"

#include "render/model/model_file_format.h"

#include <cstring>

namespace Model
{

void cModelFileBytes::String(const std::string& text)
{
    const uint32_t count = uint32_t(text.size()) + 1;
    U32(count);
    Bytes(text.c_str(), count);
    for (uint32_t i = 0; i < (count & 3); ++i)
        U8(0);
}

void cModelFileBytes::Bounds(const Box3& box, const Vector3& centre, float radius)
{
    U32(0);
    for (int axis = 0; axis < 3; ++axis)
    {
        F32(box.mMin[axis]);
        F32(box.mMax[axis]);
    }
    F32(centre.x);
    F32(centre.y);
    F32(centre.z);
    F32(radius);
    U32(0);
}

namespace
{
void WriteRenderable(cModelFileBytes& out, const sModelRenderableRecord& renderable, const sModelFileRecord& model,
                     uint32_t index)
{
    out.String(renderable.mClass);
    out.U32(index);
    out.U32(uint32_t(renderable.mItems.size()));
    for (const sModelItemRecord& item : renderable.mItems)
        AppendModelItem(out.mData, item);
    const uint32_t stride =
        renderable.mVertexData < model.mVertexData.size() ? model.mVertexData[renderable.mVertexData].mStride : 0;
    out.U32(0);
    out.U32(renderable.mFlags);
    for (uint32_t word : {renderable.mPrimitiveCode, 1u, renderable.mVertexCount, stride, 0u, renderable.mIndexCount,
                          renderable.mFirstIndex, renderable.mVertexData, 0u})
        out.U32(word);
    out.Bounds(renderable.mBox, renderable.mCentre, renderable.mRadius);
    out.U32(0);
}
} // namespace

std::vector<uint8_t> WriteModelFile(const sModelFileRecord& model)
{
    cModelFileBytes out;
    AppendModelHeader(out.mData, model.mFlags, model.mParameters, uint32_t(model.mRenderables.size()),
                      uint32_t(model.mVertexData.size()));
    for (const sModelVertexDataRecord& data : model.mVertexData)
        AppendModelVertexData(out.mData, data);
    for (uint32_t i = 0; i < model.mRenderables.size(); ++i)
        WriteRenderable(out, model.mRenderables[i], model, i);
    out.Bounds(model.mBox, model.mCentre, model.mRadius);
    return out.mData;
}

void AppendModelHeader(std::vector<uint8_t>& bytes, uint32_t flags, const std::array<float, 3>& parameters,
                       uint32_t renderableCount, uint32_t vertexDataCount)
{
    cModelFileBytes out;
    out.U32(kModelFileTag);
    out.U32(kModelFileVersion);
    out.U32(flags);
    for (float parameter : parameters)
        out.F32(parameter);
    out.U32(0); // vertex-data layout
    out.U32(renderableCount);
    out.U32(vertexDataCount);
    bytes.insert(bytes.end(), out.mData.begin(), out.mData.end());
}

void AppendModelVertexData(std::vector<uint8_t>& bytes, const sModelVertexDataRecord& data)
{
    cModelFileBytes out;
    out.U32(uint32_t(data.mVertices.size()));
    out.U32(data.mStride);
    out.U32(data.mStride ? uint32_t(data.mVertices.size()) / data.mStride : 0);
    out.U32(uint32_t(data.mIndices.size()));
    out.U8(0);
    out.U32(0);
    out.Bytes(data.mVertices.data(), data.mVertices.size());
    out.U32(0);
    if (!data.mIndices.empty())
    {
        out.U32(0);
        for (uint16_t index : data.mIndices)
        {
            out.U8(uint8_t(index));
            out.U8(uint8_t(index >> 8));
        }
        out.U32(0);
    }
    bytes.insert(bytes.end(), out.mData.begin(), out.mData.end());
}

void AppendModelItem(std::vector<uint8_t>& bytes, const sModelItemRecord& item)
{
    cModelFileBytes out;
    out.U32(kItemStartMarker);
    out.String(item.mBucket);
    out.String(item.mBucket);
    out.U32(uint32_t(item.mLevel));
    out.U32(uint32_t(item.mElements.size()));
    for (const sVertexElementDesc& element : item.mElements)
        for (uint32_t word : {element.mStream, element.mOffset, element.mType, element.mUsage, element.mUsageIndex})
            out.U32(word);
    for (uint32_t stride : item.mStrides)
        out.U32(stride);
    out.String(item.mShaderName);
    out.U32(item.mMaterialKey);
    out.U32(kItemEndMarker);
    bytes.insert(bytes.end(), out.mData.begin(), out.mData.end());
}

} // namespace Model
