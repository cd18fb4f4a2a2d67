#include "race/custom_livery/leathers_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Seven segments a to g, as the bikes' number boards draw them.
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

/// The number panel: a white board with a dark border and the number in the team's stripe colour,
/// outlined in black so that it reads on any board.
void PaintNumber(sLiveryImage& image, int number, const float base[3], const float stripe[3])
{
    const auto byte = [](float c) { return uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    const auto put = [&](int x, int y, const float c[3]) {
        uint8_t* p = image.At(kLeathersNumberLeft + x, kLeathersNumberTop + y);
        p[0] = byte(c[0]), p[1] = byte(c[1]), p[2] = byte(c[2]), p[3] = 255;
    };
    const float white[3] = {0.95f, 0.95f, 0.93f}, black[3] = {0.05f, 0.05f, 0.06f};
    const int side = kLeathersNumberSide;
    // The digits' proportions are those of a 32-texel board, scaled to the board's side.
    const int scale = std::max(1, side / 32), rim = 2 * scale;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const bool corner = (x < rim || x >= side - rim) && (y < rim || y >= side - rim);
            const bool border = x < rim || y < rim || x >= side - rim || y >= side - rim;
            put(x, y, number <= 0 || corner ? base : (border ? black : white));
        }
    if (number <= 0)
        return;
    const std::string text = std::to_string(number % 100);
    const int height = 20 * scale, width = (text.size() == 1 ? 12 : 10) * scale, stroke = 3 * scale, gap = 2 * scale;
    const int total = int(text.size()) * width + int(text.size() - 1) * gap;
    std::vector<uint8_t> ink(size_t(side * side), 0);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const uint8_t seg = kDigitSegments[text[i] - '0'];
        const int left = (side - total) / 2 + int(i) * (width + gap), top = (side - height) / 2;
        const int boxes[7][4] = {{0, 0, width, stroke},
                                 {width - stroke, 0, width, height / 2 + scale},
                                 {width - stroke, height / 2, width, height},
                                 {0, height - stroke, width, height},
                                 {0, height / 2, stroke, height},
                                 {0, 0, stroke, height / 2 + scale},
                                 {0, (height - stroke) / 2, width, (height + stroke) / 2}};
        for (int s = 0; s < 7; ++s)
            if (seg & (1 << s))
                for (int y = boxes[s][1]; y < boxes[s][3]; ++y)
                    for (int x = boxes[s][0]; x < boxes[s][2]; ++x)
                        ink[size_t((top + y) * side + left + x)] = 1;
    }
    // The outline is one texel of the 32-texel board thick.
    for (int y = scale; y < side - scale; ++y)
        for (int x = scale; x < side - scale; ++x)
        {
            if (ink[size_t(y * side + x)])
            {
                put(x, y, stripe);
                continue;
            }
            bool edge = false;
            for (int d = 0; d < 4 && !edge; ++d)
                for (int step = 1; step <= scale && !edge; ++step)
                {
                    const int nx = x + step * ((d == 0) - (d == 1)), ny = y + step * ((d == 2) - (d == 3));
                    edge = ink[size_t(ny * side + nx)] != 0;
                }
            if (edge)
                put(x, y, black);
        }
}
} // namespace

void PaintLeathers(sLiveryImage& image, const float* const colours[kLeathersPaints], int number)
{
    const auto byte = [](float c) { return uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    uint8_t texels[kLeathersPaints][4];
    for (int slot = 0; slot < kLeathersPaints; ++slot)
        for (int c = 0; c < 4; ++c)
            texels[slot][c] = c < 3 ? byte(colours[slot][c]) : 255;
    const int perRow = kLeathersPaletteSide / kLeathersBlock;
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
        {
            const int slot = x < kLeathersPaletteSide && y < kLeathersPaletteSide
                                 ? (y / kLeathersBlock) * perRow + x / kLeathersBlock
                                 : -1;
            std::memcpy(image.At(x, y), texels[slot >= 0 && slot < kLeathersPaints ? slot : 0], 4);
        }
    PaintNumber(image, number, colours[0], colours[1]);
}
