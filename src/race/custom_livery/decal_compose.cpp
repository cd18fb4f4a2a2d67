#include "race/custom_livery/decal_compose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
/// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct sAffine
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void Apply(float x, float y, float& ox, float& oy) const
    {
        ox = a * x + b * y + tx;
        oy = c * x + d * y + ty;
    }
    /// this after inner.
    sAffine Then(const sAffine& inner) const
    {
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,        c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
    }
    bool Invert(sAffine& out) const
    {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-9f)
            return false;
        const float k = 1.0f / det;
        out.a = d * k, out.b = -b * k, out.c = -c * k, out.d = a * k;
        out.tx = -(out.a * tx + out.b * ty);
        out.ty = -(out.c * tx + out.d * ty);
        return true;
    }
};

/// The layer's unit square into its decal area's [0, 1]^2.
sAffine LayerTransform(const DecalLayer& layer)
{
    const float fx = layer.FlippedX() ? -1.0f : 1.0f, fy = layer.FlippedY() ? -1.0f : 1.0f;
    const float sx = float(layer.mSizeX) / 256.0f * fx, sy = float(layer.mSizeY) / 256.0f * fy;
    const float kx = float(layer.mSkewX) / 128.0f, ky = float(layer.mSkewY) / 128.0f;
    const float angle = float(layer.mRotation) * 2.0f * std::numbers::pi_v<float> / 256.0f;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Shear after scale: [1 kx; ky 1] * diag(sx, sy).
    const float m00 = sx, m01 = kx * sy, m10 = ky * sx, m11 = sy;
    sAffine t;
    t.a = cs * m00 - sn * m10, t.b = cs * m01 - sn * m11;
    t.c = sn * m00 + cs * m10, t.d = sn * m01 + cs * m11;
    t.tx = 0.5f + float(layer.mPosX) / 256.0f;
    t.ty = 0.5f + float(layer.mPosY) / 256.0f;
    return t;
}

/// Signed distance from the edge of a unit shape, negative inside. The type is a template argument so
/// that each shape's loop holds only its own formula.
template <eDecalType type>
float ShapeDistance(float x, float y)
{
    switch (type)
    {
    case eDecalType::Square: return std::max(std::fabs(x), std::fabs(y)) - 0.5f;
    case eDecalType::Circle: return std::sqrt(x * x + y * y) - 0.5f;
    case eDecalType::HalfCircle: {
        // The upper half of an ellipse standing on the square's bottom edge and filling it.
        const float ex = x / 0.5f, ey = (y - 0.5f);
        return std::max((std::sqrt(ex * ex + ey * ey) - 1.0f) * 0.5f, y - 0.5f);
    }
    case eDecalType::Triangle: {
        // Apex at the top centre, base along the bottom edge.
        constexpr float kInvLength = 0.894427191f; // 1 / sqrt(1.25)
        const float left = (-x - 0.5f * (y + 0.5f)) * kInvLength, right = (x - 0.5f * (y + 0.5f)) * kInvLength;
        return std::max({y - 0.5f, left, right});
    }
    default: return 1.0f;
    }
}

/// Bilinear weights in 1/1024ths of a texel; a product of two is 2^20 for the whole.
constexpr int kWeightBits = 10;
constexpr float kWeightOne = float(1 << kWeightBits);

/// Bilinear coverage of a glyph at a point in its cell's texels, as a blend weight.
int GlyphCoverage(const cLiveryArt& art, uint8_t code, float x, float y)
{
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = FloorToInt(fx), y0 = FloorToInt(fy);
    const int wx = int((fx - float(x0)) * kWeightOne + 0.5f), wy = int((fy - float(y0)) * kWeightOne + 0.5f);
    const int cell = art.GlyphCell();
    int c00, c10, c01, c11;
    if (unsigned(x0) < unsigned(cell - 1) && unsigned(y0) < unsigned(cell - 1))
    {
        // All four inside the cell, the common case: read them straight from its rows.
        const uint8_t* row = art.GlyphTexels(code) + size_t(y0) * cell + x0;
        c00 = row[0], c10 = row[1], c01 = row[cell], c11 = row[cell + 1];
    }
    else
    {
        c00 = art.Coverage(code, x0, y0), c10 = art.Coverage(code, x0 + 1, y0);
        c01 = art.Coverage(code, x0, y0 + 1), c11 = art.Coverage(code, x0 + 1, y0 + 1);
    }
    constexpr int kOne = 1 << kWeightBits;
    const int top = c00 * (kOne - wx) + c10 * wx;
    const int bottom = c01 * (kOne - wx) + c11 * wx;
    // 255 << 20 is a whole cover; kOpaque is 1 << 12 of it.
    constexpr int kToWeight = 255 << (2 * kWeightBits - 12);
    const int cover = top * (kOne - wy) + bottom * wy;
    // Any cover at all counts, as it does for the float blend.
    return cover > 0 ? std::max(1, (cover + kToWeight / 2) / kToWeight) : 0;
}

