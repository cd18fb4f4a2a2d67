#include "render/skinning/skinned_vertex_data.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SkinnedModel
{

namespace
{
constexpr uint32_t kTypeDec3N = 14;

uint32_t ElementBytes(uint32_t type)
{
    if (type <= 3)
        return (type + 1) * 4;
    return type == kTypeDec3N ? 4 : 0;
}
} // namespace

void UnpackDec3N(uint32_t word, float* out)
{
    for (int i = 0; i < 3; ++i)
    {
        int32_t v = int32_t((word >> (10 * i)) & 0x3FF);
        if (v >= 512)
            v -= 1024;
        if (v == -512)
            v = -511;
        out[i] = float(v) * (1.0f / 511.0f);
    }
    out[3] = 1.0f;
}

const float* ReadElement(const uint8_t* vertex, const sVertexElementDesc& element, float* scratch)
{
    if (element.mType <= 3)
    {
        std::memcpy(scratch, vertex + element.mOffset, (element.mType + 1) * 4);
        return scratch;
    }
    if (element.mType == kTypeDec3N)
    {
        uint32_t word = 0;
        std::memcpy(&word, vertex + element.mOffset, 4);
        UnpackDec3N(word, scratch);
    }
    return scratch;
}

bool cSkinnedVertexData::InitFromGeometry(const Pigmo2::sDrawCall& drawCall)
{
    mStride = drawCall.mStride;
    mUnpacked.clear();
    if (drawCall.mStride == 0 || !Capture(drawCall, 0, false))
        return false;
    mIndices.resize(drawCall.mIndexCount);
    const uint32_t vertices = uint32_t(mVertices.size() / drawCall.mStride);
    for (uint16_t index : mIndices)
        if (index >= vertices)
        {
            DebugPrintf("A skinned part's index %u lies beyond its %u vertices: nothing kept\n", unsigned(index),
                        unsigned(vertices));
            mVertices.clear();
            mIndices.clear();
            return false;
        }
    return true;
}

bool cSkinnedVertexData::SetVertexFormat(std::span<const sVertexElementDesc> declaration,
                                         const cVertexCallback* callback)
{
    const sVertexElementDesc* usage[size_t(eVertexUsage::Count)] = {};
    for (const sVertexElementDesc& e : declaration)
    {
        if (e.mUsage >= uint32_t(eVertexUsage::Count) || e.mUsageIndex != 0)
            continue;
        if (e.mOffset + ElementBytes(e.mType) > mStride)
            return false;
        usage[e.mUsage] = &e;
    }
    if (!callback && !usage[size_t(eVertexUsage::Position)])
        return false;
    const size_t count = mStride ? mVertices.size() / mStride : 0;
    mUnpacked.assign(count, sUnpackedVertex{});
    mLargestBone = -1;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* source = mVertices.data() + i * mStride;
        sVertexAttributes a;
        if (callback)
            callback->ReadVertex(source, a, declaration);
        else
        {
            const auto read = [&](eVertexUsage u, int slot) -> const float* {
                const sVertexElementDesc* e = usage[size_t(u)];
                return e ? ReadElement(source, *e, a.mScratch[slot]) : a.mScratch[slot];
            };
            a.mPosition = read(eVertexUsage::Position, 0);
            a.mNormal = read(eVertexUsage::Normal, 1);
            a.mTexCoord = read(eVertexUsage::TexCoord, 2);
            a.mWeights = read(eVertexUsage::BlendWeights, 3);
            a.mIndices = read(eVertexUsage::BlendIndices, 4);
        }
        sUnpackedVertex& v = mUnpacked[i];
        for (int k = 0; k < 4; ++k)
        {
            v.mPosition[k] = a.mPosition ? a.mPosition[k] : 0.0f;
            v.mNormal[k] = a.mNormal ? a.mNormal[k] : 0.0f;
            v.mWeights[k] = a.mWeights ? a.mWeights[k] : (k == 0 ? 1.0f : 0.0f);
            v.mIndices[k] = a.mIndices ? int32_t(a.mIndices[k]) : 0;
            v.mTexCoord[k] = a.mTexCoord ? a.mTexCoord[k] : 0.0f;
            mLargestBone = std::max(mLargestBone, v.mIndices[k]);
        }
        if (std::any_of(v.mIndices, v.mIndices + 4, [](int32_t b) { return b < 0; }))
        {
            DebugPrintf("A skinned part names a negative bone: its vertices are refused\n");
            mUnpacked.clear();
            return false;
        }
    }
    return true;
}

} // namespace SkinnedModel
