#pragma once
// Screen-aligned quads (full-screen passes, sprites) through the quad render manager, with the caller's
// programs and textures. Vertices are {x, y, z, u, v} in clip space, ordered lower-left, upper-left,
// upper-right, lower-right.

#include "platform/gfx/resources.h"

#include <memory>

namespace Gfx
{
class IDevice;
}

struct sScreenQuadVertex
{
    float x, y, z, u, v;
};
static_assert(sizeof(sScreenQuadVertex) == 20);

class cScreenQuadRenderer
{
public:
    explicit cScreenQuadRenderer(Gfx::IDevice& device);
    ~cScreenQuadRenderer();
    cScreenQuadRenderer(const cScreenQuadRenderer&) = delete;
    cScreenQuadRenderer& operator=(const cScreenQuadRenderer&) = delete;
    static cScreenQuadRenderer* Get();

    void DrawQuad(float x0, float y0, float x1, float y1, bool flipped);
    void DrawQuadOffset(float x0, float y0, float x1, float y1, const float offset[2], bool flipped);
    void DrawTexturedQuad(float x0, float y0, float x1, float y1, float uLeft, float vTop, float uRight, float vBottom,
                          bool flipped);
    void DrawFullScreen(bool flipped);
    void DrawFullScreenOffset(const float offset[2], bool flipped);
    /// Codes 6 and 7: count quads of four vertices. Other codes are primitive file codes, drawn from memory.
    void DrawPrimitives(const sScreenQuadVertex* vertices, uint32_t code, uint32_t count);

    Gfx::cVertexLayout* Layout() const { return mLayout.get(); }

private:
    void DrawQuads(const sScreenQuadVertex* vertices, uint32_t quads);

    Gfx::IDevice& mDevice;
    std::unique_ptr<Gfx::cVertexLayout> mLayout;
    sScreenQuadVertex mFullScreen[4];
    sScreenQuadVertex mFullScreenFlipped[4];
};
