#include "render/image/filter.h"

#include "render/image/image.h"

void PutPixel(Image& dst, int x, int y, uint32_t value)
{
    if (x >= 0 && y >= 0 && x < dst.GetWidth() && y < dst.GetHeight())
        dst.SetPixel(x, y, value);
}

void ReadRGBA(Image& src, int x, int y, uint8_t* rgba)
{
    src.GetRGBA(rgba, src.GetPixelWrapped(x, y));
}

int32_t Filter_None::Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw, int sh) const
{
    if (dw <= 0 || dh <= 0)
        return 0;
    uint8_t rgba[4];
    for (int j = 0; j < dh; ++j)
    {
        const int y = sy + int(int64_t(j) * sh / dh);
        for (int i = 0; i < dw; ++i)
        {
            const int x = sx + int(int64_t(i) * sw / dw);
            ReadRGBA(src, x, y, rgba);
            PutPixel(dst, dx + i, dy + j, dst.MakePixel(rgba[0], rgba[1], rgba[2], rgba[3]));
        }
    }
    return 0;
}
