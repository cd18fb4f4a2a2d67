#pragma once

// Text built up piece by piece in a fixed buffer of 1024 bytes. What does not fit is dropped, cut at a whole
// UTF-8 character; the text is always terminated.

#include <cstddef>
#include <cstdint>

class cTextStream
{
public:
    static constexpr size_t kSize = 1024;

    cTextStream& operator<<(char c);
    cTextStream& operator<<(int8_t v) { return AppendSigned(v); }
    cTextStream& operator<<(int16_t v) { return AppendSigned(v); }
    cTextStream& operator<<(int32_t v) { return AppendSigned(v); }
    cTextStream& operator<<(int64_t v) { return AppendSigned(v); }
    cTextStream& operator<<(uint8_t v) { return AppendUnsigned(v); }
    cTextStream& operator<<(uint16_t v) { return AppendUnsigned(v); }
    cTextStream& operator<<(uint32_t v) { return AppendUnsigned(v); }
    cTextStream& operator<<(uint64_t v) { return AppendUnsigned(v); }
    /// In the formatter's fixed-point form (about eight characters).
    cTextStream& operator<<(double v);
    cTextStream& operator<<(float v) { return *this << static_cast<double>(v); }
    cTextStream& operator<<(const char* text);

    const char* Text() const { return mBuffer; }
    size_t Position() const { return mPosition; }
    void Clear();

private:
    cTextStream& AppendSigned(int64_t v);
    cTextStream& AppendUnsigned(uint64_t v);

    char mBuffer[kSize] = {};
    size_t mPosition = 0;
};
