#include "render/draw/screen_quad_renderer.h"

#include "render/draw/quad_render_manager.h"
#include "render/geometry/primitive_type.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

#include <cstring>

namespace
{
cScreenQuadRenderer* gScreenQuads = nullptr;

constexpr Gfx::sVertexElement kElements[] = {
    {0, 0, Gfx::eElementType::Float3, Gfx::eElementUsage::Position, 0},
    {0, 12, Gfx::eElementType::Float2, Gfx::eElementUsage::TexCoord, 0},
};

void MakeQuad(sScreenQuadVertex out[4], float x0, float y0, float x1, float y1, float u0, float u1, float vAtY0,
              float vAtY1)
{
    out[0] = {x0, y0, 0.0f, u0, vAtY0};
    out[1] = {x0, y1, 0.0f, u0, vAtY1};
    out[2] = {x1, y1, 0.0f, u1, vAtY1};
    out[3] = {x1, y0, 0.0f, u1, vAtY0};
}
} // namespace

cScreenQuadRenderer::cScreenQuadRenderer(Gfx::IDevice& device) : mDevice(device)
{
    mLayout = device.CreateVertexLayout(kElements);
    MakeQuad(mFullScreen, -1, -1, 1, 1, 0, 1, 1, 0);
    MakeQuad(mFullScreenFlipped, -1, -1, 1, 1, 0, 1, 0, 1);
    if (!gScreenQuads)
        gScreenQuads = this;
}

cScreenQuadRenderer::~cScreenQuadRenderer()
{
    if (gScreenQuads == this)
        gScreenQuads = nullptr;
}

cScreenQuadRenderer* cScreenQuadRenderer::Get()
{
    return gScreenQuads;
}

void cScreenQuadRenderer::DrawQuads(const sScreenQuadVertex* vertices, uint32_t quads)
{
    void* memory = BeginQuadBatch(quads, sizeof(sScreenQuadVertex));
    if (!memory)
        return;
    std::memcpy(memory, vertices, size_t(quads) * 4 * sizeof(sScreenQuadVertex));
    mDevice.SetVertexLayout(mLayout.get());
    EndQuadBatch(mDevice, quads);
}

void cScreenQuadRenderer::DrawQuad(float x0, float y0, float x1, float y1, bool flipped)
{
    sScreenQuadVertex quad[4];
    MakeQuad(quad, x0, y0, x1, y1, 0, 1, flipped ? 0.0f : 1.0f, flipped ? 1.0f : 0.0f);
    DrawQuads(quad, 1);
}

void cScreenQuadRenderer::DrawQuadOffset(float x0, float y0, float x1, float y1, const float offset[2], bool flipped)
{
    DrawQuad(x0 + offset[0], y0 + offset[1], x1 + offset[0], y1 + offset[1], flipped);
}

void cScreenQuadRenderer::DrawTexturedQuad(float x0, float y0, float x1, float y1, float uLeft, float vTop,
                                           float uRight, float vBottom, bool flipped)
{
    sScreenQuadVertex quad[4];
    if (flipped)
        std::swap(vTop, vBottom);
    MakeQuad(quad, x0, y0, x1, y1, uLeft, uRight, vBottom, vTop);
    DrawQuads(quad, 1);
}

void cScreenQuadRenderer::DrawFullScreen(bool flipped)
{
    DrawQuads(flipped ? mFullScreenFlipped : mFullScreen, 1);
}

void cScreenQuadRenderer::DrawFullScreenOffset(const float offset[2], bool flipped)
{
    sScreenQuadVertex quad[4];
    std::memcpy(quad, flipped ? mFullScreenFlipped : mFullScreen, sizeof(quad));
    for (sScreenQuadVertex& v : quad)
    {
        v.x += offset[0];
        v.y += offset[1];
    }
    DrawQuads(quad, 1);
}

void cScreenQuadRenderer::DrawPrimitives(const sScreenQuadVertex* vertices, uint32_t code, uint32_t count)
{
    if (!vertices || count == 0)
        return;
    if (code == 6 || code == 7)
    {
        DrawQuads(vertices, count);
        return;
    }
    Gfx::ePrimitive primitive;
    if (!ToGfxPrimitive(PrimitiveTypeFromFileCode(code), primitive))
        return;
    mDevice.SetVertexLayout(mLayout.get());
    mDevice.DrawFromMemory(primitive, count, vertices, sizeof(sScreenQuadVertex));
}
