#include "core/utf8.h"

#include <cstring>

namespace
{

// Decodes the sequence at p. size receives the bytes it takes (0 at the terminator). The checked form also
// requires every following byte to be 10xxxxxx and stops before the first one that is not.
int32_t Decode(const char* p, int32_t& size, bool checked)
{
    const auto lead = static_cast<uint8_t>(p[0]);
    if (lead == 0)
    {
        size = 0;
        return 0;
    }
    size = 1;
    if (lead < 0x80)
        return lead;
    int32_t length = 0;
    for (uint8_t bit = 0x80; bit && (lead & bit); bit >>= 1)
        ++length;
    // A stray continuation byte, or a lead byte announcing more than six bytes, stands for its low 7 bits.
    if (length < 2 || length > 6)
        return lead & 0x7F;
    int32_t value = lead & (0x7F >> length);
    for (int32_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<uint8_t>(p[i]);
        if (next == 0 || (checked && (next & 0xC0) != 0x80))
        {
            size = i;
            return kUtf8Replacement;
        }
        value = static_cast<int32_t>((static_cast<uint32_t>(value) << 6) | (next & 0x3Fu));
    }
    size = length;
    return value;
}

int32_t Advance(const char*& p, bool checked)
{
    if (!p)
        return 0;
    int32_t size;
    const int32_t c = Decode(p, size, checked);
    p += size;
    return c;
}

bool Contains(const char* set, int32_t codePoint)
{
    return codePoint != 0 && Utf8FindChar(set, codePoint) != nullptr;
}

char* gTokenNext = nullptr;

} // namespace

int32_t Utf8DecodeChar(const char* p)
{
    return Advance(p, false);
}

int32_t Utf8NextChar(const char*& p)
{
    return Advance(p, false);
}

int32_t Utf8DecodeCharChecked(const char* p)
{
    return Advance(p, true);
}

int32_t Utf8NextCharChecked(const char*& p)
{
    return Advance(p, true);
}

int32_t Utf8PrevChar(const char*& p, const char* start)
{
    const int32_t size = Utf8PrevCharSize(p, start);
    if (size == 0)
        return 0;
    p -= size;
    return Utf8DecodeChar(p);
}

int32_t Utf8CharSize(const char* p)
{
    int32_t size = 0;
    if (p)
        Decode(p, size, false);
    return size;
}

int32_t Utf8PrevCharSize(const char* p, const char* start)
{
    int32_t count = 0;
    while (p > start && count < 6)
    {
        --p;
        ++count;
        if ((static_cast<uint8_t>(*p) & 0xC0) != 0x80)
            break;
    }
    return count;
}

int32_t Utf8EncodedSize(int32_t codePoint)
{
    const uint32_t c = static_cast<uint32_t>(codePoint) & 0x7FFFFFFFu;
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    if (c < 0x200000)
        return 4;
    if (c < 0x4000000)
        return 5;
    return 6;
}

int32_t Utf8EncodeChar(char* buffer, int32_t codePoint)
{
    const uint32_t c = static_cast<uint32_t>(codePoint) & 0x7FFFFFFFu;
    const int32_t size = Utf8EncodedSize(codePoint);
    if (size == 1)
    {
        buffer[0] = static_cast<char>(c);
        return 1;
    }
    const uint32_t leadMark = (0xFF00u >> size) & 0xFFu;
    buffer[0] = static_cast<char>(leadMark | (c >> (6 * (size - 1))));
    for (int32_t i = 1; i < size; ++i)
        buffer[i] = static_cast<char>(0x80u | ((c >> (6 * (size - 1 - i))) & 0x3Fu));
    return size;
}

int32_t Utf8Length(const char* text)
{
    int32_t count = 0;
    if (text)
        for (; *text; ++count)
            Utf8NextChar(text);
    return count;
}

int32_t Utf8ByteOffset(const char* text, int32_t n)
{
    if (!text)
        return 0;
    if (n < 0)
        n = Utf8Length(text) + n;
    if (n <= 0)
        return 0;
    return Utf8PrefixBytes(text, n);
}

int32_t Utf8PrefixBytes(const char* text, int32_t n)
{
    if (!text)
        return 0;
    const char* p = text;
    for (int32_t i = 0; i < n && *p; ++i)
        Utf8NextChar(p);
    return static_cast<int32_t>(p - text);
}

int32_t Utf8CharAt(const char* text, int32_t n)
{
    if (!text)
        return 0;
    return Utf8DecodeChar(text + Utf8ByteOffset(text, n));
}

