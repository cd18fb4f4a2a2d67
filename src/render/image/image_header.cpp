#include "render/image/image_header.h"

uint8_t cImageHeaderReader::TakeByte()
{
    if (mLeft == 0)
    {
        mFailed = true;
        return 0;
    }
    return mData[--mLeft];
}

uint32_t cImageHeaderReader::TakeU32()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | TakeByte();
    return value;
}

void AppendHeaderU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}
