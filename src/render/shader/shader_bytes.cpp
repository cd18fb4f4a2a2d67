#include "render/shader/shader_bytes.h"

#include "storage/files/handles.h"

#include <cstring>

uint32_t cShaderBytes::ReadU32()
{
    uint8_t b[4] = {};
    if (!ReadBytes(b, 4))
        return 0;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float cShaderBytes::ReadFloat()
{
    const uint32_t bits = ReadU32();
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

bool cShaderBytes::ReadBytes(void* out, size_t count)
{
    if (mFailed || count > mBytes.size() - mPosition)
    {
        mFailed = true;
        return false;
    }
    if (count)
        std::memcpy(out, mBytes.data() + mPosition, count);
    mPosition += count;
    return true;
}

std::span<const uint8_t> cShaderBytes::Take(size_t count)
{
    if (mFailed || count > mBytes.size() - mPosition)
    {
        mFailed = true;
        return {};
    }
    const auto part = mBytes.subspan(mPosition, count);
    mPosition += count;
    return part;
}

bool cShaderBytes::Skip(size_t count)
{
    Take(count);
    return !mFailed;
}

std::string cShaderBytes::ReadCountedString(uint32_t bufferSize)
{
    const uint32_t length = ReadU32();
    const size_t stored = size_t(length) + (length & 3);
    const std::span<const uint8_t> bytes = Take(stored);
    if (mFailed || length >= bufferSize)
        return {};
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    return std::string(text, strnlen(text, length));
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, bool quiet)
{
    Loader loader;
    if (quiet ? !loader.OpenQuiet(path) : !loader.Open(path))
        return false;
    bytes.resize(loader.Remaining());
    bytes.resize(loader.Read(bytes.data(), uint32_t(bytes.size())));
    return true;
}

void cShaderByteWriter::U32(uint32_t value)
{
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Bytes(b, 4);
}

void cShaderByteWriter::Float(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    U32(bits);
}

void cShaderByteWriter::Bytes(const void* data, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(data);
    mData.insert(mData.end(), p, p + count);
}

void cShaderByteWriter::CountedString(const std::string& text)
{
    const uint32_t length = uint32_t(text.size() + 1);
    U32(length);
    Bytes(text.c_str(), length);
    mData.insert(mData.end(), length & 3, 0);
}