int32_t Utf8SetCharAt(char* text, size_t bufferSize, int32_t n, int32_t codePoint)
{
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    char* at = text + Utf8ByteOffset(text, n);
    const int32_t oldSize = Utf8CharSize(at);
    if (codePoint == 0)
    {
        const size_t removed = length - static_cast<size_t>(at - text);
        *at = 0;
        return -static_cast<int32_t>(removed);
    }
    const int32_t newSize = Utf8EncodedSize(codePoint);
    if (length - oldSize + newSize + 1 > bufferSize)
        return 0;
    const size_t tail = length - static_cast<size_t>(at - text) - oldSize + 1;
    std::memmove(at + newSize, at + oldSize, tail);
    Utf8EncodeChar(at, codePoint);
    return newSize - oldSize;
}

int32_t Utf8InsertChar(char* text, size_t bufferSize, int32_t n, int32_t codePoint)
{
    if (!text || codePoint == 0)
        return 0;
    const size_t length = std::strlen(text);
    const int32_t size = Utf8EncodedSize(codePoint);
    if (length + size + 1 > bufferSize)
        return 0;
    char* at = text + Utf8ByteOffset(text, n);
    std::memmove(at + size, at, length - static_cast<size_t>(at - text) + 1);
    Utf8EncodeChar(at, codePoint);
    return size;
}

int32_t Utf8DeleteChar(char* text, int32_t n)
{
    if (!text)
        return 0;
    char* at = text + Utf8ByteOffset(text, n);
    const int32_t size = Utf8CharSize(at);
    std::memmove(at, at + size, std::strlen(at + size) + 1);
    return -size;
}

const char* Utf8FindChar(const char* text, int32_t codePoint)
{
    if (!text)
        return nullptr;
    for (const char* p = text;;)
    {
        const char* here = p;
        const int32_t c = Utf8NextChar(p);
        if (c == codePoint)
            return here;
        if (p == here)
            return nullptr;
    }
}

const char* Utf8FindLastChar(const char* text, int32_t codePoint)
{
    if (!text)
        return nullptr;
    if (codePoint == 0)
        return text + std::strlen(text);
    const char* found = nullptr;
    for (const char* p = text; *p;)
    {
        const char* here = p;
        if (Utf8NextChar(p) == codePoint)
            found = here;
    }
    return found;
}

const char* Utf8FindAnyOf(const char* text, const char* set)
{
    if (!text || !set)
        return nullptr;
    for (const char* p = text; *p;)
    {
        const char* here = p;
        if (Contains(set, Utf8NextChar(p)))
            return here;
    }
    return nullptr;
}

const char* Utf8FindString(const char* text, const char* needle)
{
    if (!text || !needle)
        return nullptr;
    return std::strstr(text, needle);
}

const char* Utf8FindStringNoCase(const char* text, const char* needle)
{
    if (!text || !needle)
        return nullptr;
    const int32_t needleLength = Utf8Length(needle);
    for (const char* p = text;;)
    {
        if (Utf8CompareNoCaseN(p, needle, needleLength) == 0)
            return p;
        if (!*p)
            return nullptr;
        Utf8NextChar(p);
    }
}

