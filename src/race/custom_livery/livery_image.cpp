#include "race/custom_livery/livery_image.h"

#include <algorithm>
#include <cstring>

void sLiveryImage::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // One word a texel: the bytes in memory order whatever the machine's.
    const uint8_t texel[4] = {r, g, b, a};
    uint32_t word;
    std::memcpy(&word, texel, 4);
    const size_t count = mRgba.size() / 4;
    uint8_t* out = mRgba.data();
    for (size_t i = 0; i < count; ++i)
        std::memcpy(out + i * 4, &word, 4);
}
