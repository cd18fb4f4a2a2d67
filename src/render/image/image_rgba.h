#pragma once
// Images of packed pixels, 1 to 4 bytes each, little-endian, with a shift and a mask per channel.

#include "render/image/image.h"
#include "render/image/image_canvas.h"

class Image_RGBA : public Image
{
public:
    /// Shifts and masks red, green, blue, alpha; a mask is the unshifted maximum (0: no such channel).
    Image_RGBA(int32_t bytesPerPixel, int rs, int gs, int bs, int as, int rm, int gm, int bm, int am);

    uint8_t* GetCanvas(int32_t* size) override;
    bool Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer) override;
    uint32_t MakePixel(int r, int g, int b, int a) override;
    int GetR(uint32_t pixel) override { return Channel(pixel, 0); }
    int GetG(uint32_t pixel) override { return Channel(pixel, 1); }
    int GetB(uint32_t pixel) override { return Channel(pixel, 2); }
    int GetA(uint32_t pixel) override { return Channel(pixel, 3); }
    uint32_t GetPixel(int x, int y) override;
    void SetPixel(int x, int y, uint32_t value) override;
    void Dump(ImagePrintFunction print, bool newlines) const override;
    void Save(std::vector<uint8_t>& bytes) const override;
    bool Load(cImageHeaderReader& reader) override;

    int32_t BytesPerPixel() const { return mBytesPerPixel; }
    int Shift(int channel) const { return mShift[channel]; }
    int Mask(int channel) const { return mMask[channel]; }
    bool CanvasAllocated() const { return mCanvas.Allocated(); }

private:
    int Channel(uint32_t pixel, int c) const
    {
        return mMask[c] == 0 ? 255 : int((pixel >> mShift[c]) & uint32_t(mMask[c])) * 255 / mMask[c];
    }

    cImageCanvas mCanvas;
    int32_t mBytesPerPixel;
    int mShift[4];
    int mMask[4];
};

class Image_RGBA_8 : public Image_RGBA
{
public:
    Image_RGBA_8(int rs, int gs, int bs, int as, int rm, int gm, int bm, int am)
        : Image_RGBA(1, rs, gs, bs, as, rm, gm, bm, am)
    {
    }
    eImageClass GetType() const override { return eImageClass::RGBA_8; }
};

class Image_RGBA_16 : public Image_RGBA
{
public:
    Image_RGBA_16(int rs, int gs, int bs, int as, int rm, int gm, int bm, int am)
        : Image_RGBA(2, rs, gs, bs, as, rm, gm, bm, am)
    {
    }
    eImageClass GetType() const override { return eImageClass::RGBA_16; }
};

class Image_RGBA_24 : public Image_RGBA
{
public:
    Image_RGBA_24(int rs, int gs, int bs, int as, int rm, int gm, int bm, int am)
        : Image_RGBA(3, rs, gs, bs, as, rm, gm, bm, am)
    {
    }
    eImageClass GetType() const override { return eImageClass::RGBA_24; }
};

class Image_RGBA_32 : public Image_RGBA
{
public:
    Image_RGBA_32(int rs, int gs, int bs, int as, int rm, int gm, int bm, int am)
        : Image_RGBA(4, rs, gs, bs, as, rm, gm, bm, am)
    {
    }
    eImageClass GetType() const override { return eImageClass::RGBA_32; }
};
