#include "render/image/filter_continuous.h"

#include "render/image/image.h"

#include <cmath>
#include <cstdlib>

int32_t Filter_Continuous::Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                                 int sh) const
{
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return 0;
    const int rx = mRadius * sw / dw, ry = mRadius * sh / dh;
    const int width = src.GetWidth(), height = src.GetHeight();
    uint8_t rgba[4];
    for (int j = 0; j < dh; ++j)
    {
        const int cy = sy + int(int64_t(j) * sh / dh);
        for (int i = 0; i < dw; ++i)
        {
            const int cx = sx + int(int64_t(i) * sw / dw);
            int64_t sum[4] = {0, 0, 0, 0}, weights = 0;
            for (int ty = cy - ry; ty <= cy + ry; ++ty)
            {
                if (!src.GetWrapY() && (ty < 0 || ty >= height))
                    continue;
                for (int tx = cx - rx; tx <= cx + rx; ++tx)
                {
                    if (!src.GetWrapX() && (tx < 0 || tx >= width))
                        continue;
                    const int64_t w = Kernel(int64_t(tx - cx) * dw, int64_t(ty - cy) * dh, sw, sh);
                    weights += w;
                    ReadRGBA(src, tx, ty, rgba);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * rgba[c];
                }
            }
            int channel[4] = {0, 0, 0, 0};
            if (weights != 0)
            {
                for (int c = 0; c < 4; ++c)
                {
                    const int64_t v = sum[c] / weights;
                    channel[c] = v > 255 ? 255 : (v < 0 ? 0 : int(v));
                }
            }
            PutPixel(dst, dx + i, dy + j, dst.MakePixel(channel[0], channel[1], channel[2], channel[3]));
        }
    }
    return 0;
}

int64_t Filter_Box::Kernel(int64_t ax, int64_t ay, int64_t c, int64_t d) const
{
    ax = std::llabs(ax);
    ay = std::llabs(ay);
    if (ax >= c || ay >= d)
        return 0;
    return (c - ax) * (d - ay) * 256 / c / d;
}

int64_t Filter_Gauss::Kernel(int64_t ax, int64_t ay, int64_t c, int64_t d) const
{
    const long double x = static_cast<long double>(ax) / c, y = static_cast<long double>(ay) / d;
    return int64_t(256.0L * std::exp(-static_cast<long double>(mShape) * (x * x + y * y)));
}
