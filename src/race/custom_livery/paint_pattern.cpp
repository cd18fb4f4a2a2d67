#include "race/custom_livery/paint_pattern.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Seven-segment race digits, segments a to g.
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

struct sPainter
{
    sLiveryImage& mImage;
    void Set(int x, int y, const float c[3])
    {
        x = ((x % mImage.mWidth) + mImage.mWidth) % mImage.mWidth;
        if (y < 0 || y >= mImage.mHeight)
            return;
        uint8_t* p = mImage.At(x, y);
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        p[3] = 255;
    }
};

/// Draws a number upright on a side panel: the glyph's up runs along +u (right side) or -u (left),
/// its right towards the back or the front of the bike.
void DrawNumber(sPainter& painter, int number, float cu, float cv, float height, bool rightSide, const float ink[3])
{
    const std::string text = std::to_string(number);
    const float digitW = height * 0.55f, gap = height * 0.15f, stroke = height * 0.16f;
    const float total = float(text.size()) * digitW + float(text.size() - 1) * gap;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const uint8_t seg = kDigitSegments[text[i] - '0'];
        const float left = -0.5f * total + float(i) * (digitW + gap);
        // Segment rectangles in glyph space (x right from left, y up from the bottom).
        const float boxes[7][4] = {{0, height - stroke, digitW, height},
                                   {digitW - stroke, 0.5f * height, digitW, height},
                                   {digitW - stroke, 0, digitW, 0.5f * height},
                                   {0, 0, digitW, stroke},
                                   {0, 0, stroke, 0.5f * height},
                                   {0, 0.5f * height, stroke, height},
                                   {0, 0.5f * (height - stroke), digitW, 0.5f * (height + stroke)}};
        for (int s = 0; s < 7; ++s)
        {
            if (!(seg & (1 << s)))
                continue;
            for (float gy = boxes[s][1]; gy < boxes[s][3]; gy += 0.5f)
                for (float gx = boxes[s][0]; gx < boxes[s][2]; gx += 0.5f)
                {
                    const float along = left + gx, up = gy - 0.5f * height;
                    // The race and menu cameras mirror x: seen from the bike's +x side its nose lies to the
                    // left, so the text runs towards the tail (rising v) there and towards the nose on the
                    // other side.
                    const float u = rightSide ? cu + up : cu - up;
                    const float v = rightSide ? cv + along : cv - along;
                    painter.Set(int(u), int(v), ink);
                }
        }
    }
}

} // namespace

void PaintPattern(sLiveryImage& image, const float base[3], const float stripe[3], int number)
{
    const uint32_t kSize = uint32_t(image.mWidth);
    sPainter painter{image};
    const float black[3] = {0.05f, 0.05f, 0.06f}, lamp[3] = {1.0f, 1.0f, 0.88f};
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
        {
            const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
            const float* c = base;
            // A stripe over the top from nose to tail, and a swept band low on each side of the fairing.
            if (std::fabs(u - 0.5f) < 0.035f)
                c = stripe;
            const float sweep = 0.13f + 0.16f * v;
            if (v < 0.5f && (std::fabs(u - sweep) < 0.025f || std::fabs((1.0f - u) - sweep) < 0.025f))
                c = stripe;
            // The belly pan dark.
            if (u < 0.07f || u > 0.93f)
                c = black;
            painter.Set(int(x), int(y), c);
        }
    // Head lamps either side of a dark intake at the nose.
    for (float cu : {0.40f, 0.60f})
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -14; dx <= 14; ++dx)
                if (float(dx * dx) / 196.0f + float(dy * dy) / 64.0f <= 1.0f)
                    painter.Set(int(cu * kSize) + dx, int(0.05f * kSize) + dy, lamp);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -9; dx <= 9; ++dx)
            painter.Set(int(0.5f * kSize) + dx, int(0.03f * kSize) + dy, black);
    // Invented sponsor marks: a chevron badge on the tank's sides.
    for (float cu : {0.29f, 0.71f})
        for (int i = 0; i < 16; ++i)
            for (int t = 0; t < 3; ++t)
            {
                const int x = int(cu * kSize) + i - 8, y = int(0.62f * kSize) + std::abs(i - 8) / 2 + t;
                painter.Set(x, y, stripe);
            }
    PaintNumberPanels(image, number);
}

void PaintNumberPanels(sLiveryImage& image, int number)
{
    if (number <= 0)
        return;
    const float kSize = float(image.mWidth);
    sPainter painter{image};
    // The panel's rim is dark grey, so that a white panel still stands out on light paint.
    const float white[3] = {0.96f, 0.96f, 0.96f}, black[3] = {0.05f, 0.05f, 0.06f}, rim[3] = {0.28f, 0.28f, 0.3f};
    // Rounded panels on the flat of both sides of the fairing and of the tail (centre in the sheet, half
    // extents and the digits' largest height in texels of a 256 sheet). The fairing's panels lie between
    // the head lamps' ends (v 0.17 on the championship bike, 0.20 on the street bike) and the vents behind
    // the front wheel (from v 0.35 and 0.42).
    const struct
    {
        float mU, mV, mHalfU, mHalfV, mHeight;
        bool mRight;
    } panels[] = {{0.27f, 0.273f, 20.0f, 17.0f, 26.0f, true},
                  {0.73f, 0.273f, 20.0f, 17.0f, 26.0f, false},
                  {0.30f, 0.86f, 15.0f, 15.0f, 18.0f, true},
                  {0.70f, 0.86f, 15.0f, 15.0f, 18.0f, false}};
    const std::string digits = std::to_string(number % 1000);
    const float widthPerHeight = float(digits.size()) * 0.55f + float(digits.size() - 1) * 0.15f;
    const float scale = kSize / 256.0f, rimWidth = 2.0f * scale;
    for (const auto& p : panels)
    {
        const float cu = p.mU * kSize, cv = p.mV * kSize, hu = p.mHalfU * scale, hv = p.mHalfV * scale;
        const float round = 0.4f * std::min(hu, hv);
        // Inside the rounded panel shrunk by inset texels on every side.
        const auto inside = [&](int dx, int dy, float inset) {
            const float r = round - inset;
            const float ox = std::max(0.0f, std::fabs(float(dx)) - (hu - round)),
                        oy = std::max(0.0f, std::fabs(float(dy)) - (hv - round));
            return ox * ox + oy * oy <= r * r;
        };
        for (int dy = -int(hv); dy <= int(hv); ++dy)
            for (int dx = -int(hu); dx <= int(hu); ++dx)
                if (inside(dx, dy, 0.0f))
                    painter.Set(int(cu) + dx, int(cv) + dy, inside(dx, dy, rimWidth) ? white : rim);
        // The digits fit inside the rim along the panel's length, with a margin each end.
        const float height = std::min(p.mHeight * scale, (2.0f * (hv - rimWidth) - 3.0f * scale) / widthPerHeight);
        DrawNumber(painter, number % 1000, cu, cv, height, p.mRight, black);
    }
}
