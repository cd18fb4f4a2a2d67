#pragma once
// Palette images: one palette index per byte; the colours live in a shared Palette.

#include "render/image/image.h"
#include "render/image/image_canvas.h"

class Image_PAL : public Image
{
public:
    explicit Image_PAL(int32_t pixelsPerByte) : mPixelsPerByte(pixelsPerByte) {}
    ~Image_PAL() override;

    uint8_t* GetCanvas(int32_t* size) override;
    bool Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer) override;
    Palette* GetPalette() const override { return mPal; }
    /// Leaves the old palette (releasing it) and takes a reference on the new one.
    void SetPalette(Palette* palette) override;
    uint32_t MakePixel(int r, int g, int b, int a) override;
    int GetR(uint32_t pixel) override { return EntryByte(pixel, 0); }
    int GetG(uint32_t pixel) override { return EntryByte(pixel, 1); }
    int GetB(uint32_t pixel) override { return EntryByte(pixel, 2); }
    int GetA(uint32_t pixel) override { return EntryByte(pixel, 3); }
    uint32_t GetPixel(int x, int y) override { return mCanvas.Data()[size_t(y) * mStride + size_t(x)]; }
    void SetPixel(int x, int y, uint32_t value) override
    {
        mCanvas.Data()[size_t(y) * mStride + size_t(x)] = uint8_t(value);
    }
    void Dump(ImagePrintFunction print, bool newlines) const override;
    void Save(std::vector<uint8_t>& bytes) const override;
    bool Load(cImageHeaderReader& reader) override;

private:
    int EntryByte(uint32_t pixel, int byte);

    cImageCanvas mCanvas;
    int32_t mPixelsPerByte;
    Palette* mPal = nullptr;
};

class Image_PAL_8 : public Image_PAL
{
public:
    Image_PAL_8() : Image_PAL(1) {}
    eImageClass GetType() const override { return eImageClass::PAL_8; }
};
