#pragma once
// Image headers are appended to a growable byte array and taken back from its end, last written first read.

#include <cstddef>
#include <cstdint>
#include <vector>

class cImageHeaderReader
{
public:
    /// Reads backwards from the end of the size bytes at data.
    cImageHeaderReader(const uint8_t* data, size_t size) : mData(data), mLeft(size) {}

    /// 0 once the bytes are used up; Failed() then tells.
    uint8_t TakeByte();
    /// A 32-bit value written lowest byte first.
    uint32_t TakeU32();
    size_t Left() const { return mLeft; }
    bool Failed() const { return mFailed; }

private:
    const uint8_t* mData;
    size_t mLeft;
    bool mFailed = false;
};

void AppendHeaderU32(std::vector<uint8_t>& bytes, uint32_t value);
