#include "frontend/draw/ui_batch.h"

#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/legacy_transforms.h"
#include "render/legacy/primitive_batch.h"

#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
struct sRoundBoxTweaks
{
    FloatTweakVariable mCornerCutIn{0.01f, "ui/round_boxes/corner_cut_in", 0.0f, 0.1f};
    IntTweakVariable mCornerSegments{6, "ui/round_boxes/num_corner_segs", 1, 23};
};
sRoundBoxTweaks gRoundBoxes;

void ApplyTextureStage()
{
    const UIBatch& batch = UIBatch::Get();
    if (batch.mode == eUIMode::Sprite)
        BindTexture(batch.boundTexture);
}

void Vertex(sUIVertex& out, float x, float y, Colour c, uint8_t alpha, float u, float v)
{
    out.Set(x, y, UIBatch::Get().depth, c.r, c.g, c.b, alpha, u, v);
}

void Triangle(MenuPoint a, MenuPoint b, MenuPoint c, Colour colour)
{
    sUIVertex v[3];
    const uint8_t alpha = UIBatch::VertexAlpha(colour.a);
    Vertex(v[0], a.x, a.y, colour, alpha, 0, 0);
    Vertex(v[1], b.x, b.y, colour, alpha, 0, 0);
    Vertex(v[2], c.x, c.y, colour, alpha, 0, 0);
    PrimDrawTriangle(&v[0], &v[1], &v[2]);
}

void SolidQuad(float left, float top, float right, float bottom, Colour colour)
{
    const sUIQuadCorner q[4] = {{left, top, 0, 0, colour},
                                {right, top, 0, 0, colour},
                                {right, bottom, 0, 0, colour},
                                {left, bottom, 0, 0, colour}};
    EmitUIQuad(q);
}

Colour WithVertexAlpha(Colour c)
{
    c.a = UIBatch::VertexAlpha(c.a);
    return c;
}

/// One side of a clip: the quad's span [lo, hi] against the clip edge; false when wholly beyond it.
bool ClipSide(float& lo, float& hi, float& uvLo, float& uvHi, float edge, bool isMin)
{
    const float size = hi - lo;
    if (isMin)
    {
        if (hi <= edge)
            return false;
        if (lo < edge)
        {
            if (size > 0.0f)
                uvLo += (uvHi - uvLo) * (edge - lo) / size;
            lo = edge;
        }
    }
    else
    {
        if (lo >= edge)
            return false;
        if (hi > edge)
        {
            if (size > 0.0f)
                uvHi -= (uvHi - uvLo) * (hi - edge) / size;
            hi = edge;
        }
    }
    return true;
}
} // namespace

UIBatch& UIBatch::Get()
{
    static UIBatch batch;
    return batch;
}

void UIBatch::Reset()
{
    Get() = UIBatch();
}

uint8_t UIBatch::VertexAlpha(uint8_t alpha)
{
    const float a = float(alpha) * std::clamp(Get().globalAlpha, 0.0f, 1.0f);
    return uint8_t(a);
}

void UIBatch::Flush()
{
    ApplyTextureStage();
    FlushPrimitiveBatch();
}

void UIBatch::End()
{
    Flush();
    Get().mode = eUIMode::None;
}

void UIBatch::SetModeRaw(eUIMode mode)
{
    UIBatch& batch = Get();
    batch.mode = mode;
    if (mode == eUIMode::Untextured)
        BindTexture(nullptr);
    if (mode == eUIMode::Sprite)
        batch.boundTexture = nullptr;
}

void UIBatch::SetMode(eUIMode mode)
{
    if (Get().mode == mode)
        return;
    ApplyTextureStage();
    FlushPrimitiveBatch();
    SetModeRaw(mode);
}

void UIBatch::SetModeLocked(eUIMode mode)
{
    Get().locked = false;
    SetMode(mode);
    Get().locked = true;
}

void UIBatch::BindSpriteTexture(const Texture* texture)
{
    UIBatch& batch = Get();
    if (batch.boundTexture != texture)
    {
        ApplyTextureStage();
        FlushPrimitiveBatch();
    }
    batch.boundTexture = texture;
    BindTexture(texture);
}

void UIBatch::Begin2D()
{
    End();
    SetOrthoProjection(0.0f, 1.0f, 0.0f, 0.75f, -1.0f, 1.0f, true);
}

void UIBatch::Begin2DBlended()
{
    Begin2D();
    SetRenderStateFlags(LegacyFlags::kNoCull | 1u << LegacyFlags::kDepthShift | 1u << LegacyFlags::kBlendShift |
                            1u << LegacyFlags::kAlphaRefShift,
                        0xFFFFFFFFu);
}

void UIBatch::Begin2DNarrow()
{
    End();
    SetOrthoProjection(0.0f, 1.0f, 0.0f, 0.75f, -1.0f, 1.0f, false);
}