int32_t Utf8CompareN(const char* a, const char* b, int32_t n)
{
    a = a ? a : "";
    b = b ? b : "";
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t ca = Utf8NextChar(a);
        const int32_t cb = Utf8NextChar(b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

int32_t Utf8CompareNoCaseN(const char* a, const char* b, int32_t n)
{
    a = a ? a : "";
    b = b ? b : "";
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t ca = Utf8ToLower(Utf8NextChar(a));
        const int32_t cb = Utf8ToLower(Utf8NextChar(b));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

int32_t Utf8CompareNoCase(const char* a, const char* b)
{
    return Utf8CompareNoCaseN(a, b, INT32_MAX);
}

int32_t Utf8ToLower(int32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 192 && c <= 222 && c != 215)
        return c + 32;
    if ((c >= 256 && c <= 311) || (c >= 330 && c <= 375))
        return c | 1;
    if ((c >= 313 && c <= 328) || (c >= 377 && c <= 382))
        return (c & 1) ? c + 1 : c;
    if (c == 376)
        return 255;
    return c;
}

int32_t Utf8ToUpper(int32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 224 && c <= 254 && c != 247)
        return c - 32;
    if (c == 255)
        return 376;
    if ((c >= 256 && c <= 311) || (c >= 330 && c <= 375))
        return c & ~1;
    if ((c >= 313 && c <= 328) || (c >= 377 && c <= 382))
        return (c & 1) ? c : c - 1;
    return c;
}

namespace
{
void MapInPlace(char* text, int32_t (*map)(int32_t))
{
    if (!text)
        return;
    for (char* p = text; *p;)
    {
        char* here = p;
        const char* next = p;
        const int32_t c = Utf8NextChar(next);
        p = const_cast<char*>(next);
        // Every case pair of the mapping encodes to the same size, so the text never moves.
        const int32_t mapped = map(c);
        if (mapped != c && Utf8EncodedSize(mapped) == p - here)
            Utf8EncodeChar(here, mapped);
    }
}
} // namespace

void Utf8ToLowerInPlace(char* text)
{
    MapInPlace(text, Utf8ToLower);
}

void Utf8ToUpperInPlace(char* text)
{
    MapInPlace(text, Utf8ToUpper);
}

char* Utf8Tokenize(char* text, const char* delimiters)
{
    char* p = text ? text : gTokenNext;
    if (!p)
        return nullptr;
    while (*p)
    {
        const char* next = p;
        if (!Contains(delimiters, Utf8NextChar(next)))
            break;
        p = const_cast<char*>(next);
    }
    if (!*p)
    {
        gTokenNext = nullptr;
        return nullptr;
    }
    char* const token = p;
    while (*p)
    {
        const char* next = p;
        if (Contains(delimiters, Utf8NextChar(next)))
        {
            const size_t size = static_cast<size_t>(next - p);
            *p = 0;
            if (size > 1)
                std::memmove(p + 1, next, std::strlen(next) + 1);
            gTokenNext = p + 1;
            return token;
        }
        p = const_cast<char*>(next);
    }
    gTokenNext = p;
    return token;
}

namespace
{
// Encodes every unit of a NUL-terminated array for which keep is true, as far as the output holds.
template <typename Unit>
int32_t UnitsToUtf8(char* output, size_t outputSize, const Unit* units, bool (*keep)(int32_t))
{
    if (!output || outputSize == 0)
        return 0;
    size_t used = 0;
    for (const Unit* p = units; p && *p; ++p)
    {
        const int32_t c = static_cast<int32_t>(*p);
        if (!keep(c))
            continue;
        const int32_t size = Utf8EncodedSize(c);
        if (used + size + 1 > outputSize)
            break;
        used += Utf8EncodeChar(output + used, c);
    }
    output[used] = 0;
    return static_cast<int32_t>(used);
}

// Writes map of every code point of text as one byte; a negative result drops the code point.
int32_t Utf8ToBytes(char* output, size_t outputSize, const char* text, int32_t (*map)(int32_t))
{
    if (!output || outputSize == 0)
        return 0;
    size_t used = 0;
    for (const char* p = text ? text : ""; *p && used + 1 < outputSize;)
    {
        const int32_t c = map(Utf8NextChar(p));
        if (c > 0)
            output[used++] = static_cast<char>(c);
    }
    output[used] = 0;
    return static_cast<int32_t>(used);
}

bool KeptByLatin1(int32_t b)
{
    return b < 128 || b >= 160 || b == 145 || b == 146 || b == 153;
}

bool KeepAll(int32_t)
{
    return true;
}

int32_t ToLatin1(int32_t c)
{
    if (c >= 128 && c < 160)
        return -1;
    return (c < 0 || c > 255) ? 127 : c;
}

int32_t ToAscii(int32_t c)
{
    return (c < 0 || c >= 128) ? 127 : c;
}
} // namespace

int32_t Latin1ToUtf8(char* output, size_t outputSize, const char* latin1)
{
    return UnitsToUtf8(output, outputSize, reinterpret_cast<const uint8_t*>(latin1), KeptByLatin1);
}

int32_t Utf16ToUtf8(char* output, size_t outputSize, const char16_t* utf16)
{
    return UnitsToUtf8(output, outputSize, utf16, KeepAll);
}

int32_t Utf8ToLatin1(char* output, size_t outputSize, const char* text)
{
    return Utf8ToBytes(output, outputSize, text, ToLatin1);
}

int32_t Utf8ToAscii(char* output, size_t outputSize, const char* text)
{
    return Utf8ToBytes(output, outputSize, text, ToAscii);
}

int32_t Utf8ToUtf16(char16_t* output, size_t outputUnits, const char* text)
{
    if (!output || outputUnits == 0)
        return 0;
    size_t used = 0;
    for (const char* p = text ? text : ""; *p && used + 1 < outputUnits;)
        output[used++] = static_cast<char16_t>(Utf8NextChar(p) & 0xFFFF);
    output[used] = 0;
    return static_cast<int32_t>(used);
}

int32_t Utf8CopyBounded(char* output, size_t outputSize, const char* text, size_t maxBytes)
{
    if (!output || outputSize == 0)
        return 0;
    size_t used = 0;
    for (const char* p = text ? text : ""; *p;)
    {
        const size_t size = static_cast<size_t>(Utf8CharSize(p));
        if (used + size + 1 > outputSize || used + size > maxBytes)
            break;
        std::memcpy(output + used, p, size);
        used += size;
        p += size;
    }
    output[used] = 0;
    return static_cast<int32_t>(used);
}
