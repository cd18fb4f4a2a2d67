#include "frontend/draw/shapes.h"

#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"

#include "render/device/render_device.h"
#include "render/legacy/legacy_texture.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
struct sShapeTweaks
{
    FloatTweakVariable mArrowAngle{1.0f, "ui/menus/arrows/2: untextured arrow angle", 0.0f, 1.0f};
    FloatTweakVariable mArrowSize{0.01f, "ui/menus/arrows/2: untextured arrow size", 0.0f, 0.05f};
    BoolTweakVariable mShowSplinePoints{false, "ui/spline/debug_show_points"};
    FloatTweakVariable mBarGap{-0.02f, "ui/value_bar/xgap", -0.02f, 0.02f};
    FloatTweakVariable mPaletteBrightness{255.0f, "frontend/create_rider_screen/col_select_brightness"};
    FloatTweakVariable mPaletteSaturation{0.76f, "frontend/create_rider_screen/col_select_saturation"};
    FloatTweakVariable mPaletteIntensity{0.75f, "frontend/create_rider_screen/col_select_intensity"};
};
sShapeTweaks gShapes;

MenuPoint gSlantOrigin, gSlantPoint;

Colour Faded(Colour c)
{
    c.a = UIBatch::VertexAlpha(c.a);
    return c;
}