bool UIBatch::EnterUntextured()
{
    UIBatch& batch = Get();
    if (batch.mode == eUIMode::Untextured)
        return true;
    if (batch.locked)
        return false;
    SetMode(eUIMode::Untextured);
    return true;
}

bool UIBatch::EnterSprite(const Texture* texture)
{
    UIBatch& batch = Get();
    if (batch.mode != eUIMode::Sprite)
    {
        if (batch.locked)
            return false;
        SetMode(eUIMode::Sprite);
    }
    BindSpriteTexture(texture);
    return true;
}

void EmitUIQuad(const sUIQuadCorner corners[4])
{
    sUIVertex v[4];
    for (int i = 0; i < 4; ++i)
    {
        const sUIQuadCorner& c = corners[i];
        Vertex(v[i], c.x, c.y, c.colour, c.colour.a, c.u, c.v);
    }
    PrimDrawQuadColoured(&v[0], &v[1], &v[2], &v[3]);
}

void SlantTopCorners(float left, float right, float height, uint32_t flags, float& topLeftX, float& topRightX)
{
    using namespace SlantFlags;
    const float k = height * kSlantPerHeight;
    topLeftX = left;
    if (flags & kLeftFull)
        topLeftX += k;
    else if ((flags & kLeftHalf) && !(flags & kLeftKeep))
        topLeftX += k * 0.5f;
    topRightX = right;
    if (flags & kRightKeep)
        return;
    if (flags & kRightFull)
        topRightX += k;
    else if (flags & kRightHalf)
        topRightX += k * 0.5f;
}

void DrawSplitRect(MenuPoint topLeft, MenuPoint bottomRight, Colour a, Colour b, float fraction, uint32_t flags)
{
    if (!UIBatch::EnterUntextured())
        return;
    const float left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    float tl, tr;
    SlantTopCorners(left, right, bottom - top, flags, tl, tr);
    const float splitTop = tl + fraction * (tr - tl), splitBottom = left + fraction * (right - left);
    const Colour ca = WithVertexAlpha(a), cb = WithVertexAlpha(b);
    if (fraction > 0.0f)
    {
        const sUIQuadCorner q[4] = {
            {tl, top, 0, 0, ca}, {splitTop, top, 0, 0, ca}, {splitBottom, bottom, 0, 0, ca}, {left, bottom, 0, 0, ca}};
        EmitUIQuad(q);
    }
    if (fraction < 1.0f)
    {
        const sUIQuadCorner q[4] = {
            {splitTop, top, 0, 0, ca}, {tr, top, 0, 0, cb}, {right, bottom, 0, 0, cb}, {splitBottom, bottom, 0, 0, ca}};
        EmitUIQuad(q);
    }
}

void DrawRect(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, uint32_t flags)
{
    DrawSplitRect(topLeft, bottomRight, colour, colour, 0.0f, flags);
}

void DrawSplitRectClipped(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                          Colour a, Colour b, float fraction)
{
    MenuPoint tl = topLeft, br = bottomRight;
    if (!ClipRect(tl, br, clipTopLeft, clipBottomRight))
        return;
    // The gradient's colours at the clipped edges and its split, measured along the original width.
    const float width = bottomRight.x - topLeft.x;
    auto at = [&](float x) { return width > 0.0f ? (x - topLeft.x) / width : 0.0f; };
    auto colourAt = [&](float t) {
        if (t <= fraction || fraction >= 1.0f)
            return a;
        Colour c;
        c.Lerp(a, b, (t - fraction) / (1.0f - fraction));
        return c;
    };
    const float t0 = at(tl.x), t1 = at(br.x);
    const Colour left = colourAt(t0);
    const float span = t1 - t0;
    const float split = span > 0.0f ? std::clamp((fraction - t0) / span, 0.0f, 1.0f) : 0.0f;
    DrawSplitRect(tl, br, left, colourAt(t1), split, 0);
}

void DrawRectClipped(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                     Colour colour)
{
    DrawSplitRectClipped(topLeft, bottomRight, clipTopLeft, clipBottomRight, colour, colour, 0.0f);
}

void DrawCornerColourRect(MenuPoint topLeft, MenuPoint bottomRight, Colour topLeftColour, Colour topRightColour,
                          Colour bottomRightColour, Colour bottomLeftColour, uint32_t flags)
{
    if (!UIBatch::EnterUntextured())
        return;
    float tl, tr;
    SlantTopCorners(topLeft.x, bottomRight.x, bottomRight.y - topLeft.y, flags, tl, tr);
    const sUIQuadCorner q[4] = {{tl, topLeft.y, 0, 0, WithVertexAlpha(topLeftColour)},
                                {tr, topLeft.y, 0, 0, WithVertexAlpha(topRightColour)},
                                {bottomRight.x, bottomRight.y, 0, 0, WithVertexAlpha(bottomRightColour)},
                                {topLeft.x, bottomRight.y, 0, 0, WithVertexAlpha(bottomLeftColour)}};
    EmitUIQuad(q);
}

