#pragma once
// Resampling by a kernel: each output pixel averages the source taps around its nearest source pixel,
// weighted by an integer kernel. The kernel's support is the radius in units of the size ratio.

#include "render/image/filter.h"

class Filter_Continuous : public Filter
{
public:
    constexpr Filter_Continuous(float shape, int32_t radius) : mShape(shape), mRadius(radius) {}
    int32_t Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                  int sh) const override;
    /// Weight of a tap ax / dw source pixels across and ay / dh down from the centre (the offsets arrive
    /// multiplied by the destination size, so the ratios stay exact); sw and sh are the source size.
    virtual int64_t Kernel(int64_t ax, int64_t ay, int64_t sw, int64_t sh) const = 0;

protected:
    float mShape;    ///< Sharpness k of the Gauss kernel; the box ignores it
    int32_t mRadius; ///< Support, in source pixels per destination pixel
};

/// A separable tent: a 2:1 reduction weighs the taps at -1, 0, 1 as 128, 256, 128 on each axis, and a
/// magnification keeps only the centre tap.
class Filter_Box : public Filter_Continuous
{
public:
    constexpr Filter_Box() : Filter_Continuous(0.0f, 1) {}
    int64_t Kernel(int64_t ax, int64_t ay, int64_t sw, int64_t sh) const override;
};

class Filter_Gauss : public Filter_Continuous
{
public:
    constexpr Filter_Gauss(int32_t radius, float sharpness) : Filter_Continuous(sharpness, radius) {}
    /// 256 x e^(-k (ax^2 / sw^2 + ay^2 / sh^2)), truncated.
    int64_t Kernel(int64_t ax, int64_t ay, int64_t sw, int64_t sh) const override;
};

extern const Filter_Box gFilterBox;
extern const Filter_Gauss gFilterGauss;
