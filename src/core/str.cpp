#include "core/str.h"

#include <cstring>

#include "core/utf8.h"

int32_t StrLength(const char* text)
{
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

int32_t StrCompare(const char* a, const char* b)
{
    return StrCompareN(a, b, SIZE_MAX);
}

int32_t StrCompareN(const char* a, const char* b, size_t n)
{
    const auto* ua = reinterpret_cast<const uint8_t*>(a ? a : "");
    const auto* ub = reinterpret_cast<const uint8_t*>(b ? b : "");
    for (size_t i = 0; i < n; ++i)
    {
        if (ua[i] != ub[i])
            return static_cast<int32_t>(ua[i]) - static_cast<int32_t>(ub[i]);
        if (ua[i] == 0)
            return 0;
    }
    return 0;
}

int32_t StrCopy(char* destination, size_t destinationSize, const char* source)
{
    return Utf8CopyBounded(destination, destinationSize, source, SIZE_MAX);
}

int32_t StrCopyN(char* destination, const char* source, size_t n)
{
    return Utf8CopyBounded(destination, n, source, SIZE_MAX);
}

void StrCopyMax(char* destination, const char* source, size_t n)
{
    size_t i = 0;
    for (; source && i < n && source[i]; ++i)
        destination[i] = source[i];
    if (i < n)
        destination[i] = 0;
}

int32_t StrAppend(char* destination, size_t destinationSize, const char* source)
{
    return StrAppendN(destination, destinationSize, source, SIZE_MAX);
}

int32_t StrAppendN(char* destination, size_t destinationSize, const char* source, size_t n)
{
    if (!destination)
        return 0;
    const void* terminator = std::memchr(destination, 0, destinationSize);
    if (!terminator)
        return 0;
    const size_t length = static_cast<size_t>(static_cast<const char*>(terminator) - destination);
    return Utf8CopyBounded(destination + length, destinationSize - length, source, n);
}

char* StrDup(const char* text)
{
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

bool IsDigit(int32_t c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiAlpha(int32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAlnum(int32_t c)
{
    return IsDigit(c) || IsAsciiAlpha(c);
}

bool IsPrintableAscii(int32_t c)
{
    return c >= 32 && c <= 126;
}

bool IsSpace(int32_t c)
{
    return (c >= 9 && c <= 13) || c == 32;
}

bool IsNumericText(const char* text)
{
    for (const char* p = text ? text : ""; *p;)
    {
        const int32_t c = Utf8NextChar(p);
        if (!IsDigit(c) && c != '.' && c != ' ')
            return false;
    }
    return true;
}

namespace
{
int32_t DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}
} // namespace

int32_t StrToInt(const char* text, const char** end, int32_t base)
{
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    if (base == 0)
    {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        {
            base = 16;
            p += 2;
        }
        else if (p[0] == '0')
            base = 8;
        else if (IsDigit(*p))
            base = 10;
        else
        {
            if (end)
                *end = p;
            return 0;
        }
    }
    int64_t value = 0;
    for (; DigitValue(*p) < base; ++p)
    {
        value = value * base + DigitValue(*p);
        if (value > INT32_MAX)
        {
            if (end)
                *end = p;
            return INT32_MAX;
        }
    }
    if (end)
        *end = p;
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t StrHash(const char* text, bool foldCase)
{
    uint32_t h = 0;
    for (const char* p = text ? text : ""; *p; ++p)
    {
        char c = *p;
        if (foldCase && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return static_cast<int32_t>(h & 0x7FFFFFFFu);
}

const char* SkipSpaces(const char* text)
{
    while (text && IsSpace(static_cast<uint8_t>(*text)))
        ++text;
    return text;
}

const char* SkipSlashes(const char* text)
{
    while (text && (*text == '\\' || *text == '/'))
        ++text;
    return text;
}

const char* FindSlash(const char* text)
{
    while (text && *text && *text != '\\' && *text != '/')
        ++text;
    return text;
}

void MemCopy(void* destination, const void* source, size_t bytes)
{
    if (bytes)
        std::memcpy(destination, source, bytes);
}

void MemMove(void* destination, const void* source, size_t bytes)
{
    if (bytes)
        std::memmove(destination, source, bytes);
}

int32_t MemCompare(const void* a, const void* b, size_t bytes)
{
    return bytes ? std::memcmp(a, b, bytes) : 0;
}

void MemSet(void* destination, uint8_t value, size_t bytes)
{
    if (bytes)
        std::memset(destination, value, bytes);
}

void MemFill32(void* destination, uint32_t pattern, size_t bytes)
{
    uint8_t phase[4];
    std::memcpy(phase, &pattern, 4);
    auto* out = static_cast<uint8_t*>(destination);
    const auto base = reinterpret_cast<uintptr_t>(out);
    for (size_t i = 0; i < bytes; ++i)
        out[i] = phase[(base + i) & 3];
}
