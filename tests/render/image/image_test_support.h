#pragma once
// Small images for the image library's tests.

#include "render/image/image_rgba.h"

#include <memory>
#include <vector>

/// An A8 R8 G8 B8 image of the given size.
inline std::unique_ptr<Image_RGBA_32> MakeRgba32(int w, int h)
{
    auto image = std::make_unique<Image_RGBA_32>(16, 8, 0, 24, 255, 255, 255, 255);
    image->Create(w, h, 0, nullptr);
    return image;
}

/// A w x h image whose red channel holds the given values row by row (green and blue 0, alpha 255).
inline std::unique_ptr<Image_RGBA_32> RedImage(int w, int h, const std::vector<int>& reds)
{
    auto image = MakeRgba32(w, h);
    for (int i = 0; i < w * h; ++i)
        image->SetPixelRGBA(i % w, i / w, reds[size_t(i)], 0, 0, 255);
    return image;
}

inline std::vector<int> Reds(Image& image)
{
    std::vector<int> reds;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            reds.push_back(image.GetR(image.GetPixel(x, y)));
    return reds;
}
