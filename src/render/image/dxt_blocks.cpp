#include "render/image/dxt_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace Dxt
{

namespace
{

uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

/// Expanded by f x 255 / max, rounded down (not by repeating the high bits).
void Expand565(uint16_t c, int out[3])
{
    out[0] = (c >> 11) * 255 / 31;
    out[1] = ((c >> 5) & 63) * 255 / 63;
    out[2] = (c & 31) * 255 / 31;
}

} // namespace

void DecodeColour(const uint8_t* block, bool fourColourOnly, BlockPixels& out)
{
    const uint16_t c0 = ReadU16(block), c1 = ReadU16(block + 2);
    int colour[4][4];
    Expand565(c0, colour[0]);
    Expand565(c1, colour[1]);
    colour[0][3] = colour[1][3] = colour[2][3] = colour[3][3] = 255;
    if (c1 < c0 || fourColourOnly)
    {
        for (int c = 0; c < 3; ++c)
        {
            colour[2][c] = (2 * colour[0][c] + colour[1][c]) / 3;
            colour[3][c] = (colour[0][c] + 2 * colour[1][c]) / 3;
        }
    }
    else
    {
        for (int c = 0; c < 3; ++c)
        {
            colour[2][c] = (colour[0][c] + colour[1][c]) / 2;
            colour[3][c] = 0;
        }
        colour[3][3] = 0;
    }
    for (int p = 0; p < kBlockPixels; ++p)
    {
        const int index = (block[4 + p / 4] >> (2 * (p % 4))) & 3;
        for (int c = 0; c < 4; ++c)
            out[p][c] = uint8_t(colour[index][c]);
    }
}

void DecodeExplicitAlpha(const uint8_t* block, BlockPixels& out)
{
    for (int p = 0; p < kBlockPixels; ++p)
        out[p][3] = uint8_t(((block[p / 2] >> (4 * (p % 2))) & 15) * 17);
}

void AlphaTable(int a0, int a1, int table[8])
{
    table[0] = a0;
    table[1] = a1;
    if (a0 > a1)
    {
        for (int i = 1; i <= 6; ++i)
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (int i = 1; i <= 4; ++i)
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, BlockPixels& out)
{
    int table[8];
    AlphaTable(block[0], block[1], table);
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int p = 0; p < kBlockPixels; ++p)
        out[p][3] = uint8_t(table[(bits >> (3 * p)) & 7]);
}

void EncodeExplicitAlpha(const BlockPixels& pixels, uint8_t* block)
{
    std::memset(block, 0, 8);
    for (int p = 0; p < kBlockPixels; ++p)
        block[p / 2] |= uint8_t((pixels[p][3] >> 4) << (4 * (p % 2)));
}

void EncodeInterpolatedAlpha(const BlockPixels& pixels, uint8_t* block)
{
    bool hasZero = false, hasFull = false;
    int lo = 255, hi = 0;
    for (int p = 0; p < kBlockPixels; ++p)
    {
        const int a = pixels[p][3];
        if (a == 0)
            hasZero = true;
        else if (a == 255)
            hasFull = true;
        else
        {
            lo = a < lo ? a : lo;
            hi = a > hi ? a : hi;
        }
    }
    if (lo >= hi)
    {
        lo = hi;
        hi = hi + 1;
    }
    const bool eightValues = !hasZero && !hasFull;
    const int a0 = eightValues ? hi : lo, a1 = eightValues ? lo : hi;
    int table[8];
    AlphaTable(a0, a1, table);
    uint64_t bits = 0;
    for (int p = 0; p < kBlockPixels; ++p)
    {
        const int a = pixels[p][3];
        int best = 0, bestDiff = std::abs(table[0] - a);
        for (int e = 7; e >= 1 && bestDiff != 0; --e)
        {
            const int diff = std::abs(table[e] - a);
            if (diff < bestDiff)
            {
                best = e;
                bestDiff = diff;
            }
        }
        bits |= uint64_t(best) << (3 * p);
    }
    block[0] = uint8_t(a0);
    block[1] = uint8_t(a1);
    for (int i = 0; i < 6; ++i)
        block[2 + i] = uint8_t(bits >> (8 * i));
}

namespace
{

struct sCandidate
{
    int mA[3], mB[3];  ///< The two colours, cut to 5:6:5 precision
    uint16_t mE0, mE1; ///< The endpoints as stored
};

/// The stored endpoints of a pair, ordered for the mode (colour 0 > colour 1 for four colours).
sCandidate MakeCandidate(const int* a, const int* b, bool threeColour)
{
    sCandidate c;
    for (int k = 0; k < 3; ++k)
        c.mA[k] = a[k], c.mB[k] = b[k];
    c.mE0 = Pack565(a[0], a[1], a[2]);
    c.mE1 = Pack565(b[0], b[1], b[2]);
    if (c.mE0 == c.mE1)
    {
        if (c.mE1 != 0)
            --c.mE1;
        else
            ++c.mE0;
    }
    if ((c.mE0 < c.mE1) != threeColour)
    {
        std::swap(c.mE0, c.mE1);
        for (int k = 0; k < 3; ++k)
            std::swap(c.mA[k], c.mB[k]);
    }
    return c;
}

/// The alpha-weighted error of the candidate, or a value above limit as soon as it passes it; the indices
/// are written only for a full evaluation.
template <bool threeColour>
uint32_t Evaluate(const sCandidate& c, const BlockPixels& pixels, uint32_t limit, uint32_t& indices)
{
    int palette[4][3];
    for (int k = 0; k < 3; ++k)
    {
        palette[0][k] = c.mA[k];
        palette[1][k] = c.mB[k];
        if (threeColour)
            palette[2][k] = (c.mA[k] + c.mB[k]) / 2;
        else
        {
            palette[2][k] = (2 * c.mA[k] + c.mB[k]) / 3;
            palette[3][k] = (c.mA[k] + 2 * c.mB[k]) / 3;
        }
    }
    constexpr int entries = threeColour ? 3 : 4;
    uint32_t error = 0, packed = 0;
    for (int p = 0; p < kBlockPixels; ++p)
    {
        const uint8_t* px = pixels[p];
        if (threeColour && px[3] < 128)
        {
            packed |= 3u << (2 * p);
            continue;
        }
        int best = 0;
        uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
        for (int e = 0; e < entries; ++e)
        {
            const int dr = px[0] - palette[e][0], dg = px[1] - palette[e][1], db = px[2] - palette[e][2];
            const uint32_t d = uint32_t(dr * dr + dg * dg + db * db);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = e;
            }
        }
        packed |= uint32_t(best) << (2 * p);
        error += bestDistance * px[3];
        if (error > limit)
            return error;
    }
    indices = packed;
    return error;
}

} // namespace

