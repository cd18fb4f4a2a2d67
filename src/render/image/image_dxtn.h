#pragma once
// Block-compressed images (DXT1 to DXT5) in two forms: a canvas of 32-bit pixels that filters read and write,
// and the 4x4 blocks that a texture level holds. Setting a pixel makes the blocks stale until Compress.

#include "render/image/image.h"
#include "render/image/image_canvas.h"

#include <memory>

class Image_DXTn : public Image
{
public:
    /// type is the DXT number, 1 to 5 (others are taken as 1).
    explicit Image_DXTn(int32_t type);

    eImageClass GetType() const override { return eImageClass::DXTn; }
    /// The blocks and their size, compressing the canvas first when it is newer.
    uint8_t* GetCanvas(int32_t* size) override;
    /// The canvas is cleared to zero; stride 0 is the tight size of a row of blocks.
    bool Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer) override;
    uint32_t MakePixel(int r, int g, int b, int a) override
    {
        return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | uint32_t(a & 255) << 24;
    }
    int GetR(uint32_t pixel) override { return int(pixel & 255); }
    int GetG(uint32_t pixel) override { return int((pixel >> 8) & 255); }
    int GetB(uint32_t pixel) override { return int((pixel >> 16) & 255); }
    int GetA(uint32_t pixel) override { return int(pixel >> 24); }
    /// For DXT2 and DXT4 the stored colours are divided by alpha again.
    uint32_t GetPixel(int x, int y) override;
    /// For DXT2 and DXT4 the colours are stored premultiplied by alpha.
    void SetPixel(int x, int y, uint32_t value) override;
    void Dump(ImagePrintFunction print, bool newlines) const override;
    void Save(std::vector<uint8_t>& bytes) const override;
    bool Load(cImageHeaderReader& reader) override;

    int32_t GetDXTType() const { return mType; }
    int32_t AlphaMode() const { return mAlphaMode; }
    int32_t BlockSize() const { return mBlockSize; }
    int32_t PaddedWidth() const { return mPaddedWidth; }
    int32_t PaddedHeight() const { return mPaddedHeight; }
    /// True while the blocks match the canvas.
    bool BlocksReady() const { return mDXTnReady; }
    bool BlocksAllocated() const { return mDXTnAllocated; }
    uint8_t* Blocks() const { return mDXTn; }
    int32_t BlocksSize() const { return mDXTnSize; }

    /// Decodes every block into the canvas; the ready flag stays as it was.
    void Decompress();
    /// Pads the canvas from the last row and column, encodes every block and marks the blocks ready.
    void Compress();
    /// Encodes the block rows from firstRow up to (not including) endRow, without padding or marking; lets
    /// callers spread one image over threads after PadCanvas.
    void CompressRows(int32_t firstRow, int32_t endRow);
    void PadCanvas();

private:
    void SetType(int32_t type);
    uint8_t* Block(int32_t bx, int32_t by) const { return mDXTn + size_t(by) * mStride + size_t(bx) * mBlockSize; }
    uint8_t* CanvasPixel(int32_t x, int32_t y) const
    {
        return mCanvas.get() + (size_t(y) * mPaddedWidth + size_t(x)) * 4;
    }

    int32_t mType = 1;
    int32_t mAlphaMode = 0;
    bool mPremult = false;
    std::unique_ptr<uint8_t[]> mCanvas;
    uint8_t* mDXTn = nullptr;
    int32_t mDXTnSize = 0;
    bool mDXTnReady = false;
    bool mDXTnAllocated = false;
    int32_t mBlockSize = 8;
    int32_t mPaddedWidth = 0;
    int32_t mPaddedHeight = 0;
    cImageCanvas mBlockStore;
};
