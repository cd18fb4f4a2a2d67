#include "render/image/filter_dxtn.h"

#include "render/image/image_dxtn.h"

#include <algorithm>
#include <cstring>

namespace Dxt
{

namespace
{

/// A three-colour block as a four-colour one: the colours exchanged, every index exclusive-or'ed with 1, so
/// the former midpoint lands on the third nearer the former first colour and index 3 becomes 2. Fills
/// transparent with a bit per pixel that was index 3.
bool ToFourColour(const uint8_t* dxt1, uint8_t* colour, uint16_t& transparent)
{
    const uint16_t c0 = uint16_t(dxt1[0] | dxt1[1] << 8), c1 = uint16_t(dxt1[2] | dxt1[3] << 8);
    std::memcpy(colour, dxt1, 8);
    transparent = 0;
    if (c0 > c1)
        return false;
    colour[0] = dxt1[2], colour[1] = dxt1[3], colour[2] = dxt1[0], colour[3] = dxt1[1];
    for (int row = 0; row < 4; ++row)
    {
        const uint8_t indices = dxt1[4 + row];
        colour[4 + row] = indices ^ 0x55;
        for (int x = 0; x < 4; ++x)
            if (((indices >> (2 * x)) & 3) == 3)
                transparent |= uint16_t(1u << (row * 4 + x));
    }
    return true;
}

} // namespace

void Dxt1ToDxt3(const uint8_t* dxt1, uint8_t* out)
{
    uint16_t transparent = 0;
    ToFourColour(dxt1, out + 8, transparent);
    for (int p = 0; p < 16; p += 2)
    {
        const int left = (transparent >> p) & 1 ? 0 : 15, right = (transparent >> (p + 1)) & 1 ? 0 : 15;
        out[p / 2] = uint8_t(left | right << 4);
    }
}

void Dxt1ToDxt5(const uint8_t* dxt1, uint8_t* out)
{
    uint16_t transparent = 0;
    ToFourColour(dxt1, out + 8, transparent);
    out[0] = 255;
    out[1] = 0;
    uint64_t bits = 0;
    for (int p = 0; p < 16; ++p)
        if ((transparent >> p) & 1)
            bits |= uint64_t(1) << (3 * p);
    for (int i = 0; i < 6; ++i)
        out[2 + i] = uint8_t(bits >> (8 * i));
}

} // namespace Dxt

int32_t Filter_DXTn::Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw, int sh) const
{
    if (dw <= 0 || dh <= 0)
        return 0;
    if (src.GetType() != eImageClass::DXTn || dst.GetType() != eImageClass::DXTn)
        return gFilterNone.Apply(dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
    auto& from = static_cast<Image_DXTn&>(src);
    auto& to = static_cast<Image_DXTn&>(dst);
    if (!from.BlocksReady())
        return gFilterNone.Apply(dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
    if (!to.BlocksReady())
        to.Compress();
    const int type = to.GetDXTType();
    if (from.GetDXTType() != 1 || (type != 1 && type != 3 && type != 5) || from.Blocks() == nullptr ||
        to.Blocks() == nullptr || sx < 0 || dx < 0)
        return 0;
    // Rows and blocks are cut to what both images hold, whatever the rectangles say.
    const int64_t rows = std::min<int64_t>({(dh - 1) / 4 + 1, from.PaddedHeight() / 4, to.PaddedHeight() / 4});
    const int64_t srcStart = int64_t(sx) * 2, dstStart = int64_t(dx) * (type == 1 ? 2 : 4);
    const int64_t srcRow = from.GetStride(), dstRow = to.GetStride();
    for (int64_t row = 0; row < rows; ++row)
    {
        const uint8_t* in = from.Blocks() + row * srcRow + srcStart;
        uint8_t* out = to.Blocks() + row * dstRow + dstStart;
        const int64_t inLeft = std::min(srcRow - srcStart, from.BlocksSize() - (row * srcRow + srcStart));
        const int64_t outLeft = std::min(dstRow - dstStart, to.BlocksSize() - (row * dstRow + dstStart));
        if (type == 1)
        {
            const int64_t bytes = std::min({int64_t(dw) * 2, inLeft, outLeft});
            if (bytes > 0)
                std::memmove(out, in, size_t(bytes));
            continue;
        }
        const int64_t blocks = std::min({int64_t((dw - 1) / 4 + 1), inLeft / 8, outLeft / 16});
        for (int64_t b = 0; b < blocks; ++b)
        {
            if (type == 3)
                Dxt::Dxt1ToDxt3(in + b * 8, out + b * 16);
            else
                Dxt::Dxt1ToDxt5(in + b * 8, out + b * 16);
        }
    }
    return 0;
}