MenuPoint Rotate(MenuPoint p, MenuPoint pivot, float c, float s)
{
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

void Band(MenuPoint a0, MenuPoint a1, Colour ca0, Colour ca1, MenuPoint b0, MenuPoint b1, Colour cb0, Colour cb1)
{
    // One step of a strip: a0-a1 across this point, b0-b1 across the next.
    const sUIQuadCorner q[4] = {
        {a0.x, a0.y, 0, 0, ca0}, {b0.x, b0.y, 0, 0, cb0}, {b1.x, b1.y, 0, 0, cb1}, {a1.x, a1.y, 0, 0, ca1}};
    EmitUIQuad(q);
}

void Hsv(float hue, float saturation, float value, float rgb[3])
{
    if (saturation <= 0.0f)
    {
        rgb[0] = rgb[1] = rgb[2] = value;
        return;
    }
    const float h = hue / 60.0f;
    const int sector = int(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    const float table[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                               {p, q, value}, {t, p, value}, {value, p, q}};
    for (int i = 0; i < 3; ++i)
        rgb[i] = table[sector < 0 ? sector + 6 : sector][i];
}
} // namespace

void SetSlantOrigin(MenuPoint point)
{
    gSlantOrigin = gSlantPoint = point;
}

MenuPoint SlantPoint()
{
    return gSlantPoint;
}

float SlantStepTo(float y, float minX, float maxX)
{
    const float previous = gSlantPoint.x;
    gSlantPoint.x = std::clamp(gSlantPoint.x - (y - gSlantPoint.y) * kSlantPerHeight, minX, maxX);
    gSlantPoint.y = y;
    return previous;
}

float SlantAt(float y, float minX, float maxX)
{
    const float previous = gSlantPoint.x;
    gSlantPoint.x = std::clamp(gSlantOrigin.x - (y - gSlantOrigin.y) * kSlantPerHeight, minX, maxX);
    gSlantPoint.y = y;
    return previous;
}

float SlantOffset(MenuPoint a, MenuPoint b)
{
    return (b.y - a.y) * kSlantPerHeight;
}

void DrawArrowHead(MenuPoint centre, int32_t direction, float size, Colour colour)
{
    if (!UIBatch::EnterUntextured())
        return;
    const float w = size * gShapes.mArrowAngle.Value();
    MenuPoint tip, b0, b1;
    switch (direction)
    {
    case ArrowDirection::kUp:
        tip = {centre.x, centre.y - size}, b0 = {centre.x - w, centre.y + size}, b1 = {centre.x + w, centre.y + size};
        break;
    case ArrowDirection::kDown:
        tip = {centre.x, centre.y + size}, b0 = {centre.x + w, centre.y - size}, b1 = {centre.x - w, centre.y - size};
        break;
    case ArrowDirection::kLeft:
        tip = {centre.x - size, centre.y}, b0 = {centre.x + size, centre.y + w}, b1 = {centre.x + size, centre.y - w};
        break;
    default:
        tip = {centre.x + size, centre.y}, b0 = {centre.x - size, centre.y - w}, b1 = {centre.x - size, centre.y + w};
        break;
    }
    const Colour c = Faded(colour);
    // A triangle as a quad with two corners at the tip.
    const sUIQuadCorner q[4] = {
        {tip.x, tip.y, 0, 0, c}, {tip.x, tip.y, 0, 0, c}, {b1.x, b1.y, 0, 0, c}, {b0.x, b0.y, 0, 0, c}};
    EmitUIQuad(q);
}

float UntexturedArrowSize()
{
    return gShapes.mArrowSize.Value();
}

void DrawScrollArrow(MenuPoint centre, int32_t direction, float phase)
{
    const float fade = std::clamp(1.0f - std::fabs(phase), 0.0f, 1.0f);
    const float size = gShapes.mArrowSize.Value();
    Colour c;
    c.SetFaded(ColourBlack, fade);
    DrawArrowHead(centre, direction, size * 1.1f, c);
    c.SetFaded(GetThemeSkinColour(), fade);
    DrawArrowHead(centre, direction, size * 0.8f, c);
}

void DrawSpriteRotated(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint pivot, float angle, const Texture* texture,
                       MenuPoint uv0, MenuPoint uv1, Colour colour)
{
    if (!UIBatch::EnterSprite(texture))
        return;
    const float c = std::cos(angle), s = std::sin(angle);
    const MenuPoint p0 = Rotate(topLeft, pivot, c, s), p1 = Rotate({bottomRight.x, topLeft.y}, pivot, c, s);
    const MenuPoint p2 = Rotate(bottomRight, pivot, c, s), p3 = Rotate({topLeft.x, bottomRight.y}, pivot, c, s);
    const Colour f = Faded(colour);
    const sUIQuadCorner q[4] = {{p0.x, p0.y, uv0.x, uv0.y, f},
                                {p1.x, p1.y, uv1.x, uv0.y, f},
                                {p2.x, p2.y, uv1.x, uv1.y, f},
                                {p3.x, p3.y, uv0.x, uv1.y, f}};
    EmitUIQuad(q);
}

void DrawSpriteRotatedFull(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint pivot, float angle,
                           const Texture* texture, Colour colour)
{
    DrawSpriteRotated(topLeft, bottomRight, pivot, angle, texture, {0, 0}, {1, 1}, colour);
}

void DrawVSlicedSprite(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, float scale, float middle,
                       float u0, float u1, Colour colour)
{
    const int tw = texture ? texture->GetWidth() : 0, th = texture ? texture->GetHeight() : 0;
    if (tw <= 0 || th <= 0)
        return;
    const float c = (0.5f - middle) * scale * float(th) / float(tw);
    const float left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    DrawSpriteUV({left, top}, {right, top + c}, texture, {u0, 0.0f}, {u1, 0.5f - middle}, colour, 0);
    if (bottom - top > 2.0f * c)
        DrawSpriteUV({left, top + c}, {right, bottom - c}, texture, {u0, 0.5f - middle}, {u1, 0.5f + middle}, colour,
                     0);
    DrawSpriteUV({left, bottom - c}, {right, bottom}, texture, {u0, 0.5f + middle}, {u1, 1.0f}, colour, 0);
}

void DrawVSlicedSpritePixel(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, float middle,
                            Colour colour)
{
    const cRenderDevice* device = cRenderDevice::Current();
    const float targetWidth = device && device->Width() ? float(device->Width()) : 1024.0f;
    const float scale = texture ? float(texture->GetWidth()) / targetWidth : 0.0f;
    DrawVSlicedSprite(topLeft, bottomRight, texture, scale, middle, 0.0f, 1.0f, colour);
}

void DrawVSlicedSpriteScaled(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, float scale,
                             float middle, Colour colour)
{
    DrawVSlicedSprite(topLeft, bottomRight, texture, scale, middle, 0.0f, 1.0f, colour);
}

void DrawSoftLineStrip(const MenuPoint* points, int32_t count, float halfWidth, float fade, Colour centreColour,
                       Colour edgeColourA, Colour edgeColourB, uint32_t flags)
{
    if (!points || count < 2 || !UIBatch::EnterUntextured())
        return;
    const bool closed = (flags & LineFlags::kClosed) != 0;
    const int32_t n = count + (closed ? 1 : 0);
    auto point = [&](int32_t i) { return points[i % count]; };
    std::vector<MenuPoint> normals{size_t(n)};
    for (int32_t i = 0; i < n; ++i)
    {
        if (i == n - 1 && !closed)
        {
            normals[size_t(i)] = normals[size_t(i - 1)];
            continue;
        }
        const MenuPoint a = point(i), b = point(i + 1);
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        normals[size_t(i)] = len > 0.0f ? MenuPoint{-dy / len, dx / len} : MenuPoint{0, 0};
    }
    if (closed)
        normals[size_t(n - 1)] = normals[0];
    const Colour cc = Faded(centreColour), ca = Faded(edgeColourA), cb = Faded(edgeColourB);
    auto offset = [](MenuPoint p, MenuPoint nrm, float d) { return MenuPoint{p.x + nrm.x * d, p.y + nrm.y * d}; };
    for (int32_t i = 0; i + 1 < n; ++i)
    {
        const MenuPoint p = point(i), q = point(i + 1);
        const MenuPoint np = normals[size_t(i)], nq = normals[size_t(i + 1)];
        Band(offset(p, np, halfWidth), offset(p, np, -halfWidth), cc, cc, offset(q, nq, halfWidth),
             offset(q, nq, -halfWidth), cc, cc);
        if (fade > 0.0f)
        {
            Band(offset(p, np, -halfWidth), offset(p, np, -halfWidth - fade), cc, ca, offset(q, nq, -halfWidth),
                 offset(q, nq, -halfWidth - fade), cc, ca);
            Band(offset(p, np, halfWidth + fade), offset(p, np, halfWidth), cb, cc, offset(q, nq, halfWidth + fade),
                 offset(q, nq, halfWidth), cb, cc);
        }
    }
}

void DrawLineStrip(const MenuPoint* points, int32_t count, float halfWidth, Colour colour, uint32_t flags)
{
    DrawSoftLineStrip(points, count, halfWidth, 0.0f, colour, colour, colour, flags);
}

void DrawThickLine(MenuPoint from, MenuPoint to, float halfWidth, Colour colour, uint32_t flags)
{
    const MenuPoint points[2] = {from, to};
    DrawLineStrip(points, 2, halfWidth, colour, flags);
}

void DrawSoftLine(MenuPoint from, MenuPoint to, float halfWidth, float fade, Colour centreColour, Colour edgeColourA,
                  Colour edgeColourB, uint32_t flags)
{
    const MenuPoint points[2] = {from, to};
    DrawSoftLineStrip(points, 2, halfWidth, fade, centreColour, edgeColourA, edgeColourB, flags);
}

void DrawRoundedOutline(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, Colour edgeColour)
{
    constexpr float r = 0.003f;
    const MenuPoint centres[4] = {{bottomRight.x - r, topLeft.y + r},
                                  {bottomRight.x - r, bottomRight.y - r},
                                  {topLeft.x + r, bottomRight.y - r},
                                  {topLeft.x + r, topLeft.y + r}};
    MenuPoint points[16];
    int32_t n = 0;
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step < 4; ++step)
        {
            // Clockwise on the screen, from the top of the top-right corner.
            const float a = float(M_PI) * (-0.5f + 0.5f * float(corner) + float(step) / 6.0f);
            points[n++] = {centres[corner].x + std::cos(a) * r, centres[corner].y + std::sin(a) * r};
        }
    DrawSoftLineStrip(points, n, 0.0005f, 0.001f, colour, edgeColour, edgeColour, LineFlags::kClosed);
}