void DrawRoundBox(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, uint32_t flags)
{
    if (!UIBatch::EnterUntextured())
        return;
    const float r = gRoundBoxes.mCornerCutIn.Value();
    const int n = std::max(1, gRoundBoxes.mCornerSegments.Value());
    const float left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    const bool squareLeft = (flags & 0x1) != 0, squareRight = (flags & 0x2) != 0;
    const Colour c = WithVertexAlpha(colour);
    SolidQuad(left + r, top, right - r, bottom, c);
    SolidQuad(left, squareLeft ? top : top + r, left + r, squareLeft ? bottom : bottom - r, c);
    SolidQuad(right - r, squareRight ? top : top + r, right, squareRight ? bottom : bottom - r, c);
    // Corner centres and the direction of angle 0 and of a quarter turn from there.
    struct sCorner
    {
        MenuPoint centre;
        float ax, ay, bx, by;
        bool drawn;
    };
    const sCorner corners[4] = {
        {{left + r, top + r}, -1, 0, 0, -1, !squareLeft},
        {{right - r, top + r}, 0, -1, 1, 0, !squareRight},
        {{right - r, bottom - r}, 1, 0, 0, 1, !squareRight},
        {{left + r, bottom - r}, 0, 1, -1, 0, !squareLeft},
    };
    const float step = float(M_PI) * 0.5f / float(n);
    for (const sCorner& corner : corners)
    {
        if (!corner.drawn)
            continue;
        auto point = [&](int k) {
            const float ca = std::cos(step * float(k)), sa = std::sin(step * float(k));
            return MenuPoint{corner.centre.x + (corner.ax * ca + corner.bx * sa) * r,
                             corner.centre.y + (corner.ay * ca + corner.by * sa) * r};
        };
        for (int k = 0; k < n; ++k)
            Triangle(corner.centre, point(k), point(k + 1), colour);
    }
}

void DrawFramedRect(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, float thickness, uint32_t flags)
{
    if (!UIBatch::EnterUntextured())
        return;
    const float left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y, t = thickness;
    float tl, tr;
    SlantTopCorners(left, right, bottom - top, flags, tl, tr);
    const Colour c = WithVertexAlpha(colour);
    const float shiftLeft = tl - left, shiftRight = tr - right;
    SolidQuad(left - t + shiftLeft, top - t, right + t + shiftRight, top, c);
    SolidQuad(left - t, bottom, right + t, bottom + t, c);
    const sUIQuadCorner leftBar[4] = {
        {tl - t, top, 0, 0, c}, {tl, top, 0, 0, c}, {left, bottom, 0, 0, c}, {left - t, bottom, 0, 0, c}};
    EmitUIQuad(leftBar);
    const sUIQuadCorner rightBar[4] = {
        {tr, top, 0, 0, c}, {tr + t, top, 0, 0, c}, {right + t, bottom, 0, 0, c}, {right, bottom, 0, 0, c}};
    EmitUIQuad(rightBar);
}

void DrawSpriteUV(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, MenuPoint uvTopLeft,
                  MenuPoint uvBottomRight, Colour colour, uint32_t flags)
{
    if (!UIBatch::EnterSprite(texture))
        return;
    float u0 = uvTopLeft.x, v0 = uvTopLeft.y, u1 = uvBottomRight.x, v1 = uvBottomRight.y;
    if (flags & SpriteFlags::kMirrorU)
        std::swap(u0, u1);
    if (flags & SpriteFlags::kMirrorV)
        std::swap(v0, v1);
    const Colour c = WithVertexAlpha(colour);
    const float left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    if ((flags & SpriteFlags::kWidescreen) && WidescreenOutput())
    {
        // Sixteen bands that show the middle of the picture taller while its top and bottom stay in place.
        auto warp = [](float t) {
            const float d = std::fabs(2.0f * t - 1.0f);
            return (0.75f * (t - 0.5f) + 0.5f) * (1.0f - d) + t * d;
        };
        const float h = bottom - top;
        for (int k = 0; k < 16; ++k)
        {
            const float ta = float(k) / 16.0f, tb = float(k + 1) / 16.0f;
            const float ya = top + ta * h, yb = top + tb * h;
            const float va = v0 + warp(ta) * (v1 - v0), vb = v0 + warp(tb) * (v1 - v0);
            const sUIQuadCorner q[4] = {
                {left, ya, u0, va, c}, {right, ya, u1, va, c}, {right, yb, u1, vb, c}, {left, yb, u0, vb, c}};
            EmitUIQuad(q);
        }
        return;
    }
    float tl, tr;
    SlantTopCorners(left, right, bottom - top, flags, tl, tr);
    const sUIQuadCorner q[4] = {
        {tl, top, u0, v0, c}, {tr, top, u1, v0, c}, {right, bottom, u1, v1, c}, {left, bottom, u0, v1, c}};
    EmitUIQuad(q);
}

