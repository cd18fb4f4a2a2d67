#include "race/custom_livery/livery_image.h"

#include <algorithm>

void sLiveryImage::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    for (size_t i = 0; i + 3 < mRgba.size(); i += 4)
        mRgba[i] = r, mRgba[i + 1] = g, mRgba[i + 2] = b, mRgba[i + 3] = a;
}

void sLiveryImage::Blend(int x, int y, const float rgb[3], float alpha)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || alpha <= 0.0f)
        return;
    alpha = std::min(alpha, 1.0f);
    uint8_t* p = At(x, y);
    if (alpha >= 1.0f || p[3] == 255)
    {
        // Over an opaque texel, or opaque itself: a plain mix, and the texel ends opaque where it was.
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(std::clamp(float(p[i]) + (rgb[i] - float(p[i])) * alpha + 0.5f, 0.0f, 255.0f));
        if (alpha >= 1.0f)
            p[3] = 255;
        return;
    }
    // Straight (not premultiplied) colour over what is there, which may itself be partly transparent.
    const float under = float(p[3]) / 255.0f * (1.0f - alpha);
    const float out = alpha + under;
    for (int i = 0; i < 3; ++i)
        p[i] = uint8_t(std::clamp((rgb[i] * alpha + float(p[i]) * under) / out + 0.5f, 0.0f, 255.0f));
    p[3] = uint8_t(std::clamp(out * 255.0f + 0.5f, 0.0f, 255.0f));
}