void DrawSelectionOutline(MenuPoint topLeft, MenuPoint bottomRight)
{
    Colour edge = ColourSelectYellow;
    edge.a = 0;
    DrawRoundedOutline(topLeft, bottomRight, ColourSelectYellow, edge);
}

Colour PaletteColour(int32_t row, int32_t column)
{
    row = std::clamp(row, 0, kPaletteRows - 1);
    column = std::clamp(column, 0, kPaletteColumns - 1);
    float rgb[3];
    if (column == 15)
        Hsv(0.0f, 0.0f, float(row) * 0.11111111f, rgb);
    else
    {
        float hue = (float(column) * 0.0625f - 1.0f) * 360.0f + 290.0f;
        while (hue < 0.0f)
            hue += 360.0f;
        while (hue >= 360.0f)
            hue -= 360.0f;
        float saturation, value;
        if (row > 5)
        {
            saturation = (1.0f - float(row - 5) * 0.18181818f) * gShapes.mPaletteSaturation.Value();
            value = gShapes.mPaletteIntensity.Value() * 0.7f;
        }
        else
        {
            const float g = float(row + 1) / 6.0f * 0.75f + 0.25f;
            saturation = gShapes.mPaletteSaturation.Value();
            value = gShapes.mPaletteIntensity.Value() * g * g;
        }
        Hsv(hue, saturation, value, rgb);
    }
    const float scale = gShapes.mPaletteBrightness.Value();
    auto channel = [&](float v) { return uint8_t(std::clamp(v * scale, 0.0f, 255.0f)); };
    return Colour(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255);
}

