#pragma once
// Bounded reading of the shader, material and register files from memory. Every read checks the bytes left;
// a read past the end sets the failed flag and yields zeros, so a reader can test once per record.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cShaderBytes
{
public:
    explicit cShaderBytes(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    uint32_t ReadU32();
    int32_t ReadI32() { return int32_t(ReadU32()); }
    float ReadFloat();
    /// Copies count bytes, or fails and leaves out untouched.
    bool ReadBytes(void* out, size_t count);
    std::span<const uint8_t> Take(size_t count);
    bool Skip(size_t count);
    /// A counted string: length L with the terminator, L bytes, then L AND 3 bytes of padding. A string of
    /// bufferSize bytes or more is skipped whole and read as empty. The text ends at its first zero.
    std::string ReadCountedString(uint32_t bufferSize);

    size_t Left() const { return mFailed ? 0 : mBytes.size() - mPosition; }
    size_t Position() const { return mPosition; }
    bool Failed() const { return mFailed; }
    void Fail() { mFailed = true; }

private:
    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
    bool mFailed = false;
};

/// The whole of a file through the file library; false when it does not open (quietly when asked).
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, bool quiet);

/// Little-endian writing of the same forms, for the data builder and tests.
class cShaderByteWriter
{
public:
    void U32(uint32_t value);
    void I32(int32_t value) { U32(uint32_t(value)); }
    void Float(float value);
    void Bytes(const void* data, size_t count);
    /// Writes the text with its terminator as a counted string.
    void CountedString(const std::string& text);

    const std::vector<uint8_t>& Data() const { return mData; }
    std::vector<uint8_t>& Data() { return mData; }

private:
    std::vector<uint8_t> mData;
};
