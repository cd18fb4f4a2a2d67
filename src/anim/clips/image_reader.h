#pragma once
// Bounded little-endian reads from a file image held in memory. Every read says whether it fits; a read
// that does not fit yields zero and fails, so a loader can check a whole table's extent once and then read.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace Vetrin
{

class cImageReader
{
public:
    explicit cImageReader(std::span<const uint8_t> image) : mImage(image) {}

    size_t Size() const { return mImage.size(); }
    /// True when count records of size bytes starting at offset lie inside the image.
    bool Fits(uint64_t offset, uint64_t count, uint64_t size) const
    {
        return offset <= mImage.size() && (size == 0 || count <= (mImage.size() - offset) / size);
    }

    template <class T>
    T Read(uint64_t offset) const
    {
        static_assert(std::endian::native == std::endian::little, "files are little-endian");
        T value{};
        if (Fits(offset, 1, sizeof(T)))
            std::memcpy(&value, mImage.data() + offset, sizeof(T));
        return value;
    }
    uint32_t U32(uint64_t offset) const { return Read<uint32_t>(offset); }
    int32_t I32(uint64_t offset) const { return Read<int32_t>(offset); }
    uint16_t U16(uint64_t offset) const { return Read<uint16_t>(offset); }
    int16_t I16(uint64_t offset) const { return Read<int16_t>(offset); }
    float F32(uint64_t offset) const { return Read<float>(offset); }
    const uint8_t* At(uint64_t offset) const { return mImage.data() + offset; }

private:
    std::span<const uint8_t> mImage;
};

} // namespace Vetrin
