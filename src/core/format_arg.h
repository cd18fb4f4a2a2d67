#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Core
{
class cStringBase;
}

/// One argument of the formatter, kept with its type: a directive can never read past the arguments it was
/// given, nor take a number for a text. Missing or mismatched arguments format as 0 or as an empty text.
struct sFormatArg
{
    enum class eType : uint8_t
    {
        None,
        Signed,
        Unsigned,
        Double,
        Text,
        Pointer,
        Count8,  ///< Target of %n, a signed 8-bit counter
        Count16, ///< Target of %n, a signed 16-bit counter
        Count32, ///< Target of %n, a signed 32-bit counter
    };

    eType mType = eType::None;
    union {
        int64_t mSigned = 0;
        uint64_t mUnsigned;
        double mDouble;
        const char* mText; ///< UTF-8, NUL-terminated; null formats as the empty text
        const void* mPointer;
        void* mCount;
    };

    constexpr sFormatArg() = default;
    constexpr sFormatArg(bool v) : mType(eType::Signed), mSigned(v ? 1 : 0) {}
    constexpr sFormatArg(char v) : mType(eType::Signed), mSigned(v) {}
    constexpr sFormatArg(signed char v) : mType(eType::Signed), mSigned(v) {}
    constexpr sFormatArg(short v) : mType(eType::Signed), mSigned(v) {}
    constexpr sFormatArg(int v) : mType(eType::Signed), mSigned(v) {}
    constexpr sFormatArg(long v) : mType(eType::Signed), mSigned(v) {}
    constexpr sFormatArg(long long v) : mType(eType::Signed), mSigned(v) {}
    constexpr sFormatArg(unsigned char v) : mType(eType::Unsigned), mUnsigned(v) {}
    constexpr sFormatArg(unsigned short v) : mType(eType::Unsigned), mUnsigned(v) {}
    constexpr sFormatArg(unsigned int v) : mType(eType::Unsigned), mUnsigned(v) {}
    constexpr sFormatArg(unsigned long v) : mType(eType::Unsigned), mUnsigned(v) {}
    constexpr sFormatArg(unsigned long long v) : mType(eType::Unsigned), mUnsigned(v) {}
    constexpr sFormatArg(char16_t v) : mType(eType::Unsigned), mUnsigned(v) {}
    constexpr sFormatArg(char32_t v) : mType(eType::Unsigned), mUnsigned(v) {}
    constexpr sFormatArg(float v) : mType(eType::Double), mDouble(v) {}
    constexpr sFormatArg(double v) : mType(eType::Double), mDouble(v) {}
    constexpr sFormatArg(const char* v) : mType(eType::Text), mText(v) {}
    constexpr sFormatArg(std::nullptr_t) : mType(eType::Text), mText(nullptr) {}
    sFormatArg(const Core::cStringBase& v);
    constexpr sFormatArg(signed char* v) : mType(eType::Count8), mCount(v) {}
    constexpr sFormatArg(short* v) : mType(eType::Count16), mCount(v) {}
    constexpr sFormatArg(int* v) : mType(eType::Count32), mCount(v) {}

    template <typename E>
    requires std::is_enum_v<E>
    constexpr sFormatArg(E v) : sFormatArg(static_cast<std::underlying_type_t<E>>(v)) {}

    template <typename T>
    requires(!std::is_same_v<std::remove_const_t<T>, char> && !std::is_same_v<T, signed char> &&
             !std::is_same_v<T, short> && !std::is_same_v<T, int>) constexpr sFormatArg(T* v)
        : mType(eType::Pointer), mPointer(v)
    {
    }

    /// The value as a 64-bit integer: numbers convert, texts and missing arguments give 0.
    int64_t AsInt64() const;
    uint64_t AsUInt64() const { return static_cast<uint64_t>(AsInt64()); }
    double AsDouble() const;
    /// The text of a text argument; every other kind gives the empty text.
    const char* AsText() const { return mType == eType::Text && mText ? mText : ""; }
};