void PaletteNearest(Colour colour, int32_t& row, int32_t& column)
{
    int best = -1;
    row = column = 0;
    for (int32_t i = 0; i < kPaletteRows; ++i)
        for (int32_t j = 0; j < kPaletteColumns; ++j)
        {
            const Colour c = PaletteColour(i, j);
            const int d = std::abs(int(c.r) - colour.r) + std::abs(int(c.g) - colour.g) + std::abs(int(c.b) - colour.b);
            if (best < 0 || d < best)
            {
                best = d;
                row = i;
                column = j;
                if (d == 0)
                    return;
            }
        }
}

void DrawPalette(MenuPoint topLeft, float width, int32_t selectedRow, int32_t selectedColumn)
{
    const float cell = width / float(kPaletteColumns);
    for (int32_t i = 0; i < kPaletteRows; ++i)
        for (int32_t j = 0; j < kPaletteColumns; ++j)
        {
            const MenuPoint tl{topLeft.x + float(j) * cell, topLeft.y + float(i) * cell};
            DrawRect(tl, {tl.x + cell, tl.y + cell}, PaletteColour(i, j));
        }
    const MenuPoint tl{topLeft.x + float(selectedColumn) * cell, topLeft.y + float(selectedRow) * cell};
    DrawRoundedOutline(tl, {tl.x + cell, tl.y + cell}, ColourSelectYellow, Colour(0, 0, 0, 100));
}

void DrawTrackMap(const TrackOutline& outline, MenuPoint position, float scale, int32_t first, int32_t last,
                  float angle, Colour centreColour, Colour edgeColour, uint32_t flags)
{
    const int32_t count = outline.count;
    if (!outline.points || !outline.normals || count < 2 || first < 0 || first >= count || last < 0 || last >= count)
        return;
    MenuPoint centre[kMaxTrackMapPoints], left[kMaxTrackMapPoints], right[kMaxTrackMapPoints];
    const float c = std::cos(angle), s = std::sin(angle), k = scale * outline.scale;
    int32_t n = 0;
    for (int32_t i = first;; i = (i + 1) % count)
    {
        if (n == kMaxTrackMapPoints)
            break;
        MenuPoint p = outline.points[i], nrm = outline.normals[i];
        if (angle != 0.0f)
        {
            p = {p.x * c - p.y * s, p.x * s + p.y * c};
            nrm = {nrm.x * c - nrm.y * s, nrm.x * s + nrm.y * c};
        }
        if (flags & TrackMapFlags::kMirror)
            p.x = -p.x, nrm.x = -nrm.x;
        const MenuPoint m{position.x + p.x * k, position.y + p.y * k};
        centre[n] = m;
        left[n] = {m.x - nrm.x * 0.0027f, m.y - nrm.y * 0.0027f};
        right[n] = {m.x + nrm.x * 0.0027f, m.y + nrm.y * 0.0027f};
        ++n;
        if (i == last)
            break;
    }
    const uint32_t strip = (flags & TrackMapFlags::kOpen) ? 0u : LineFlags::kClosed;
    Colour edgeClear = edgeColour, centreClear = centreColour;
    edgeClear.a = 0;
    centreClear.a = 0;
    DrawSoftLineStrip(left, n, 0.0005f, 0.003f, edgeColour, edgeClear, edgeClear, strip);
    DrawSoftLineStrip(right, n, 0.0005f, 0.003f, edgeColour, edgeClear, edgeClear, strip);
    DrawSoftLineStrip(centre, n, 0.0017f, 0.002f, centreColour, centreClear, centreClear, strip);
    if (gShapes.mShowSplinePoints.Value())
        for (int32_t i = 0; i < n; ++i)
            DrawRect({centre[i].x - 0.001f, centre[i].y - 0.001f}, {centre[i].x + 0.001f, centre[i].y + 0.001f},
                     ColourRed);
}

void DrawTrackMapWhole(const TrackOutline& outline, MenuPoint position, float scale, float angle, uint32_t flags)
{
    DrawTrackMap(outline, position, scale, 0, outline.count - 1, angle, ColourWhite, ColourBlack, flags);
}

void DrawBarDivisions(MenuPoint topLeft, int32_t count, MenuPoint bottomRight, int32_t firstIndex, int32_t total,
                      Colour colour, bool slanted, const Texture* texture)
{
    if (total <= 0 || count <= 0)
        return;
    const float gap = gShapes.mBarGap.Value();
    const float f = ((bottomRight.x - topLeft.x) - float(total) * gap) / float(total);
    if (!(f > 0.0f))
        return;
    const float height = bottomRight.y - topLeft.y;
    const float shift = slanted ? height * kSlantPerHeight * 0.5f : 0.0f;
    float x = topLeft.x + float(firstIndex) * (f + gap) + shift;
    for (int32_t i = 0; i < count; ++i, x += f + gap)
        DrawSprite({x, topLeft.y}, {x + f, bottomRight.y}, texture, colour, 0);
}
