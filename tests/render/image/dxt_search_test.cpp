// The colour encoder skips repeated pairs and tries a likely pair first; whatever it skips, it must choose
// exactly what the plain search over all 120 pairs in order chooses, ties included.

#include "render/image/dxt_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <utility>

namespace
{

void PlainSearch(const Dxt::BlockPixels& px, bool allowThree, uint8_t* out)
{
    bool three = false;
    for (int p = 0; p < 16; ++p)
        three = three || (allowThree && px[p][3] < 128);
    uint32_t bestError = std::numeric_limits<uint32_t>::max();
    uint16_t bestE[2] = {0, 0};
    uint32_t bestIdx = 0;
    for (int i = 0; i < 15; ++i)
    {
        for (int j = 15; j > i; --j)
        {
            int a[3] = {px[i][0] & 0xF8, px[i][1] & 0xFC, px[i][2] & 0xF8};
            int b[3] = {px[j][0] & 0xF8, px[j][1] & 0xFC, px[j][2] & 0xF8};
            uint16_t e0 = Dxt::Pack565(a[0], a[1], a[2]), e1 = Dxt::Pack565(b[0], b[1], b[2]);
            if (e0 == e1)
                e1 != 0 ? --e1 : ++e0;
            if ((e0 < e1) != three)
            {
                std::swap(e0, e1);
                std::swap(a, b);
            }
            int pal[4][3];
            for (int k = 0; k < 3; ++k)
            {
                pal[0][k] = a[k];
                pal[1][k] = b[k];
                pal[2][k] = three ? (a[k] + b[k]) / 2 : (2 * a[k] + b[k]) / 3;
                pal[3][k] = (a[k] + 2 * b[k]) / 3;
            }
            uint32_t error = 0, idx = 0;
            for (int p = 0; p < 16; ++p)
            {
                if (three && px[p][3] < 128)
                {
                    idx |= 3u << (2 * p);
                    continue;
                }
                uint32_t bd = std::numeric_limits<uint32_t>::max();
                int be = 0;
                for (int e = 0; e < (three ? 3 : 4); ++e)
                {
                    const int dr = px[p][0] - pal[e][0], dg = px[p][1] - pal[e][1], db = px[p][2] - pal[e][2];
                    const uint32_t d = uint32_t(dr * dr + dg * dg + db * db);
                    if (d < bd)
                        bd = d, be = e;
                }
                idx |= uint32_t(be) << (2 * p);
                error += bd * px[p][3];
            }
            if (error < bestError)
            {
                bestError = error;
                bestE[0] = e0;
                bestE[1] = e1;
                bestIdx = idx;
            }
        }
    }
    out[0] = uint8_t(bestE[0]), out[1] = uint8_t(bestE[0] >> 8);
    out[2] = uint8_t(bestE[1]), out[3] = uint8_t(bestE[1] >> 8);
    for (int r = 0; r < 4; ++r)
        out[4 + r] = uint8_t(bestIdx >> (8 * r));
}

} // namespace

TEST(DxtSearch, ChoosesWhatThePlainSearchChooses)
{
    std::mt19937 random(7);
    // Few distinct colours make ties and repeated pairs common; some blocks have many.
    for (int round = 0; round < 20000; ++round)
    {
        const int palette = 1 + int(random() % (round % 3 == 0 ? 16 : 4));
        uint8_t colours[16][4];
        for (auto& c : colours)
            for (int k = 0; k < 4; ++k)
                c[k] = uint8_t(random() % (round % 2 ? 256 : 24) * (round % 2 ? 1 : 10));
        Dxt::BlockPixels px;
        for (int p = 0; p < 16; ++p)
        {
            std::memcpy(px[p], colours[random() % palette], 4);
            if (round % 5 != 0)
                px[p][3] = 255;
        }
        for (bool allowThree : {true, false})
        {
            uint8_t got[8], want[8];
            Dxt::EncodeColour(px, allowThree, got);
            PlainSearch(px, allowThree, want);
            ASSERT_EQ(0, std::memcmp(got, want, 8)) << "round " << round << (allowThree ? " DXT1" : "");
        }
    }
}
