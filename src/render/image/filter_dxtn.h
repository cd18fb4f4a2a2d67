#pragma once
// Transcoding DXT1 blocks into DXT1, DXT3 or DXT5 blocks of the same size without decoding the colours.

#include "render/image/filter.h"

class Filter_DXTn : public Filter
{
public:
    constexpr Filter_DXTn() = default;
    /// Block images only; anything else, or a source whose blocks are stale, is copied pixel by pixel.
    /// Only the horizontal offsets are applied; block rows start at the top of both images.
    int32_t Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                  int sh) const override;
};

namespace Dxt
{
/// The colour half and an explicit alpha half of one DXT1 block (16 bytes out): three-colour blocks become
/// four-colour blocks with their transparent pixels at alpha 0.
void Dxt1ToDxt3(const uint8_t* dxt1, uint8_t* out);
/// The same with an interpolated alpha half (endpoints 255 and 0).
void Dxt1ToDxt5(const uint8_t* dxt1, uint8_t* out);
} // namespace Dxt

extern const Filter_DXTn gFilterDXTn;
