#pragma once
// 16-bit pixels in two forms: bit 15 set is opaque R5 G5 B5; clear is A3 R4 G4 B4.

#include "render/image/image.h"
#include "render/image/image_canvas.h"

class Image_RGB5A3 : public Image
{
public:
    eImageClass GetType() const override { return eImageClass::RGB5A3; }
    uint8_t* GetCanvas(int32_t* size) override;
    bool Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer) override;
    uint32_t MakePixel(int r, int g, int b, int a) override;
    int GetR(uint32_t pixel) override
    {
        return (pixel & 0x8000) ? int((pixel >> 10) & 31) * 255 / 31 : int((pixel >> 8) & 15) * 17;
    }
    int GetG(uint32_t pixel) override
    {
        return (pixel & 0x8000) ? int((pixel >> 5) & 31) * 255 / 31 : int((pixel >> 4) & 15) * 17;
    }
    int GetB(uint32_t pixel) override { return (pixel & 0x8000) ? int(pixel & 31) * 255 / 31 : int(pixel & 15) * 17; }
    int GetA(uint32_t pixel) override { return (pixel & 0x8000) ? 255 : int((pixel >> 12) & 7) * 255 / 7; }
    uint32_t GetPixel(int x, int y) override;
    void SetPixel(int x, int y, uint32_t value) override;
    void Dump(ImagePrintFunction print, bool newlines) const override;

private:
    cImageCanvas mCanvas;
};
