#include "render/legacy/primitive_batch.h"

#include "render/geometry/draw_primitive.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_shaders.h"

#include "platform/gfx/device.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr uint32_t kVertexSize[2] = {16, 24};

constexpr Gfx::sVertexElement kPlainElements[] = {
    {0, 0, Gfx::eElementType::Float3, Gfx::eElementUsage::Position, 0},
    {0, 12, Gfx::eElementType::Colour, Gfx::eElementUsage::Colour, 0},
};
constexpr Gfx::sVertexElement kTexturedElements[] = {
    {0, 0, Gfx::eElementType::Float3, Gfx::eElementUsage::Position, 0},
    {0, 12, Gfx::eElementType::Colour, Gfx::eElementUsage::Colour, 0},
    {0, 16, Gfx::eElementType::Float2, Gfx::eElementUsage::TexCoord, 0},
};

struct sPrimitiveBatch
{
    std::vector<uint8_t> mBuffer;
    int32_t mKind = 0;
    int32_t mFormat = -1;
    int32_t mVertexSize = -1;
    uint32_t mCount = 0;
    bool mBatching = true;
    bool mInside = false;
    std::unique_ptr<Gfx::cVertexLayout> mLayouts[2];
};
sPrimitiveBatch gBatch;

ePrimitiveType KindToType(int32_t kind)
{
    if (kind == 1)
        return ePrimitiveType::TriangleList;
    if (kind == 2)
        return ePrimitiveType::TriangleStrip;
    return ePrimitiveType::LineList;
}

/// The gouraud shader of the format with its stream state: the shader set's, else the layout alone.
void SelectFormat(int32_t format)
{
    if (Gfx::IDevice* device = LegacyDevice())
        device->SetVertexLayout(PrimitiveBatchLayout(format));
    if (ILegacyShaders* shaders = LegacyShaders())
        shaders->SelectVertexShader(uint32_t(format) * 256 + 2);
}
} // namespace

void sUIVertex::Set(float px, float py, float pz, uint8_t r, uint8_t g, uint8_t b, uint8_t a, float pu, float pv)
{
    x = px, y = py, z = pz;
    mColour = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    u = pu, v = pv;
}

Gfx::cVertexLayout* PrimitiveBatchLayout(int32_t format)
{
    const int32_t f = format == 0 ? 0 : 1;
    if (!gBatch.mLayouts[f])
        if (Gfx::IDevice* device = LegacyDevice())
            gBatch.mLayouts[f] =
                f == 0 ? device->CreateVertexLayout(kPlainElements) : device->CreateVertexLayout(kTexturedElements);
    return gBatch.mLayouts[f].get();
}

void InitPrimitiveBatch()
{
    gBatch.mBuffer.assign(kPrimitiveBatchVertices * kVertexSize[1], 0);
    ResetPrimitiveBatch();
}

void FreePrimitiveBatch()
{
    gBatch.mLayouts[0].reset();
    gBatch.mLayouts[1].reset();
    gBatch.mBuffer.clear();
    gBatch.mBuffer.shrink_to_fit();
}

void ResetPrimitiveBatch()
{
    gBatch.mKind = 0;
    gBatch.mFormat = -1;
    gBatch.mVertexSize = -1;
    gBatch.mCount = 0;
    gBatch.mBatching = true;
    gBatch.mInside = false;
}

uint32_t PrimitiveBatchCount()
{
    return gBatch.mCount;
}

void FlushPrimitiveBatch()
{
    if (gBatch.mCount == 0 || gBatch.mFormat < 0)
        return;
    SelectFormat(gBatch.mFormat);
    if (Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get())
    {
        const size_t bytes = size_t(gBatch.mCount) * uint32_t(gBatch.mVertexSize);
        if (void* memory = draw->BeginVertices(KindToType(gBatch.mKind), gBatch.mCount, uint32_t(gBatch.mVertexSize)))
            std::memcpy(memory, gBatch.mBuffer.data(), bytes);
        draw->EndVertices();
    }
    gBatch.mKind = 0;
    gBatch.mFormat = -1;
    gBatch.mVertexSize = -1;
    gBatch.mCount = 0;
}

void* BeginPrimitiveBatch(int32_t kind, int32_t format, uint32_t count)
{
    format = format == 0 ? 0 : 1;
    if (gBatch.mBuffer.empty())
        InitPrimitiveBatch();
    gBatch.mInside = true;
    if (kind != gBatch.mKind || format != gBatch.mFormat)
        FlushPrimitiveBatch();
    if (count >= kPrimitiveBatchVertices)
    {
        FlushPrimitiveBatch();
        gBatch.mBatching = false;
        SelectFormat(format);
        Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get();
        return draw ? draw->BeginVertices(KindToType(kind), count, kVertexSize[format]) : nullptr;
    }
    if (gBatch.mCount + count >= kPrimitiveBatchVertices)
        FlushPrimitiveBatch();
    if (gBatch.mCount == 0)
    {
        gBatch.mKind = kind;
        gBatch.mFormat = format;
        gBatch.mVertexSize = int32_t(kVertexSize[format]);
    }
    void* memory = gBatch.mBuffer.data() + size_t(gBatch.mCount) * uint32_t(gBatch.mVertexSize);
    gBatch.mCount += count;
    return memory;
}

void EndPrimitiveBatch(void*)
{
    gBatch.mInside = false;
    if (gBatch.mBatching)
    {
        if (gBatch.mKind == 2)
            FlushPrimitiveBatch();
        return;
    }
    gBatch.mBatching = true;
    if (Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get())
        draw->EndVertices();
}

namespace
{
void Emit(int32_t kind, int32_t format, std::initializer_list<const void*> vertices)
{
    const uint32_t size = kVertexSize[format];
    auto* out = static_cast<uint8_t*>(BeginPrimitiveBatch(kind, format, uint32_t(vertices.size())));
    if (out)
        for (const void* v : vertices)
        {
            std::memcpy(out, v, size);
            out += size;
        }
    EndPrimitiveBatch(out);
}
} // namespace

void PrimDrawLine(const void* a, const void* b)
{
    Emit(3, 0, {a, b});
}

void PrimDrawTriangle(const void* a, const void* b, const void* c)
{
    Emit(1, 0, {a, b, c});
}

void PrimDrawQuad(const void* a, const void* b, const void* c, const void* d)
{
    Emit(1, 0, {a, b, c, a, c, d});
}

void PrimDrawQuadColoured(const void* a, const void* b, const void* c, const void* d)
{
    Emit(1, 1, {a, b, c, a, c, d});
}
