#include "platform/video/picture_smoothing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Video
{
namespace
{

constexpr int kBlock = 8;
/// A step across a block edge up to this many levels is taken for the coder's rounding.
constexpr int kLargestStep = 3 * kPlaneFraction;
/// Both sides of the edge together must not vary more than this: otherwise the edge is in the picture.
constexpr int kLargestSpread = 2 * kLargestStep;
/// Each sample near a smoothed edge becomes the mean of this many samples across it.
constexpr int kReach = kBlock / 2;

void SmoothLine(int32_t* samples, int count, int step, std::vector<int32_t>& original)
{
    original.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        original[size_t(i)] = samples[i * step];
    auto at = [&](int i) { return original[size_t(std::clamp(i, 0, count - 1))]; };
    for (int edge = kBlock; edge < count; edge += kBlock)
    {
        if (std::abs(at(edge - 1) - at(edge)) > kLargestStep)
            continue;
        int32_t low = at(edge - kReach), high = low;
        for (int i = edge - kReach; i < edge + kReach; ++i)
        {
            low = std::min(low, at(i));
            high = std::max(high, at(i));
        }
        if (high - low > kLargestSpread)
            continue;
        // A symmetric mean keeps a steady slope as it is and turns a step into a slope over the block.
        for (int i = edge - kReach; i < std::min(edge + kReach, count); ++i)
        {
            int32_t sum = 0;
            for (int j = i - kReach; j <= i + kReach; ++j)
                sum += at(j);
            constexpr int kTaps = 2 * kReach + 1;
            samples[i * step] = (sum + kTaps / 2) / kTaps;
        }
    }
}

} // namespace

void SmoothFlatBlockEdges(std::span<int32_t> plane, int width, int height)
{
    if (width <= 0 || height <= 0 || plane.size() < size_t(width) * size_t(height))
        return;
    std::vector<int32_t> original;
    for (int y = 0; y < height; ++y)
        SmoothLine(plane.data() + size_t(y) * size_t(width), width, 1, original);
    for (int x = 0; x < width; ++x)
        SmoothLine(plane.data() + x, height, width, original);
}

uint8_t DitheredLevel(int32_t value4096, int x, int y)
{
    static constexpr int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int32_t level = (value4096 + kBayer[y & 3][x & 3] * 256 + 128) >> 12;
    return uint8_t(std::clamp(level, 0, 255));
}

} // namespace Video