void DrawSprite(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour colour, uint32_t flags)
{
    DrawSpriteUV(topLeft, bottomRight, texture, {0, 0}, {1, 1}, colour, flags);
}

void DrawSpriteTinted(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour colour)
{
    DrawSprite(topLeft, bottomRight, texture, colour, 0);
}

void DrawSpriteClipped(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                       const Texture* texture, MenuPoint uvTopLeft, MenuPoint uvBottomRight, Colour colour,
                       uint32_t flags)
{
    MenuPoint uv0 = uvTopLeft, uv1 = uvBottomRight;
    if (flags & SpriteFlags::kMirrorU)
        std::swap(uv0.x, uv1.x);
    if (flags & SpriteFlags::kMirrorV)
        std::swap(uv0.y, uv1.y);
    if (!ClipQuadUV(topLeft, bottomRight, uv0, uv1, clipTopLeft, clipBottomRight))
        return;
    DrawSpriteUV(topLeft, bottomRight, texture, uv0, uv1, colour, 0);
}

void DrawSpriteEx(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                  const Texture* texture, Colour colour, uint32_t flags)
{
    DrawSpriteClipped(topLeft, bottomRight, clipTopLeft, clipBottomRight, texture, {0, 0}, {1, 1}, colour, flags);
}

void DrawSpriteClippedTinted(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                             const Texture* texture, Colour colour)
{
    DrawSpriteEx(topLeft, bottomRight, clipTopLeft, clipBottomRight, texture, colour, 0);
}

void DrawSpriteCropped4x3(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, MenuPoint uvTopLeft,
                          MenuPoint uvBottomRight, Colour colour)
{
    if (!WidescreenOutput())
    {
        const float cut = (uvBottomRight.x - uvTopLeft.x) / 8.0f;
        uvTopLeft.x += cut;
        uvBottomRight.x -= cut;
    }
    DrawSpriteUV(topLeft, bottomRight, texture, uvTopLeft, uvBottomRight, colour, 0);
}

void DrawSpriteCropped4x3Full(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour colour)
{
    DrawSpriteCropped4x3(topLeft, bottomRight, texture, {0, 0}, {1, 1}, colour);
}

void DrawSpriteLetterboxed(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, MenuPoint uvTopLeft,
                           MenuPoint uvBottomRight, Colour barColour, Colour colour)
{
    if (!WidescreenOutput())
    {
        const float band = (bottomRight.y - topLeft.y) / 8.0f;
        if (barColour.a != 0)
        {
            DrawRect(topLeft, {bottomRight.x, topLeft.y + band}, barColour);
            DrawRect({topLeft.x, bottomRight.y - band}, bottomRight, barColour);
        }
        topLeft.y += band;
        bottomRight.y -= band;
    }
    DrawSpriteUV(topLeft, bottomRight, texture, uvTopLeft, uvBottomRight, colour, 0);
}

void DrawSpriteLetterboxedFull(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour barColour,
                               Colour colour)
{
    DrawSpriteLetterboxed(topLeft, bottomRight, texture, {0, 0}, {1, 1}, barColour, colour);
}

bool ClipQuadUV(MenuPoint& topLeft, MenuPoint& bottomRight, MenuPoint& uvTopLeft, MenuPoint& uvBottomRight,
                MenuPoint clipTopLeft, MenuPoint clipBottomRight)
{
    if (clipTopLeft.x > ScreenLeftWide(true) &&
        !ClipSide(topLeft.x, bottomRight.x, uvTopLeft.x, uvBottomRight.x, clipTopLeft.x, true))
        return false;
    if (clipBottomRight.x < ScreenRightWide(true) &&
        !ClipSide(topLeft.x, bottomRight.x, uvTopLeft.x, uvBottomRight.x, clipBottomRight.x, false))
        return false;
    if (clipTopLeft.y > 0.0f && !ClipSide(topLeft.y, bottomRight.y, uvTopLeft.y, uvBottomRight.y, clipTopLeft.y, true))
        return false;
    if (clipBottomRight.y < 0.75f &&
        !ClipSide(topLeft.y, bottomRight.y, uvTopLeft.y, uvBottomRight.y, clipBottomRight.y, false))
        return false;
    return bottomRight.x > topLeft.x && bottomRight.y > topLeft.y;
}

bool ClipRect(MenuPoint& topLeft, MenuPoint& bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight)
{
    MenuPoint uv0{0, 0}, uv1{1, 1};
    return ClipQuadUV(topLeft, bottomRight, uv0, uv1, clipTopLeft, clipBottomRight);
}
