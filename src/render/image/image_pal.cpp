#include "render/image/image_pal.h"

#include "render/image/image_header.h"
#include "render/image/palette.h"

Image_PAL::~Image_PAL()
{
    SetPalette(nullptr);
}

uint8_t* Image_PAL::GetCanvas(int32_t* size)
{
    if (size != nullptr)
        *size = mCanvas.Size();
    return mCanvas.Data();
}

bool Image_PAL::Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer)
{
    SetSize(0, 0, 0);
    mCanvas.Clear();
    const int32_t perByte = mPixelsPerByte > 0 ? mPixelsPerByte : 1;
    stride = CheckedStride(width, height, stride, (int64_t(width) + perByte - 1) / perByte);
    if (stride < 0 || !mCanvas.Set(buffer, height * stride))
        return false;
    SetSize(width, height, stride);
    return true;
}

void Image_PAL::SetPalette(Palette* palette)
{
    if (palette == mPal)
        return;
    if (mPal != nullptr)
    {
        mPal->RemoveUser(this);
        mPal->Release();
    }
    mPal = palette;
    if (mPal != nullptr)
        mPal->AddUser(this);
}

uint32_t Image_PAL::MakePixel(int r, int g, int b, int a)
{
    return mPal != nullptr ? uint32_t(mPal->FindNearest(r, g, b, a)) : 0;
}

int Image_PAL::EntryByte(uint32_t pixel, int byte)
{
    return mPal != nullptr ? mPal->Entry(int(pixel & 0xFF))[byte] : 0;
}

void Image_PAL::Dump(ImagePrintFunction print, bool newlines) const
{
    Image::Dump(print, newlines);
    PrintLine(print, newlines, "Image_PAL members:");
    PrintLine(print, newlines, "\tmCanvas = %p    mCanvasAllocated = %d", static_cast<void*>(mCanvas.Data()),
              int(mCanvas.Allocated()));
    PrintLine(print, newlines, "\tmCanvasSize = %d    mStride = %d    mPixelsPerByte = %d", mCanvas.Size(), mStride,
              mPixelsPerByte);
    PrintLine(print, newlines, "\tmPal = %p", static_cast<void*>(mPal));
}

void Image_PAL::Save(std::vector<uint8_t>& bytes) const
{
    const int32_t count = mPal != nullptr ? (mPal->Count() < 256 ? mPal->Count() : 256) : 0;
    bytes.push_back(uint8_t(mPixelsPerByte));
    bytes.push_back(uint8_t(count));
    for (int i = 0; i < count; ++i)
        for (uint8_t b : mPal->Entry(i))
            bytes.push_back(b);
    bytes.push_back(uint8_t(count));
    Image::Save(bytes);
}

bool Image_PAL::Load(cImageHeaderReader& reader)
{
    const sBaseHeader header = TakeBaseHeader(reader);
    if (reader.Failed())
        return false;
    int count = reader.TakeByte();
    if (count == 0)
        count = 256;
    // The entries and the two bytes before them must all be there before anything is made.
    if (reader.Failed() || reader.Left() < size_t(count) * 4 + 2)
        return false;
    Palette* palette = new Palette();
    SetPalette(palette);
    for (int i = count - 1; i >= 0; --i)
    {
        PaletteColour& entry = palette->Entry(i);
        for (int b = 3; b >= 0; --b)
            entry[b] = reader.TakeByte();
    }
    reader.TakeByte();
    const int32_t perByte = reader.TakeByte();
    if (perByte < 1 || perByte > 8)
        return false;
    mPixelsPerByte = perByte;
    return CreateFromHeader(header);
}
