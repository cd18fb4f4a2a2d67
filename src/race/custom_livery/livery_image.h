#pragma once
// An RGBA image in memory, top row first, that liveries are composed into before they are uploaded.
#include <cstddef>
#include <cstdint>
#include <vector>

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
};
