#include "render/image/filter_bartlett.h"

#include "render/image/image.h"
#include "render/image/image_rgba.h"

#include <memory>

namespace
{

enum class eAxes : uint8_t
{
    Both,
    Across,
    Down,
};

int Halvings(int d, int s)
{
    if (d >= s)
        return 0;
    int n = 1;
    while (int64_t(d) << n < s)
        ++n;
    return n;
}

struct sKernel
{
    int mU;  ///< Weight beside the centre
    int mUU; ///< Weight of the centre in a two-way reduction
};

/// Writes (dx, dy, dw, dh) of dst from the image cur read from (cx, cy), halving on the axes given.
void Reduce(Image& dst, int dx, int dy, int dw, int dh, Image& cur, int cx, int cy, eAxes axes, const sKernel& k)
{
    const int side[3] = {1, k.mU, 1};
    const int centre[3] = {k.mU, k.mUU, k.mU};
    uint8_t rgba[4];
    for (int j = 0; j < dh; ++j)
    {
        for (int i = 0; i < dw; ++i)
        {
            int sum[4] = {0, 0, 0, 0}, divisor = 0;
            const int x = cx + (axes == eAxes::Down ? i : 2 * i), y = cy + (axes == eAxes::Across ? j : 2 * j);
            for (int ty = -1; ty <= 1; ++ty)
            {
                if (axes == eAxes::Across && ty != 0)
                    continue;
                for (int tx = -1; tx <= 1; ++tx)
                {
                    if (axes == eAxes::Down && tx != 0)
                        continue;
                    int w = 0;
                    if (axes == eAxes::Both)
                        w = ty == 0 ? centre[tx + 1] : side[tx + 1];
                    else
                        w = side[(axes == eAxes::Across ? tx : ty) + 1];
                    ReadRGBA(cur, x + tx, y + ty, rgba);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * rgba[c];
                    divisor += w;
                }
            }
            PutPixel(dst, dx + i, dy + j,
                     dst.MakePixel(sum[0] / divisor, sum[1] / divisor, sum[2] / divisor, sum[3] / divisor));
        }
    }
}

/// A 32-bit temporary with the source's addressing.
std::unique_ptr<Image> Temporary(int w, int h, const Image& like)
{
    auto image = std::make_unique<Image_RGBA_32>(16, 8, 0, 24, 255, 255, 255, 255);
    if (!image->Create(w > 0 ? w : 1, h > 0 ? h : 1, 0, nullptr))
        return nullptr;
    image->SetWrapX(like.GetWrapX());
    image->SetWrapY(like.GetWrapY());
    return image;
}

} // namespace

int32_t Filter_Bartlett::Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                               int sh) const
{
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return 0;
    if (sw == dw && sh == dh)
        return gFilterNone.Apply(dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
    const sKernel k{int(mWidth + 0.5f), int(mWidth * mWidth + 0.5f)};
    int nx = Halvings(dw, sw), ny = Halvings(dh, sh);

    Image* cur = &src;
    std::unique_ptr<Image> held;
    int cx = sx, cy = sy, cw = sw, ch = sh;
    auto step = [&](eAxes axes) {
        const int w = axes == eAxes::Down ? cw : cw / 2, h = axes == eAxes::Across ? ch : ch / 2;
        std::unique_ptr<Image> next = Temporary(w, h, src);
        if (next == nullptr)
            return false;
        Reduce(*next, 0, 0, next->GetWidth(), next->GetHeight(), *cur, cx, cy, axes, k);
        held = std::move(next);
        cur = held.get();
        cx = cy = 0;
        cw = cur->GetWidth();
        ch = cur->GetHeight();
        return true;
    };
    for (; nx > 1 && ny > 1; --nx, --ny)
        if (!step(eAxes::Both))
            return 0;
    for (; nx > 1; --nx)
        if (!step(eAxes::Across))
            return 0;
    for (; ny > 1; --ny)
        if (!step(eAxes::Down))
            return 0;
    const eAxes last = nx == 0 ? eAxes::Down : (ny != 0 ? eAxes::Both : eAxes::Across);
    Reduce(dst, dx, dy, dw, dh, *cur, cx, cy, last, k);
    return 0;
}
