#pragma once
// Whole-image resampling that keeps solid borders exact.

#include "render/image/filter.h"

/// Resamples whole images, then copies back exactly each border row or column that was one solid colour in
/// the source (on the axes where the source does not wrap), so a solid border survives scaling.
class Filter_Clamped : public Filter
{
public:
    /// 0 resamples through the global Bartlett filter, any other value through the global box.
    constexpr explicit Filter_Clamped(float factor) : mFactor(factor) {}
    /// The rectangles are ignored: the whole source maps onto the whole destination.
    int32_t Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                  int sh) const override;

private:
    float mFactor;
};

extern const Filter_Clamped gFilterClamped;