/// The text of a layer as Latin-1 codes and its width in glyph texels.
struct sLayerText
{
    uint8_t mCodes[8] = {};
    int mPen[8] = {}; ///< Where each glyph starts
    int mCount = 0;
    int mWidth = 0;
    uint8_t mGlyphAt[8 * 256] = {}; ///< The glyph of each texel column
};

sLayerText TextOf(const DecalLayer& layer, const cLiveryArt& art)
{
    sLayerText text;
    for (char c : layer.mText)
    {
        if (c == '\0')
            break;
        const int advance = art.Advance(uint8_t(c));
        for (int column = text.mWidth; column < text.mWidth + advance; ++column)
            text.mGlyphAt[column] = uint8_t(text.mCount);
        text.mPen[text.mCount] = text.mWidth;
        text.mCodes[text.mCount++] = uint8_t(c);
        text.mWidth += advance;
    }
    return text;
}

/// Blend weight of a unit-square point of a text layer.
int TextAlpha(const sLayerText& text, const cLiveryArt& art, float x, float y)
{
    if (text.mWidth <= 0 || std::fabs(x) > 0.5f || std::fabs(y) > 0.5f)
        return 0;
    const float gx = (x + 0.5f) * float(text.mWidth), gy = (y + 0.5f) * float(art.GlyphCell());
    // The glyph whose advance holds the column; the last one takes what lies past the end.
    const int column = int(gx);
    const int i = column < text.mWidth ? text.mGlyphAt[column] : text.mCount - 1;
    return GlyphCoverage(art, text.mCodes[i], gx - float(text.mPen[i]), gy);
}

/// Bilinear texel of a logo at a unit-square point: its colour (0-255) and its blend weight, 0 outside.
int LogoSample(const sLiveryImage& logo, float x, float y, float rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0.0f;
    if (std::fabs(x) > 0.5f || std::fabs(y) > 0.5f || logo.mWidth <= 0)
        return 0;
    const float fx = (x + 0.5f) * float(logo.mWidth) - 0.5f, fy = (y + 0.5f) * float(logo.mHeight) - 0.5f;
    const int x0 = FloorToInt(fx), y0 = FloorToInt(fy);
    const int wx = int((fx - float(x0)) * kWeightOne + 0.5f), wy = int((fy - float(y0)) * kWeightOne + 0.5f);
    // The four texels, clamped to the logo's edges; inside, one row pointer serves them all.
    const uint8_t* taps[4];
    if (unsigned(x0) < unsigned(logo.mWidth - 1) && unsigned(y0) < unsigned(logo.mHeight - 1))
    {
        const uint8_t* row = logo.At(x0, y0);
        const size_t stride = size_t(logo.mWidth) * 4;
        taps[0] = row, taps[1] = row + 4, taps[2] = row + stride, taps[3] = row + stride + 4;
    }
    else
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                taps[j * 2 + i] =
                    logo.At(std::clamp(x0 + i, 0, logo.mWidth - 1), std::clamp(y0 + j, 0, logo.mHeight - 1));
    // Premultiplied, so that transparent texels bring no colour into the blend; the colour sums
    // reach 255 * 255 << 20 and so take 64 bits.
    constexpr int kOne = 1 << kWeightBits;
    int64_t sum[3] = {0, 0, 0};
    int cover = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
        {
            const int w = (i ? wx : kOne - wx) * (j ? wy : kOne - wy);
            const uint8_t* p = taps[j * 2 + i];
            const int a = w * p[3];
            for (int k = 0; k < 3; ++k)
                sum[k] += int64_t(a) * p[k];
            cover += a;
        }
    if (cover <= 0)
        return 0;
    const float unpremultiply = 1.0f / float(cover);
    for (int k = 0; k < 3; ++k)
        rgb[k] = float(sum[k]) * unpremultiply;
    constexpr int kToWeight = 255 << (2 * kWeightBits - 12);
    return std::max(1, (cover + kToWeight / 2) / kToWeight);
}

void ComposeLayers(sLiveryImage& image, const sAffine& area, const LiveryDecals& decals, const LiveryDecals* personal,
                   const sDecalArt& art, bool inPersonal);

