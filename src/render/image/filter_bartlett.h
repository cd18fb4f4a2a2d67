#pragma once
// Reduction by powers of two: repeated halvings with a small separable kernel, both axes together while both
// still need it. Other ratios and enlargements run through the same steps without mapping faithfully.

#include "render/image/filter.h"

class Filter_Bartlett : public Filter
{
public:
    /// width x gives the kernel 1, u, 1 with u = x + 0.5 (truncated), and U = x^2 + 0.5 at the centre.
    constexpr explicit Filter_Bartlett(float width) : mWidth(width) {}
    int32_t Apply(Image& dst, int dx, int dy, int dw, int dh, Image& src, int sx, int sy, int sw,
                  int sh) const override;

private:
    float mWidth;
};

extern const Filter_Bartlett gFilterBartlett;
