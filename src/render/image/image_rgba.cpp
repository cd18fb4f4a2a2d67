#include "render/image/image_rgba.h"

#include "render/image/image_header.h"

Image_RGBA::Image_RGBA(int32_t bytesPerPixel, int rs, int gs, int bs, int as, int rm, int gm, int bm, int am)
    : mBytesPerPixel(bytesPerPixel), mShift{rs, gs, bs, as}, mMask{rm, gm, bm, am}
{
}

uint8_t* Image_RGBA::GetCanvas(int32_t* size)
{
    if (size != nullptr)
        *size = mCanvas.Size();
    return mCanvas.Data();
}

bool Image_RGBA::Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer)
{
    SetSize(0, 0, 0);
    mCanvas.Clear();
    stride = CheckedStride(width, height, stride, int64_t(width) * mBytesPerPixel);
    if (stride < 0 || !mCanvas.Set(buffer, height * stride))
        return false;
    SetSize(width, height, stride);
    return true;
}

uint32_t Image_RGBA::MakePixel(int r, int g, int b, int a)
{
    const int channels[4] = {r, g, b, a};
    uint32_t value = 0;
    for (int c = 0; c < 4; ++c)
        value |= (uint32_t(channels[c] * (mMask[c] + 1) / 256) & uint32_t(mMask[c])) << mShift[c];
    return value;
}

uint32_t Image_RGBA::GetPixel(int x, int y)
{
    const uint8_t* p = mCanvas.Data() + size_t(y) * mStride + size_t(x) * mBytesPerPixel;
    uint32_t value = 0;
    for (int i = mBytesPerPixel - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

void Image_RGBA::SetPixel(int x, int y, uint32_t value)
{
    uint8_t* p = mCanvas.Data() + size_t(y) * mStride + size_t(x) * mBytesPerPixel;
    for (int i = 0; i < mBytesPerPixel; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

void Image_RGBA::Dump(ImagePrintFunction print, bool newlines) const
{
    Image::Dump(print, newlines);
    PrintLine(print, newlines, "Image_RGBA members:");
    PrintLine(print, newlines, "\tmCanvas = %p  mCanvasAllocated = %d", static_cast<void*>(mCanvas.Data()),
              int(mCanvas.Allocated()));
    PrintLine(print, newlines, "\tmCanvasSize = %d    mStride = %d    mBytesPerPixel = %d", mCanvas.Size(), mStride,
              mBytesPerPixel);
    PrintLine(print, newlines, "\trgba shifts&masks: % 2d % 2d % 2d % 2d  0x%02x 0x%02x 0x%02x 0x%02x", mShift[0],
              mShift[1], mShift[2], mShift[3], mMask[0], mMask[1], mMask[2], mMask[3]);
}

void Image_RGBA::Save(std::vector<uint8_t>& bytes) const
{
    bytes.push_back(uint8_t(mBytesPerPixel));
    for (int c = 0; c < 4; ++c)
        bytes.push_back(uint8_t(mShift[c]));
    for (int c = 0; c < 4; ++c)
        bytes.push_back(uint8_t(mMask[c]));
    Image::Save(bytes);
}

bool Image_RGBA::Load(cImageHeaderReader& reader)
{
    // The base header was written last, so it comes back first; Create waits until the layout is known.
    const sBaseHeader header = TakeBaseHeader(reader);
    int mask[4], shift[4];
    for (int c = 3; c >= 0; --c)
        mask[c] = reader.TakeByte();
    for (int c = 3; c >= 0; --c)
        shift[c] = reader.TakeByte();
    const int32_t bytesPerPixel = reader.TakeByte();
    if (reader.Failed() || bytesPerPixel < 1 || bytesPerPixel > 4)
        return false;
    for (int c = 0; c < 4; ++c)
    {
        // A channel must lie inside the pixel, or reading it would shift by more than the value holds.
        if (shift[c] >= 32 || (mask[c] != 0 && (int64_t(mask[c]) << shift[c]) >= (int64_t(1) << (8 * bytesPerPixel))))
            return false;
        mShift[c] = shift[c];
        mMask[c] = mask[c];
    }
    mBytesPerPixel = bytesPerPixel;
    return CreateFromHeader(header);
}
