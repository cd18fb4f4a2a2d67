#pragma once
// An RGBA image in memory, top row first, that liveries are composed into before they are uploaded.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

/// floor() of a float well within int's range, as an int: the per-texel samplers call it, and the
/// library's floor is a call on the plain x86-64 target.
inline int FloorToInt(float v)
{
    const int i = int(v);
    return float(i) > v ? i - 1 : i;
}

/// Narrows the row's texels [from, to] to those whose unit coordinate, slope * (x + 0.5) + offset, may lie
/// within reach. A texel of margin each side keeps the rounding of the per-texel test the one that decides.
inline void ClipSpan(float slope, float offset, float reach, int& from, int& to)
{
    // Room for the rounding of the coordinate itself, which grows with its size.
    reach += 1e-4f * (1.0f + std::fabs(offset) + std::fabs(slope) * float(to + 1));
    if (std::fabs(slope) < 1e-6f)
    {
        if (std::fabs(offset) > reach + 1e-3f)
            to = from - 1;
        return;
    }
    float lo = (-reach - offset) / slope - 0.5f, hi = (reach - offset) / slope - 0.5f;
    if (lo > hi)
        std::swap(lo, hi);
    // Clamped before the cast, so that a very steep slope cannot overflow an int.
    const float first = std::max(lo - 1.0f, float(from)), last = std::min(hi + 1.0f, float(to));
    if (first > last)
    {
        to = from - 1;
        return;
    }
    from = std::max(from, int(std::floor(first)));
    to = std::min(to, int(std::ceil(last)));
}

struct sLiveryImage
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mRgba;

    sLiveryImage() = default;
    sLiveryImage(int width, int height) : mWidth(width), mHeight(height), mRgba(size_t(width) * height * 4) {}

    uint8_t* At(int x, int y) { return &mRgba[(size_t(y) * mWidth + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &mRgba[(size_t(y) * mWidth + x) * 4]; }
    /// Every texel to one colour (bytes 0-255).
    void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    /// Lays a colour (channels 0-255) of alpha 0..1 over the texel.
    void Blend(int x, int y, const float rgb[3], float alpha);
    /// Blend for a texel known to lie in the image, given by its bytes.
    static void BlendTexel(uint8_t* p, const float rgb[3], float alpha);
    /// The same with the alpha as a weight of kOpaque for a whole cover (0 leaves the texel).
    static void BlendTexel(uint8_t* p, const float rgb[3], int weight);
    /// The same with the colour in bytes (0-255).
    static void BlendTexel(uint8_t* p, const int rgb[3], int weight);
    static constexpr int kOpaque = 1 << 12;
    /// An alpha of 0..1 as a blend weight. The least cover still counts: over a clear texel it brings
    /// the colour in, as any cover does.
    static int Weight(float alpha)
    {
        return alpha <= 0.0f ? 0 : alpha >= 1.0f ? kOpaque : std::max(1, int(alpha * float(kOpaque) + 0.5f));
    }
};

// Inlined even into the compositor's per-kind loops, which call it for every texel a layer covers.
[[gnu::always_inline]] inline void sLiveryImage::Blend(int x, int y, const float rgb[3], float alpha)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    BlendTexel(At(x, y), rgb, alpha);
}

[[gnu::always_inline]] inline void sLiveryImage::BlendTexel(uint8_t* p, const float rgb[3], float alpha)
{
    BlendTexel(p, rgb, Weight(alpha));
}

[[gnu::always_inline]] inline void sLiveryImage::BlendTexel(uint8_t* p, const float rgb[3], int weight)
{
    if (weight <= 0)
        return;
    int colour[3];
    for (int i = 0; i < 3; ++i)
        colour[i] = std::clamp(int(rgb[i] + 0.5f), 0, 255);
    BlendTexel(p, colour, weight);
}

[[gnu::always_inline]] inline void sLiveryImage::BlendTexel(uint8_t* p, const int colour[3], int weight)
{
    if (weight <= 0)
        return;
    weight = std::min(weight, kOpaque);
    if (weight == kOpaque || p[3] == 255)
    {
        // Over an opaque texel, or opaque itself: a plain mix, and the texel ends opaque where it was.
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(p[i] + (((colour[i] - p[i]) * weight + kOpaque / 2) >> 12));
        if (weight == kOpaque)
            p[3] = 255;
        return;
    }
    // Straight (not premultiplied) colour over what is there, which may itself be partly transparent;
    // both covers in 255 * kOpaque.
    const int under = p[3] * (kOpaque - weight);
    const int out = weight * 255 + under;
    for (int i = 0; i < 3; ++i)
        p[i] = uint8_t((colour[i] * weight * 255 + p[i] * under + out / 2) / out);
    p[3] = uint8_t((out + kOpaque / 2) >> 12);
}
