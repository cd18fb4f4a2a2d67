#include "race/custom_livery/bike_livery.h"

#include "race/custom_livery/paint_pattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Low on each side of the fairing, behind the front wheel and under the vents, where the side is flat.
constexpr sLogoPlacement kDefaultPlacements[] = {{36, 111, 0, false}, {220, 111, 0, false}};
constexpr float kStampScale = 0.3125f; ///< Paint texels per sheet texel: 40 texels a side
} // namespace

std::span<const sLogoPlacement> DefaultLogoPlacements()
{
    return kDefaultPlacements;
}

void ComposeLogoSheet(sLiveryImage& sheet, const LiveryDecals& decals, const LiveryDecals* personal,
                      const sDecalArt& art)
{
    sheet = sLiveryImage(kLogoSheetSize, kLogoSheetSize);
    // Transparent white, so that the sheet's filtered edges do not darken what it is blended onto.
    sheet.Fill(255, 255, 255, 0);
    ComposeDecals(sheet, {0.0f, 0.0f, float(kLogoSheetSize), float(kLogoSheetSize)}, decals, personal, art);
}

void StripeOf(const sColour4& base, float stripe[3])
{
    const float r = base.r / 255.0f, g = base.g / 255.0f, b = base.b / 255.0f;
    const float light = 0.299f * r + 0.587f * g + 0.114f * b;
    const float c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        stripe[i] = light > 0.5f ? c[i] * 0.35f : c[i] * 0.45f + 0.55f;
}

void ComposeBikePaint(sLiveryImage& paint, const CustomLiveryEntry& livery, int number, const sLiveryImage& logos,
                      std::span<const sLogoPlacement> placements)
{
    paint = sLiveryImage(kPaintSize, kPaintSize);
    const float base[3] = {livery.mBaseColour.r / 255.0f, livery.mBaseColour.g / 255.0f, livery.mBaseColour.b / 255.0f};
    float stripe[3];
    StripeOf(livery.mBaseColour, stripe);
    PaintPattern(paint, base, stripe, number);
    for (const sLogoPlacement& at : placements)
        StampLogoSheet(paint, logos, at);
}

void StampLogoSheet(sLiveryImage& paint, const sLiveryImage& sheet, const sLogoPlacement& at)
{
    if (sheet.mWidth <= 0 || sheet.mHeight <= 0)
        return;
    // Sheet axes in paint texels: up and right of the sheet on this side of the top line. The race and menu
    // cameras mirror x: seen from the first side (+x) the nose lies to the left, and v rises to the right.
    const bool firstSide = at.mX < paint.mWidth / 2;
    float upU = firstSide ? 1.0f : -1.0f, upV = 0.0f;
    float rightU = 0.0f, rightV = firstSide ? 1.0f : -1.0f;
    const float angle = float(at.mRotation) * 2.0f * std::numbers::pi_v<float> / 256.0f;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float ru = rightU * cs + upU * sn, rv = rightV * cs + upV * sn;
    const float uu = upU * cs - rightU * sn, uv = upV * cs - rightV * sn;
    rightU = ru, rightV = rv, upU = uu, upV = uv;
    const float half = float(sheet.mWidth) * kStampScale * 0.5f;
    const int reach = int(std::ceil(half * 1.5f));
    const float across = 1.0f / (2.0f * half);
    for (int y = std::max(0, at.mY - reach); y <= std::min(paint.mHeight - 1, at.mY + reach); ++y)
    {
        // Only the texels whose sheet coordinates may lie on the sheet; the test below decides the edge ones.
        int from = std::max(0, at.mX - reach), to = std::min(paint.mWidth - 1, at.mX + reach);
        const float dv = float(y) + 0.5f - float(at.mY);
        ClipSpan(rightU * across, (dv * rightV - float(at.mX) * rightU) * across, 0.5f, from, to);
        ClipSpan(-upU * across, -(dv * upV - float(at.mX) * upU) * across, 0.5f, from, to);
        for (int x = from; x <= to; ++x)
        {
            const float du = float(x) + 0.5f - float(at.mX);
            // Project onto the sheet's axes (both unit length and at right angles).
            float sx = (du * rightU + dv * rightV) / (2.0f * half) + 0.5f;
            const float sy = 0.5f - (du * upU + dv * upV) / (2.0f * half);
            if (at.mFlip)
                sx = 1.0f - sx;
            if (sx < 0.0f || sx >= 1.0f || sy < 0.0f || sy >= 1.0f)
                continue;
            // Bilinear over premultiplied texels.
            const float fx = sx * float(sheet.mWidth) - 0.5f, fy = sy * float(sheet.mHeight) - 0.5f;
            const int x0 = FloorToInt(fx), y0 = FloorToInt(fy);
            const float wx = fx - float(x0), wy = fy - float(y0);
            float rgb[3] = {}, alpha = 0.0f;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                {
                    const int tx = std::clamp(x0 + i, 0, sheet.mWidth - 1),
                              ty = std::clamp(y0 + j, 0, sheet.mHeight - 1);
                    const float w = (i ? wx : 1 - wx) * (j ? wy : 1 - wy);
                    const uint8_t* p = sheet.At(tx, ty);
                    const float a = w * float(p[3]) / 255.0f;
                    for (int k = 0; k < 3; ++k)
                        rgb[k] += a * float(p[k]);
                    alpha += a;
                }
            if (alpha <= 0.0f)
                continue;
            for (float& c : rgb)
                c /= alpha;
            sLiveryImage::BlendTexel(paint.At(x, y), rgb, alpha);
        }
    }
}
