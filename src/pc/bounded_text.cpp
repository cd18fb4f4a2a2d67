#include "pc/bounded_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

size_t CutAtCharacter(const char* text, size_t length)
{
    if (length == 0)
        return 0;
    // Walk back over continuation bytes to the lead byte of the last character; keep that character only
    // when all of its bytes are there.
    size_t start = length - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const unsigned char lead = static_cast<unsigned char>(text[start]);
    const size_t need = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    return start + need <= length ? length : start;
}

size_t FormatBoundedV(char* out, size_t size, const char* format, va_list args)
{
    if (size == 0)
        return 0;
    const int written = std::vsnprintf(out, size, format, args);
    if (written < 0)
    {
        out[0] = 0;
        return 0;
    }
    if (size_t(written) < size)
        return size_t(written);
    const size_t length = CutAtCharacter(out, size - 1);
    out[length] = 0;
    return length;
}

size_t FormatBounded(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t length = FormatBoundedV(out, size, format, args);
    va_end(args);
    return length;
}

size_t CopyBounded(char* out, size_t size, const char* text)
{
    if (size == 0)
        return 0;
    size_t length = std::strlen(text);
    if (length >= size)
        length = CutAtCharacter(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
    return length;
}

namespace
{
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

bool EqualNoCase(const char* a, const char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
        if (a[i] == 0)
            return true;
    }
    return true;
}

bool EqualNoCase(const char* a, const char* b)
{
    return EqualNoCase(a, b, SIZE_MAX);
}