void ComposeLayer(sLiveryImage& image, const sAffine& area, const DecalLayer& layer, const LiveryDecals* personal,
                  const sDecalArt& art, bool inPersonal)
{
    const eDecalType type = layer.Type();
    // A saved size below the editor's least is a damaged record: it shows nothing.
    if (type == eDecalType::Empty || layer.mSizeX < DecalLayer::kMinSize || layer.mSizeY < DecalLayer::kMinSize)
        return;
    const sAffine toImage = area.Then(LayerTransform(layer));
    if (type == eDecalType::PersonalLogo)
    {
        // The personal logo fills the layer's box: its decal area's [0, 1]^2 is the unit square moved by half.
        if (inPersonal || !personal)
            return;
        sAffine shift;
        shift.tx = shift.ty = -0.5f;
        ComposeLayers(image, toImage.Then(shift), *personal, nullptr, art, true);
        return;
    }
    const sPixelLogo* logo = nullptr;
    if (type == eDecalType::PixelLogo)
    {
        if (layer.mLogo >= art.mLogos.size() || !(logo = art.mLogos[layer.mLogo]))
            return;
    }
    if (type == eDecalType::Text && (!art.mArt || !art.mArt->HasGlyphs()))
        return;
    const sLayerText text = type == eDecalType::Text ? TextOf(layer, *art.mArt) : sLayerText{};
    // A text of no width covers nothing.
    if (type == eDecalType::Text && text.mWidth <= 0)
        return;
    sAffine toUnit;
    if (!toImage.Invert(toUnit))
        return;
    // The box's corners bound the texels to visit.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (float cy : {-0.5f, 0.5f})
        for (float cx : {-0.5f, 0.5f})
        {
            float px, py;
            toImage.Apply(cx, cy, px, py);
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    const int x0 = std::max(0, int(std::floor(minX)) - 1), x1 = std::min(image.mWidth - 1, int(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, int(std::floor(minY)) - 1), y1 = std::min(image.mHeight - 1, int(std::ceil(maxY)) + 1);
    // One texel's extent in the unit square, for the shapes' edge ramps.
    const float footprint = std::max(std::hypot(toUnit.a, toUnit.c), std::hypot(toUnit.b, toUnit.d));
    const int colour[3] = {layer.mRed, layer.mGreen, layer.mBlue};
    const float tint[3] = {float(colour[0]) / 255.0f, float(colour[1]) / 255.0f, float(colour[2]) / 255.0f};
    // A logo that may not be mirrored keeps its reading side: its flips only move it.
    const float unflipX = logo && !logo->mMirror && layer.FlippedX() ? -1.0f : 1.0f;
    const float unflipY = logo && !logo->mMirror && layer.FlippedY() ? -1.0f : 1.0f;
    // Outside the unit square grown by the edge ramp nothing is drawn.
    const float reach = 0.5f + footprint;
    // Each kind's texel, chosen once per layer so that the loop over its texels does not branch on it.
    const auto visit = [&](auto texel) {
        for (int y = y0; y <= y1; ++y)
        {
            int from = x0, to = x1;
            const float cy = float(y) + 0.5f;
            ClipSpan(toUnit.a, toUnit.b * cy + toUnit.tx, reach, from, to);
            ClipSpan(toUnit.c, toUnit.d * cy + toUnit.ty, reach, from, to);
            // Stepped along the row: the unit coordinates move by the transform's first column a texel.
            float ux, uy;
            toUnit.Apply(float(from) + 0.5f, cy, ux, uy);
            if (from > to)
                continue;
            uint8_t* p = image.At(from, y);
            for (int x = from; x <= to; ++x, ux += toUnit.a, uy += toUnit.c, p += 4)
                if (std::fabs(ux) <= reach && std::fabs(uy) <= reach)
                    texel(p, ux, uy);
        }
    };
    if (type == eDecalType::Text)
        visit([&](uint8_t* p, float ux, float uy) {
            sLiveryImage::BlendTexel(p, colour, TextAlpha(text, *art.mArt, ux, uy));
        });
    else if (logo)
        visit([&](uint8_t* p, float ux, float uy) {
            float rgb[3];
            const int weight = LogoSample(logo->mImage, ux * unflipX, uy * unflipY, rgb);
            const float tinted[3] = {rgb[0] * tint[0], rgb[1] * tint[1], rgb[2] * tint[2]};
            sLiveryImage::BlendTexel(p, tinted, weight);
        });
    else
    {
        // The edge ramp is one texel wide: a product per texel where a quotient would cost far more.
        const float perTexel = 1.0f / footprint;
        const auto shape = [&]<eDecalType kind>() {
            visit([&](uint8_t* p, float ux, float uy) {
                const float cover = 0.5f - ShapeDistance<kind>(ux, uy) * perTexel;
                sLiveryImage::BlendTexel(p, colour, sLiveryImage::Weight(cover));
            });
        };
        switch (type)
        {
        case eDecalType::Square: shape.operator()<eDecalType::Square>(); break;
        case eDecalType::Circle: shape.operator()<eDecalType::Circle>(); break;
        case eDecalType::HalfCircle: shape.operator()<eDecalType::HalfCircle>(); break;
        case eDecalType::Triangle: shape.operator()<eDecalType::Triangle>(); break;
        default: break;
        }
    }
}

void ComposeLayers(sLiveryImage& image, const sAffine& area, const LiveryDecals& decals, const LiveryDecals* personal,
                   const sDecalArt& art, bool inPersonal)
{
    for (const DecalLayer& layer : decals.mLayers)
        ComposeLayer(image, area, layer, personal, art, inPersonal);
}
} // namespace

void ComposeDecals(sLiveryImage& image, const sDecalArea& area, const LiveryDecals& decals,
                   const LiveryDecals* personal, const sDecalArt& art)
{
    sAffine toImage;
    toImage.a = area.mWidth, toImage.d = area.mHeight;
    toImage.tx = area.mX, toImage.ty = area.mY;
    ComposeLayers(image, toImage, decals, personal, art, false);
}
