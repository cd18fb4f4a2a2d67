#include "render/image/image_rgb5a3.h"

uint8_t* Image_RGB5A3::GetCanvas(int32_t* size)
{
    if (size != nullptr)
        *size = mCanvas.Size();
    return mCanvas.Data();
}

bool Image_RGB5A3::Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer)
{
    SetSize(0, 0, 0);
    mCanvas.Clear();
    stride = CheckedStride(width, height, stride, int64_t(width) * 2);
    if (stride < 0 || !mCanvas.Set(buffer, height * stride))
        return false;
    SetSize(width, height, stride);
    return true;
}

uint32_t Image_RGB5A3::MakePixel(int r, int g, int b, int a)
{
    if (a >= 224)
        return 0x8000u | uint32_t(r >> 3) << 10 | uint32_t(g >> 3) << 5 | uint32_t(b >> 3);
    return uint32_t(a >> 5) << 12 | uint32_t(r >> 4) << 8 | uint32_t(g >> 4) << 4 | uint32_t(b >> 4);
}

uint32_t Image_RGB5A3::GetPixel(int x, int y)
{
    const uint8_t* p = mCanvas.Data() + size_t(y) * mStride + size_t(x) * 2;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

void Image_RGB5A3::SetPixel(int x, int y, uint32_t value)
{
    uint8_t* p = mCanvas.Data() + size_t(y) * mStride + size_t(x) * 2;
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

void Image_RGB5A3::Dump(ImagePrintFunction print, bool newlines) const
{
    Image::Dump(print, newlines);
    PrintLine(print, newlines, "Image_RGB5A3 members:");
    PrintLine(print, newlines, "\tmCanvas = %p  mCanvasAllocated = %d", static_cast<void*>(mCanvas.Data()),
              int(mCanvas.Allocated()));
    PrintLine(print, newlines, "\tmCanvasSize = %d    mStride = %d", mCanvas.Size(), mStride);
}
