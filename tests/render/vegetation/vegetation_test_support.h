#pragma once
// Shared by the vegetation and tree tests: the global registers they write, and track models holding
// vegetation renderables and trees, written byte by byte as the model file lays them out.

#include "../bucket/bucket_test_support.h"

#include "render/model/model_file_format.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace VegetationTest
{

/// The bucket tests' registers and the vegetation's, with the sizes the shaders give them.
inline sGlobalRegisterFile Registers()
{
    sGlobalRegisterFile file = BucketTest::BucketRegisters();
    const std::pair<const char*, uint32_t> vegetation[] = {
        {"tree_g_matWind", 16},
        {"tree_g_vWorldPos", 1},
        {"tree_leafs_g_vFaceMe", 16},
        {"tree_tex_selfshadow_g_matSelfShadow", 4},
        {"tree_alphabooster_g_fAlphaBooster", 1},
        {"VeggieFaceme_PC_g_vWorldOffset", 1},
        {"VeggieFaceme_PC_g_vScale", 4},
        {"VeggieFaceme_PC_g_vExpand", 32},
        {"VeggieFaceme_PC_g_vUV_and_vFade", 64},
        {"VeggieFaceme_PC_g_fAlphaBooster", 1},
        {"veggietint_veggietint", 1},
    };
    for (const auto& [name, vectors] : vegetation)
        file.mFloats.push_back({name, vectors, -1, -1});
    return file;
}

inline const float* Vectors(const char* name)
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    Pigmo2::cShaderRegisterDataFloat* value = globals ? globals->FindConstant(name) : nullptr;
    return value ? value->Values() : nullptr;
}

class cBytes
{
public:
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Floats(std::initializer_list<float> values)
    {
        for (float v : values)
            F32(v);
    }
    /// Length with the terminator, the text and its terminator, then (length AND 3) zero bytes.
    void String(const std::string& text)
    {
        const uint32_t length = uint32_t(text.size()) + 1;
        U32(length);
        mData.insert(mData.end(), text.c_str(), text.c_str() + length);
        mData.insert(mData.end(), length & 3, 0);
    }
    /// Box min/max per axis, then the sphere.
    void Bounds(float lo, float hi, float cx, float cy, float cz, float radius)
    {
        U32(0);
        Floats({lo, hi, lo, hi, lo, hi, cx, cy, cz, radius});
        U32(0);
    }
    /// The nine words of a draw call: file code, active, vertices, stride, byte offset, indices, first index,
    /// vertex data, extra.
    void DrawCall(uint32_t code, uint32_t active, uint32_t vertices, uint32_t offset)
    {
        for (uint32_t w : {code, active, vertices, 16u, offset, 0u, 0u, 0u, 0u})
            U32(w);
    }
    /// One render item drawing float4 positions with a material of the bucket world.
    void Item(const char* bucket, uint32_t material)
    {
        U32(0x00424553);
        String(bucket);
        String(bucket);
        U32(uint32_t(-1));
        U32(1); // one element: stream 0, offset 0, float4, position
        for (uint32_t w : {0u, 0u, 3u, 0u, 0u})
            U32(w);
        for (int s = 0; s < 16; ++s)
            U32(s == 0 ? 16 : 0);
        String("flat");
        U32(material);
        U32(0x00424545);
    }

    std::vector<uint8_t> mData;
};

/// A model of the vertex-data layout: header, the renderable total, one vertex data of float4 positions.
inline void ModelHeader(cBytes& out, uint32_t renderables, const std::vector<float>& positions)
{
    out.U32(Model::kModelFileTag);
    out.U32(Model::kModelFileVersion);
    out.U32(0);
    out.Floats({0, 0, 0});
    out.U32(0);
    out.U32(renderables);
    out.U32(1);
    const uint32_t bytes = uint32_t(positions.size() * 4);
    for (uint32_t w : {bytes, 16u, bytes / 16u, 0u})
        out.U32(w);
    out.mData.push_back(0);
    out.U32(0);
    for (float p : positions)
        out.F32(p);
    out.U32(0);
}

