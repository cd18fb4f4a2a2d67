#include "render/image/image.h"

#include "render/image/filter.h"
#include "render/image/image_dxtn.h"
#include "render/image/image_header.h"
#include "render/image/image_pal.h"
#include "render/image/image_rgba.h"

#include <algorithm>
#include <limits>

uint8_t* Image::GetRGBA(uint8_t* out, uint32_t pixel)
{
    out[0] = uint8_t(GetR(pixel));
    out[1] = uint8_t(GetG(pixel));
    out[2] = uint8_t(GetB(pixel));
    out[3] = uint8_t(GetA(pixel));
    return out;
}

namespace
{

int WrapOrClamp(int v, int size, bool wrap)
{
    if (v >= 0 && v < size)
        return v;
    if (wrap)
    {
        v %= size;
        return v < 0 ? v + size : v;
    }
    return v < 0 ? 0 : size - 1;
}

} // namespace

uint32_t Image::GetPixelWrapped(int x, int y)
{
    if (mWidth <= 0 || mHeight <= 0)
        return 0;
    return GetPixel(WrapOrClamp(x, mWidth, mWrapX), WrapOrClamp(y, mHeight, mWrapY));
}

void Image::Dump(ImagePrintFunction print, bool newlines) const
{
    PrintLine(print, newlines, "Image members:");
    PrintLine(print, newlines, "\tmWidth = %d  mHeight = %d  mStride = %d  mWrap{X|Y} = {%d|%d}", mWidth, mHeight,
              mStride, int(mWrapX), int(mWrapY));
}

void Image::Save(std::vector<uint8_t>& bytes) const
{
    AppendHeaderU32(bytes, uint32_t(mWidth));
    AppendHeaderU32(bytes, uint32_t(mHeight));
    AppendHeaderU32(bytes, uint32_t(mStride));
    bytes.push_back(uint8_t(int(mWrapX) + 2 * int(mWrapY)));
}

Image::sBaseHeader Image::TakeBaseHeader(cImageHeaderReader& reader)
{
    sBaseHeader header;
    header.mFlags = reader.TakeByte();
    header.mStride = int32_t(reader.TakeU32());
    header.mHeight = int32_t(reader.TakeU32());
    header.mWidth = int32_t(reader.TakeU32());
    return header;
}

bool Image::CreateFromHeader(const sBaseHeader& header)
{
    mWrapX = (header.mFlags & 1) != 0;
    mWrapY = (header.mFlags & 2) != 0;
    return Create(header.mWidth, header.mHeight, header.mStride, nullptr);
}

bool Image::Load(cImageHeaderReader& reader)
{
    const sBaseHeader header = TakeBaseHeader(reader);
    return !reader.Failed() && CreateFromHeader(header);
}

void Image::Blit(int dx, int dy, int dw, int dh, Image& source, int sx, int sy, int sw, int sh)
{
    if (sw == 0)
        sw = source.GetWidth() - sx;
    if (sh == 0)
        sh = source.GetHeight() - sy;
    if (dw == 0)
        dw = sw;
    if (dh == 0)
        dh = sh;
    if (mWidth == 0 && !Create(std::max(dx + (dw < 0 ? 1 : dw), 1), std::max(dy + (dh < 0 ? 1 : dh), 1), 0, nullptr))
        return;
    if (sw <= 0 || sh <= 0 || dw == 0 || dh == 0)
        return;
    if (dw > 0 && dh > 0)
    {
        DefaultFilter->Apply(*this, dx, dy, dw, dh, source, sx, sy, sw, sh);
        return;
    }
    // A mirrored copy: filter into a temporary of the destination size, then copy it across reversed.
    const bool mirrorX = dw < 0, mirrorY = dh < 0;
    if (mirrorX)
        dx += dw + 1, dw = -dw;
    if (mirrorY)
        dy += dh + 1, dh = -dh;
    Image_RGBA_32 scratch(16, 8, 0, 24, 255, 255, 255, 255);
    if (!scratch.Create(dw, dh, 0, nullptr))
        return;
    DefaultFilter->Apply(scratch, 0, 0, dw, dh, source, sx, sy, sw, sh);
    uint8_t rgba[4];
    for (int j = 0; j < dh; ++j)
    {
        for (int i = 0; i < dw; ++i)
        {
            const int x = dx + (mirrorX ? dw - 1 - i : i), y = dy + (mirrorY ? dh - 1 - j : j);
            if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
                SetPixelBytes(x, y, scratch.GetRGBA(rgba, scratch.GetPixel(i, j)));
        }
    }
}

int32_t CheckedStride(int32_t width, int32_t height, int32_t stride, int64_t minStride)
{
    if (width < 0 || height < 0 || stride < 0 || minStride > std::numeric_limits<int32_t>::max())
        return -1;
    if (stride == 0)
        stride = int32_t(minStride);
    if (stride < minStride || int64_t(stride) * height > std::numeric_limits<int32_t>::max())
        return -1;
    return stride;
}

Image* CreateImageOfType(eTextureType type)
{
    switch (type)
    {
    case eTextureType::DXT1: return new Image_DXTn(1);
    case eTextureType::DXT5: return new Image_DXTn(5);
    case eTextureType::Alpha: return new Image_RGBA_8(0, 0, 0, 0, 0, 0, 0, 255);
    case eTextureType::Pal: return new Image_PAL_8();
    case eTextureType::RGB16: return new Image_RGBA_16(11, 5, 0, 0, 31, 63, 31, 0);
    case eTextureType::RGB24: return new Image_RGBA_24(16, 8, 0, 0, 255, 255, 255, 0);
    case eTextureType::RGB32: return new Image_RGBA_32(16, 8, 0, 0, 255, 255, 255, 0);
    case eTextureType::RGBA4444: return new Image_RGBA_16(8, 4, 0, 12, 15, 15, 15, 15);
    case eTextureType::RGBA16: return new Image_RGBA_16(10, 5, 0, 15, 31, 31, 31, 1);
    case eTextureType::RGBA32: return new Image_RGBA_32(16, 8, 0, 24, 255, 255, 255, 255);
    default: return nullptr;
    }
}
