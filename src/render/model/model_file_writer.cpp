#include "render/model/model_file_writer.h"

#include "render/model/model_file_format.h"

#include <bit>
#include <cstring>

namespace Model
{

namespace
{
class cModelBytes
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
    /// Length with the terminator, the text and its terminator, then (length AND 3) zero bytes.
    void String(const std::string& text)
    {
        const uint32_t length = uint32_t(text.size()) + 1;
        U32(length);
        Bytes(text.c_str(), length);
        for (uint32_t i = 0; i < (length & 3); ++i)
            U8(0);
    }
    void Bounds(const Box3& box, const Vector3& centre, float radius)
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

    std::vector<uint8_t> mData;
};

void WriteRenderable(cModelBytes& out, const sModelRenderableRecord& renderable, const sModelFileRecord& model,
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
    cModelBytes out;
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
    cModelBytes out;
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
    cModelBytes out;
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
    cModelBytes out;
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
