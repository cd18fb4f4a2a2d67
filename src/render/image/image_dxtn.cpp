#include "render/image/image_dxtn.h"

#include "render/image/dxt_blocks.h"
#include "render/image/image_header.h"

#include <cstring>
#include <new>

namespace
{
/// Larger block images would need a canvas of more than a gigabyte.
constexpr int32_t kMaxSide = 16384;
} // namespace

Image_DXTn::Image_DXTn(int32_t type)
{
    SetType(type);
}

void Image_DXTn::SetType(int32_t type)
{
    mType = (type >= 1 && type <= 5) ? type : 1;
    mAlphaMode = mType / 2;
    mPremult = mType == 2 || mType == 4;
    mBlockSize = mType == 1 ? 8 : 16;
}

uint8_t* Image_DXTn::GetCanvas(int32_t* size)
{
    if (!mDXTnReady && mDXTn != nullptr)
        Compress();
    if (size != nullptr)
        *size = mDXTnSize;
    return mDXTn;
}

bool Image_DXTn::Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer)
{
    SetSize(0, 0, 0);
    mCanvas.reset();
    mBlockStore.Clear();
    mDXTn = nullptr;
    mDXTnSize = 0;
    mDXTnAllocated = false;
    mPaddedWidth = mPaddedHeight = 0;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const int32_t paddedWidth = (width + 3) & ~3, paddedHeight = (height + 3) & ~3;
    stride = CheckedStride(paddedWidth / 4, paddedHeight / 4, stride, int64_t(mBlockSize) * paddedWidth / 4);
    if (stride < 0)
        return false;
    const size_t canvasBytes = size_t(paddedWidth) * size_t(paddedHeight) * 4;
    mCanvas.reset(new (std::nothrow) uint8_t[canvasBytes > 0 ? canvasBytes : 1]);
    if (mCanvas == nullptr || !mBlockStore.Set(buffer, stride * (paddedHeight / 4)))
    {
        mCanvas.reset();
        mBlockStore.Clear();
        return false;
    }
    std::memset(mCanvas.get(), 0, canvasBytes);
    mPaddedWidth = paddedWidth;
    mPaddedHeight = paddedHeight;
    mDXTn = mBlockStore.Data();
    mDXTnSize = mBlockStore.Size();
    mDXTnAllocated = mBlockStore.Allocated();
    mDXTnReady = true;
    SetSize(width, height, stride);
    return true;
}

uint32_t Image_DXTn::GetPixel(int x, int y)
{
    const uint8_t* p = CanvasPixel(x, y);
    uint32_t r = p[0], g = p[1], b = p[2];
    const uint32_t a = p[3];
    if (mPremult && a != 0)
    {
        r = r * 255 / a;
        g = g * 255 / a;
        b = b * 255 / a;
        r = r > 255 ? 255 : r;
        g = g > 255 ? 255 : g;
        b = b > 255 ? 255 : b;
    }
    return r | g << 8 | b << 16 | a << 24;
}

void Image_DXTn::SetPixel(int x, int y, uint32_t value)
{
    mDXTnReady = false;
    uint8_t* p = CanvasPixel(x, y);
    const uint32_t a = value >> 24;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t v = (value >> (8 * c)) & 255;
        p[c] = uint8_t(mPremult ? v * a / 255 : v);
    }
    p[3] = uint8_t(a);
}

void Image_DXTn::Decompress()
{
    if (mCanvas == nullptr || mDXTn == nullptr)
        return;
    Dxt::BlockPixels pixels;
    for (int32_t by = 0; by * 4 < mHeight; ++by)
    {
        for (int32_t bx = 0; bx * 4 < mWidth; ++bx)
        {
            const uint8_t* block = Block(bx, by);
            const uint8_t* colour = mAlphaMode == 0 ? block : block + 8;
            Dxt::DecodeColour(colour, mAlphaMode != 0, pixels);
            if (mAlphaMode == 1)
                Dxt::DecodeExplicitAlpha(block, pixels);
            else if (mAlphaMode == 2)
                Dxt::DecodeInterpolatedAlpha(block, pixels);
            for (int p = 0; p < Dxt::kBlockPixels; ++p)
                std::memcpy(CanvasPixel(bx * 4 + p % 4, by * 4 + p / 4), pixels[p], 4);
        }
    }
}

void Image_DXTn::PadCanvas()
{
    if (mCanvas == nullptr || mWidth == 0 || mHeight == 0)
        return;
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = mWidth; x < mPaddedWidth; ++x)
            std::memcpy(CanvasPixel(x, y), CanvasPixel(mWidth - 1, y), 4);
    for (int32_t y = mHeight; y < mPaddedHeight; ++y)
        std::memcpy(CanvasPixel(0, y), CanvasPixel(0, mHeight - 1), size_t(mPaddedWidth) * 4);
}

void Image_DXTn::CompressRows(int32_t firstRow, int32_t endRow)
{
    if (mCanvas == nullptr || mDXTn == nullptr)
        return;
    Dxt::BlockPixels pixels;
    for (int32_t by = firstRow; by < endRow && by * 4 < mHeight; ++by)
    {
        for (int32_t bx = 0; bx * 4 < mWidth; ++bx)
        {
            for (int row = 0; row < 4; ++row)
                std::memcpy(pixels[row * 4], CanvasPixel(bx * 4, by * 4 + row), 16);
            uint8_t* block = Block(bx, by);
            if (mAlphaMode == 1)
                Dxt::EncodeExplicitAlpha(pixels, block);
            else if (mAlphaMode == 2)
                Dxt::EncodeInterpolatedAlpha(pixels, block);
            Dxt::EncodeColour(pixels, mAlphaMode == 0, mAlphaMode == 0 ? block : block + 8);
        }
    }
}

void Image_DXTn::Compress()
{
    PadCanvas();
    CompressRows(0, mPaddedHeight / 4);
    if (mDXTn != nullptr)
        mDXTnReady = true;
}

void Image_DXTn::Dump(ImagePrintFunction print, bool newlines) const
{
    Image::Dump(print, newlines);
    PrintLine(print, newlines, "Image_DXTn members:");
    PrintLine(print, newlines, "\tmType = %d    mAlphaMode = %d    mPremult = %d", mType, mAlphaMode, int(mPremult));
    PrintLine(print, newlines, "\tmCanvas = %p    mDXTn = %p", static_cast<void*>(mCanvas.get()),
              static_cast<void*>(mDXTn));
    PrintLine(print, newlines, "\tmDXTnAllocated = %d    mDXTnSize = %d    mDXTnReady = %d", int(mDXTnAllocated),
              mDXTnSize, int(mDXTnReady));
}

void Image_DXTn::Save(std::vector<uint8_t>& bytes) const
{
    bytes.push_back(uint8_t(mType));
    Image::Save(bytes);
}

bool Image_DXTn::Load(cImageHeaderReader& reader)
{
    const sBaseHeader header = TakeBaseHeader(reader);
    const int32_t type = reader.TakeByte();
    if (reader.Failed() || type < 1 || type > 5)
        return false;
    SetType(type);
    return CreateFromHeader(header);
}
