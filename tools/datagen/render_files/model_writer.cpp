#include "render_files/model_writer.h"

namespace RenderFiles
{

namespace
{
constexpr uint32_t kBodyStart = 0x524E4453; ///< "SDNR"
constexpr uint32_t kBodyEnd = 0x524E4445;   ///< "EDNR"

void WriteItems(cFileBytes& out, const std::vector<sRenderItemRecord>& items)
{
    out.U32(uint32_t(items.size()));
    for (const sRenderItemRecord& item : items)
    {
        Model::sModelItemRecord record;
        record.mBucket = item.mBucket;
        record.mLevel = item.mLevel;
        record.mElements = item.mElements;
        record.mStrides[0] = item.mStride;
        record.mShaderName = item.mShaderName;
        record.mMaterialKey = item.mMaterialKey;
        Model::AppendModelItem(out.mData, record);
    }
}

void WriteDrawCall(cFileBytes& out, const sDrawCallRecord& draw)
{
    for (uint32_t word : {draw.mPrimitiveCode, draw.mActive, draw.mVertexCount, draw.mStride, draw.mStreamOffset,
                          draw.mIndexCount, draw.mFirstIndex, draw.mVertexData, draw.mExtra})
        out.U32(word);
}

void WriteGeom(cFileBytes& out, const sGeomRenderable& r)
{
    out.String(r.mClass);
    out.U32(r.mIndex);
    WriteItems(out, r.mItems);
    out.U32(0);
    out.U32(r.mFlags);
    WriteDrawCall(out, r.mDraw);
    out.Bounds(r.mBounds);
    out.U32(0);
}

void WriteVeggie(cFileBytes& out, const sVeggieRenderable& r)
{
    out.String("cRenderableVeggie");
    out.U32(r.mIndex);
    WriteItems(out, r.mItems);
    out.U32(kBodyStart);
    out.U32(0x40);
    WriteDrawCall(out, r.mDraw);
    out.U32(uint32_t(r.mCards.size()));
    out.U32(r.mKind);
    out.F32(r.mDistance);
    out.U32(r.mReserved);
    for (const sFaceMeCard& c : r.mCards)
        for (float v : {c.mWidth, c.mHeight, c.mUMin, c.mVMin, c.mUMax, c.mVMax, c.mFade0, c.mFade1})
            out.F32(v);
    out.F32(r.mWorldOffset.x);
    out.F32(r.mWorldOffset.y);
    out.F32(r.mWorldOffset.z);
    out.Bounds(r.mBounds);
    out.U32(kBodyEnd);
}

void WriteTree(cFileBytes& out, const sTreeRenderable& r)
{
    out.String("cRenderableTree");
    out.U32(r.mIndex);
    WriteItems(out, r.mItems);
    out.U32(kBodyStart);
    out.U32(r.mFlags);
    WriteDrawCall(out, r.mDraw);
    out.U32(r.mTypeKey);
    out.U32(uint32_t(r.mCards.size()));
    out.F32(r.mPosition.x);
    out.F32(r.mPosition.y);
    out.F32(r.mPosition.z);
    out.U32(uint32_t(r.mParts.size()));
    for (const sTreeCardParameter& c : r.mCards)
        for (float v : {c.mSize.x, c.mSize.y, c.mSize.z, c.mPivot.x, c.mPivot.y, c.mPivot.z})
            out.F32(v);
    out.Bounds(r.mBounds);
    out.U32(kBodyEnd);
    for (const sTreePart& part : r.mParts)
    {
        out.String(part.mClass);
        out.U32(part.mIndex);
        WriteItems(out, part.mItems);
        out.U32(kBodyStart);
        out.U32(part.mFlags);
        WriteDrawCall(out, part.mDraw);
        out.Bounds(part.mBounds);
        out.U32(kBodyEnd);
    }
}

struct sRenderableWriter
{
    cFileBytes& mOut;
    void operator()(const sGeomRenderable& r) const { WriteGeom(mOut, r); }
    void operator()(const sVeggieRenderable& r) const { WriteVeggie(mOut, r); }
    void operator()(const sTreeRenderable& r) const { WriteTree(mOut, r); }
};
} // namespace

uint32_t RenderableTotal(const sModelRecord& model)
{
    uint32_t total = 0;
    for (const sRenderableRecord& r : model.mRenderables)
        total += 1 + (std::holds_alternative<sTreeRenderable>(r) ? uint32_t(std::get<sTreeRenderable>(r).mParts.size())
                                                                 : 0u);
    return total;
}

std::vector<uint8_t> WriteModel(const sModelRecord& model)
{
    cFileBytes out;
    Model::AppendModelHeader(out.mData, model.mFlags, model.mParameters, RenderableTotal(model),
                             uint32_t(model.mVertexData.size()));
    for (const sVertexDataRecord& data : model.mVertexData)
        Model::AppendModelVertexData(out.mData, data);
    for (const sRenderableRecord& r : model.mRenderables)
        std::visit(sRenderableWriter{out}, r);
    out.Bounds(model.mBounds);
    return std::move(out.mData);
}

} // namespace RenderFiles
