#pragma once
// Pictures in memory in the pixel formats that textures are stored and loaded in. Every image trades pixels
// in one neutral form: a native value of its own format, made from and taken apart into four 8-bit channels
// (red, green, blue, alpha). Filters convert any image class into any other through that pair.

#include "render/image/texture_type.h"

#include <cstdint>
#include <vector>

class Palette;
class cImageHeaderReader;

/// printf-like output for Dump.
using ImagePrintFunction = int (*)(const char* format, ...);

/// Class identifiers returned by Image::GetType (2 is not used).
enum class eImageClass : int32_t
{
    PAL_8 = 1,
    RGBA_8 = 3,
    RGBA_16 = 4,
    RGBA_24 = 5,
    RGBA_32 = 6,
    DXTn = 7,
    RGB5A3 = 8,
};

class Image
{
public:
    Image() = default;
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual eImageClass GetType() const = 0;
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    bool GetWrapX() const { return mWrapX; }
    bool GetWrapY() const { return mWrapY; }
    void SetWrapX(bool wrap) { mWrapX = wrap; }
    void SetWrapY(bool wrap) { mWrapY = wrap; }
    void SetWrap(bool wrap)
    {
        SetWrapX(wrap);
        SetWrapY(wrap);
    }
    /// Bytes from one row of the canvas to the next (for block images, from one row of 4x4 blocks to the next).
    int32_t GetStride() const { return mStride; }

    /// The canvas and its size in bytes (size may be null); null before a successful Create.
    virtual uint8_t* GetCanvas(int32_t* size) = 0;
    /// Sizes the image and adopts buffer or, when it is null, allocates the storage; stride 0 means the tight
    /// stride of the format. Negative sizes, a stride too small for a row, sizes that overflow and a failed
    /// allocation leave the image empty (no width) and give false.
    virtual bool Create(int32_t width, int32_t height, int32_t stride, uint8_t* buffer) = 0;
    virtual Palette* GetPalette() const { return nullptr; }
    virtual void SetPalette(Palette*) {}

    /// Native value from four channels 0-255.
    virtual uint32_t MakePixel(int r, int g, int b, int a) = 0;
    virtual int GetR(uint32_t pixel) = 0;
    virtual int GetG(uint32_t pixel) = 0;
    virtual int GetB(uint32_t pixel) = 0;
    virtual int GetA(uint32_t pixel) = 0;
    /// Writes red, green, blue, alpha to out and returns out.
    virtual uint8_t* GetRGBA(uint8_t* out, uint32_t pixel);
    /// Wraps or clamps both coordinates by the wrap flags, then GetPixel; 0 for an image without pixels.
    virtual uint32_t GetPixelWrapped(int x, int y);
    /// No range check: callers keep (x, y) inside the image.
    virtual uint32_t GetPixel(int x, int y) = 0;
    virtual void SetPixel(int x, int y, uint32_t value) = 0;

    virtual void Dump(ImagePrintFunction print, bool newlines) const;
    /// Appends the header (sizes, flags, layout; no pixels) to bytes.
    virtual void Save(std::vector<uint8_t>& bytes) const;
    /// Takes a header back from the end of the reader's bytes and calls Create with new storage. False when
    /// the header is incomplete or names impossible sizes.
    virtual bool Load(cImageHeaderReader& reader);

    void SetPixelRGBA(int x, int y, int r, int g, int b, int a) { SetPixel(x, y, MakePixel(r, g, b, a)); }
    void SetPixelBytes(int x, int y, const uint8_t* rgba)
    {
        SetPixel(x, y, MakePixel(rgba[0], rgba[1], rgba[2], rgba[3]));
    }
    /// Copies a rectangle of source through the default filter. Sizes of 0 reach the source's edge (source) or
    /// take the source size (destination); a negative destination size mirrors on that axis. An image without
    /// a width is first created large enough.
    void Blit(int dx, int dy, int dw, int dh, Image& source, int sx = 0, int sy = 0, int sw = 0, int sh = 0);

protected:
    /// Stores the sizes shared by every class.
    void SetSize(int32_t width, int32_t height, int32_t stride)
    {
        mWidth = width;
        mHeight = height;
        mStride = stride;
    }
    /// The part of the header that every class writes last, so that Load takes it back first.
    struct sBaseHeader
    {
        uint8_t mFlags = 0; ///< 1: wraps in x, 2: wraps in y
        int32_t mStride = 0;
        int32_t mHeight = 0;
        int32_t mWidth = 0;
    };
    static sBaseHeader TakeBaseHeader(cImageHeaderReader& reader);
    /// Sets the wrap flags and calls Create with new storage of the header's sizes.
    bool CreateFromHeader(const sBaseHeader& header);
    /// Prints one line, followed by a separate "\n" when newlines is set.
    template <typename... A>
    static void PrintLine(ImagePrintFunction print, bool newlines, const char* format, A... args)
    {
        print(format, args...);
        if (newlines)
            print("\n");
    }

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mStride = 0;
    bool mWrapX = false;
    bool mWrapY = false;
};

/// A new image of the load format, without a size yet (call Create); null for NONE, YUV and any other value.
Image* CreateImageOfType(eTextureType type);

/// Checks the sizes that Create is given: non-negative, a stride of at least minStride, and
/// height x stride within 32 bits. Gives the stride to use (tight for 0) or -1.
int32_t CheckedStride(int32_t width, int32_t height, int32_t stride, int64_t minStride);
