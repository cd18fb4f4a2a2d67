#pragma once
// Little-endian reading and writing of the sound files. The reader never reads past its span: a read that
// does not fit marks the reader as failed and yields zeros, so a parser can check once at the end of a record.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Sound
{

class cByteReader
{
public:
    explicit cByteReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    bool Failed() const { return mFailed; }
    size_t Position() const { return mPosition; }
    size_t Remaining() const { return mFailed ? 0 : mBytes.size() - mPosition; }

    bool Read(void* out, size_t size)
    {
        if (mFailed || size > mBytes.size() - mPosition)
        {
            mFailed = true;
            std::memset(out, 0, size);
            return false;
        }
        std::memcpy(out, mBytes.data() + mPosition, size);
        mPosition += size;
        return true;
    }
    uint8_t U8() { return Get<uint8_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t I32() { return Get<int32_t>(); }
    float F32() { return Get<float>(); }

    /// A string stored as a 16-bit length and its bytes.
    std::string String()
    {
        const uint16_t length = U16();
        std::string text(length, '\0');
        if (!Read(text.data(), length))
            text.clear();
        return text;
    }

private:
    template <typename T>
    T Get()
    {
        uint8_t raw[sizeof(T)];
        Read(raw, sizeof(T));
        T value;
        std::memcpy(&value, raw, sizeof(T)); // the game runs on little-endian machines only
        return value;
    }

    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
    bool mFailed = false;
};

class cByteWriter
{
public:
    std::vector<uint8_t>& Bytes() { return mBytes; }

    void Write(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        mBytes.insert(mBytes.end(), bytes, bytes + size);
    }
    void U8(uint8_t value) { Write(&value, 1); }
    void U16(uint16_t value) { Write(&value, 2); }
    void U32(uint32_t value) { Write(&value, 4); }
    void I32(int32_t value) { Write(&value, 4); }
    void F32(float value) { Write(&value, 4); }
    void String(std::string_view text)
    {
        U16(static_cast<uint16_t>(text.size()));
        Write(text.data(), text.size());
    }
    void PatchU32(size_t offset, uint32_t value) { std::memcpy(mBytes.data() + offset, &value, 4); }

private:
    std::vector<uint8_t> mBytes;
};

} // namespace Sound