void EncodeColour(const BlockPixels& pixels, bool allowThreeColour, uint8_t* block)
{
    bool threeColour = false;
    int cut[kBlockPixels][3];
    // Each pixel's first pixel of the same cut colour: a pair's result depends only on its two cut colours,
    // so a pair already tried is never tried again.
    int first[kBlockPixels];
    uint16_t tried[kBlockPixels] = {};
    int darkest = 0, brightest = 0, lowKey = 1 << 30, highKey = -1;
    for (int p = 0; p < kBlockPixels; ++p)
    {
        if (allowThreeColour && pixels[p][3] < 128)
            threeColour = true;
        cut[p][0] = pixels[p][0] & 0xF8;
        cut[p][1] = pixels[p][1] & 0xFC;
        cut[p][2] = pixels[p][2] & 0xF8;
        first[p] = p;
        for (int q = 0; q < p; ++q)
        {
            if (cut[q][0] == cut[p][0] && cut[q][1] == cut[p][1] && cut[q][2] == cut[p][2])
            {
                first[p] = first[q];
                break;
            }
        }
        const int key = 2 * cut[p][0] + 4 * cut[p][1] + cut[p][2];
        if (key < lowKey)
            lowKey = key, darkest = p;
        if (key > highKey)
            highKey = key, brightest = p;
    }
    // Candidates are ranked by their place in the search order (i rising, j falling from 15); the lowest error
    // wins and, among equal errors, the earliest place. Trying the darkest and brightest pixels first usually
    // gives a low error at once, so that most other candidates are abandoned after a few pixels.
    auto place = [](int i, int j) { return i * kBlockPixels + (kBlockPixels - 1 - j); };
    uint32_t bestError = std::numeric_limits<uint32_t>::max();
    int bestPlace = std::numeric_limits<int>::max();
    sCandidate best{};
    uint32_t bestIndices = 0;
    int bestU = -1, bestV = -1;
    auto tryPair = [&](int i, int j) {
        const int u = first[i], v = first[j];
        if ((tried[u] >> v) & 1)
        {
            // The same colours met earlier in the order than where they were first tried: the winner's place
            // is its first one.
            if ((u == bestU && v == bestV) || (u == bestV && v == bestU))
                bestPlace = std::min(bestPlace, place(i, j));
            return;
        }
        tried[u] |= uint16_t(1u << v);
        tried[v] |= uint16_t(1u << u);
        const sCandidate candidate = MakeCandidate(cut[i], cut[j], threeColour);
        uint32_t indices = 0;
        const uint32_t error = threeColour ? Evaluate<true>(candidate, pixels, bestError, indices)
                                           : Evaluate<false>(candidate, pixels, bestError, indices);
        if (error < bestError || (error == bestError && place(i, j) < bestPlace))
        {
            bestError = error;
            bestPlace = place(i, j);
            bestU = u;
            bestV = v;
            best = candidate;
            bestIndices = indices;
        }
    };
    if (first[darkest] != first[brightest])
        tryPair(std::min(darkest, brightest), std::max(darkest, brightest));
    for (int i = 0; i < kBlockPixels - 1; ++i)
    {
        for (int j = kBlockPixels - 1; j > i; --j)
        {
            // Nothing later in the order can beat an error of 0.
            if (bestError == 0 && place(i, j) > bestPlace)
                break;
            tryPair(i, j);
        }
        if (bestError == 0 && place(i, i + 1) > bestPlace)
            break;
    }
    WriteU16(block, best.mE0);
    WriteU16(block + 2, best.mE1);
    for (int row = 0; row < 4; ++row)
        block[4 + row] = uint8_t(bestIndices >> (8 * row));
}

} // namespace Dxt
