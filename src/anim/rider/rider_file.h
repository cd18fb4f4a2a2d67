#pragma once
// The rider's animation files are small and read whole: the skeleton, the pose tables and the compressed
// clips. Each is parsed from its image, and every count and offset is checked against the bytes present
// before anything is sized from it.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

/// Reads the whole file named by a path of the file library. False, with an error naming the file, when it
/// cannot be opened or read.
bool ReadRiderFile(const char* path, std::vector<uint8_t>& bytes, std::string& error);
/// How errors name a file: its path and, when its mount translates it, where that leads (the archive or
/// folder that holds it).
std::string RiderFileName(const char* path);

/// A bounded little-endian reader over a file image: a read past the end gives 0 and marks the reader
/// failed, so that a damaged file is refused instead of read beyond its block.
class cRiderFileReader
{
public:
    explicit cRiderFileReader(std::span<const uint8_t> image) : mImage(image) {}

    int32_t I32() { return static_cast<int32_t>(Bits(4)); }
    uint32_t U32() { return Bits(4); }
    int16_t I16() { return static_cast<int16_t>(Bits(2)); }
    float F32()
    {
        const uint32_t bits = Bits(4);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    std::span<const uint8_t> Bytes(size_t count)
    {
        if (count > Remaining())
        {
            mFailed = true;
            mOffset = mImage.size();
            return {};
        }
        const std::span<const uint8_t> out = mImage.subspan(mOffset, count);
        mOffset += count;
        return out;
    }
    size_t Remaining() const { return mImage.size() - mOffset; }
    bool Failed() const { return mFailed; }

private:
    uint32_t Bits(size_t width)
    {
        const std::span<const uint8_t> b = Bytes(width);
        uint32_t v = 0;
        for (size_t i = 0; i < b.size(); ++i)
            v |= uint32_t(b[i]) << (8 * i);
        return v;
    }

    std::span<const uint8_t> mImage;
    size_t mOffset = 0;
    bool mFailed = false;
};
