#pragma once
// Filters copy a rectangle of one image into a rectangle of another, converting the pixel format on the way
// and resampling when the sizes differ. They work only through the image interface: source pixels come
// through GetPixelWrapped (the source's wrap flags decide what lies beyond its edges), destination values
// through MakePixel and SetPixel. Destination pixels outside the destination image are skipped.

#include <cstdint>

class Image;

class Filter
{
public:
    constexpr Filter() = default;
    virtual ~Filter() = default;
    /// Fills (dx, dy, dw, dh) of dst from (sx, sy, sw, sh) of src; sizes are positive. The result carries
    /// nothing callers use.
    virtual int32_t Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                          int sh) const = 0;
};

/// Nearest-pixel copy: output column i samples source column sx + floor(i x sw / dw), rows alike.
class Filter_None : public Filter
{
public:
    constexpr Filter_None() = default;
    int32_t Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                  int sh) const override;
};

/// Stores a value in dst when (x, y) lies inside it.
void PutPixel(Image& dst, int x, int y, uint32_t value);
/// The four channels of src's pixel at (x, y), wrapped or clamped.
void ReadRGBA(Image& src, int x, int y, uint8_t* rgba);

extern const Filter_None gFilterNone;
/// What Image::Blit copies through: the global Gauss filter.
extern const Filter* const DefaultFilter;
