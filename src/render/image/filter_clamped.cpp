#include "render/image/filter_clamped.h"

#include "render/image/filter_bartlett.h"
#include "render/image/filter_continuous.h"
#include "render/image/image.h"

namespace
{

bool SamePixel(Image& image, int x0, int y0, int x1, int y1)
{
    uint8_t a[4], b[4];
    image.GetRGBA(a, image.GetPixel(x0, y0));
    image.GetRGBA(b, image.GetPixel(x1, y1));
    // Fully transparent pixels count as all zero, whatever colour they carry.
    const uint32_t va = a[3] == 0 ? 0 : uint32_t(a[0]) | a[1] << 8 | a[2] << 16 | uint32_t(a[3]) << 24;
    const uint32_t vb = b[3] == 0 ? 0 : uint32_t(b[0]) | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
    return va == vb;
}

bool UniformColumn(Image& image, int x)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        if (!SamePixel(image, x, y, x == 0 ? 0 : image.GetWidth() - 1, 0))
            return false;
    return true;
}

bool UniformRow(Image& image, int y)
{
    for (int x = 0; x < image.GetWidth(); ++x)
        if (!SamePixel(image, x, y, 0, y == 0 ? 0 : image.GetHeight() - 1))
            return false;
    return true;
}

} // namespace

int32_t Filter_Clamped::Apply(Image& dst, int, int, int, int, Image& src, int, int, int, int) const
{
    const int sw = src.GetWidth(), sh = src.GetHeight(), dw = dst.GetWidth(), dh = dst.GetHeight();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return 0;
    const bool left = !src.GetWrapX() && UniformColumn(src, 0);
    const bool right = !src.GetWrapX() && UniformColumn(src, sw - 1);
    const bool top = !src.GetWrapY() && UniformRow(src, 0);
    const bool bottom = !src.GetWrapY() && UniformRow(src, sh - 1);
    if (mFactor == 0.0f)
        gFilterBartlett.Apply(dst, 0, 0, dw, dh, src, 0, 0, sw, sh);
    else
        gFilterBox.Apply(dst, 0, 0, dw, dh, src, 0, 0, sw, sh);
    if (left)
        gFilterNone.Apply(dst, 0, 0, 1, dh, src, 0, 0, 1, sh);
    if (right)
        gFilterNone.Apply(dst, dw - 1, 0, 1, dh, src, sw - 1, 0, 1, sh);
    if (bottom)
        gFilterNone.Apply(dst, 0, dh - 1, dw, 1, src, 0, sh - 1, sw, 1);
    if (top)
        gFilterNone.Apply(dst, 0, 0, dw, 1, src, 0, 0, sw, 1);
    return 0;
}