struct sPartRecord
{
    std::string mClass;
    std::vector<std::pair<const char*, uint32_t>> mItems; ///< Bucket and material
    uint32_t mFirstVertex = 0;
    uint32_t mVertices = 4; ///< A strip of two triangles
};

struct sTreeRecord
{
    uint32_t mFlags = 0;
    uint32_t mKey = 7;
    Vector3 mPosition;
    std::vector<std::array<float, 6>> mCards = {{2, 4, 0, 0.5f, 0, 0}};
    std::vector<sPartRecord> mParts;
    float mRadius = 3.0f;
    Vector3 mCentre{0, 0, 5};
};

inline void Tree(cBytes& out, const sTreeRecord& tree, uint32_t index)
{
    out.String("cRenderableTree");
    out.U32(index);
    out.U32(0); // no items of its own
    out.U32(0x524E4453);
    out.U32(tree.mFlags);
    out.DrawCall(5, 0, 0, 0);
    out.U32(tree.mKey);
    out.U32(uint32_t(tree.mCards.size()));
    out.Floats({tree.mPosition.x, tree.mPosition.y, tree.mPosition.z});
    out.U32(uint32_t(tree.mParts.size()));
    for (const auto& card : tree.mCards)
        for (float v : card)
            out.F32(v);
    out.Bounds(-tree.mRadius, tree.mRadius, tree.mCentre.x, tree.mCentre.y, tree.mCentre.z, tree.mRadius);
    out.U32(0x524E4445);
    for (uint32_t p = 0; p < tree.mParts.size(); ++p)
    {
        const sPartRecord& part = tree.mParts[p];
        out.String(part.mClass);
        out.U32(index + 1 + p);
        out.U32(uint32_t(part.mItems.size()));
        for (const auto& [bucket, material] : part.mItems)
            out.Item(bucket, material);
        out.U32(0x524E4453);
        out.U32(0);
        out.DrawCall(5, 1, part.mVertices, part.mFirstVertex * 16);
        out.Bounds(-1, 1, 0, 0, 0, 1);
        out.U32(0x524E4445);
    }
}

struct sVeggieRecord
{
    uint32_t mQuads = 1;
    uint32_t mFirstVertex = 0;
    uint32_t mKind = 0;
    float mDistance = 30.0f;
    uint32_t mReserved = 0;
    std::vector<std::array<float, 8>> mCards = {{1, 2, 0, 0, 1, 1, 0, 0}};
    float mRadius = 5.0f;
};

inline void VeggieRecord(cBytes& out, const sVeggieRecord& veggie, uint32_t index, uint32_t material)
{
    out.String("cRenderableVeggie");
    out.U32(index);
    out.U32(1);
    out.Item("faceme_veggies", material);
    out.U32(0x524E4453);
    out.U32(0);
    out.DrawCall(3, veggie.mQuads, veggie.mQuads * 4, veggie.mFirstVertex * 16);
    out.U32(uint32_t(veggie.mCards.size()));
    out.U32(veggie.mKind);
    out.F32(veggie.mDistance);
    out.U32(veggie.mReserved);
    for (const auto& card : veggie.mCards)
        for (float v : card)
            out.F32(v);
    out.Floats({1, 2, 3});
    out.Bounds(-1, 1, 0, 0, 0, veggie.mRadius);
    out.U32(0x524E4445);
}

/// A plain primitive group: it reads back right only when everything before it was measured right.
inline void Geom(cBytes& out, uint32_t index, uint32_t flags)
{
    out.String("cRenderableGeom");
    out.U32(index);
    out.U32(1);
    out.Item("opaque", 1);
    out.U32(0);
    out.U32(flags);
    out.DrawCall(5, 1, 4, 0);
    out.Bounds(-1, 1, 0, 0, 0, 2);
    out.U32(0);
}

inline void ModelBounds(cBytes& out)
{
    out.Bounds(-10, 10, 0, 0, 0, 20);
}

} // namespace VegetationTest
