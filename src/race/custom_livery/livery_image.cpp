#include "race/custom_livery/livery_image.h"

#include <algorithm>

void sLiveryImage::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    for (size_t i = 0; i + 3 < mRgba.size(); i += 4)
        mRgba[i] = r, mRgba[i + 1] = g, mRgba[i + 2] = b, mRgba[i + 3] = a;
}
