#include "tweak/tweak_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TweakText
{

size_t CutUtf8(const char* text, size_t size, size_t limit)
{
    if (size <= limit)
        return size;
    size_t cut = limit;
    // Step back over continuation bytes so that the cut lands before the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

void CopyBounded(char* buffer, size_t capacity, const char* text)
{
    if (capacity == 0)
        return;
    size_t n = CutUtf8(text, std::strlen(text), capacity - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

int ReadInt(const char* text)
{
    long long value = std::strtoll(text, nullptr, 0);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float ReadFloat(const char* text)
{
    return static_cast<float>(std::atof(text));
}

void AppendFloat(std::string& out, float value)
{
    char buffer[96];
    int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    // Six decimals, unless they would not read back as the same value (tiny values, or many significant
    // digits): then as many more as it takes, so that a saved value loads unchanged.
    for (int decimals = 7; n > 0 && decimals <= 50 && std::isfinite(value) && std::strtof(buffer, nullptr) != value &&
                           static_cast<size_t>(n) < sizeof buffer;
         ++decimals)
        n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer)
    {
        n = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
        out.append(buffer, static_cast<size_t>(n));
        return;
    }
    if (std::memchr(buffer, '.', static_cast<size_t>(n)))
    {
        while (n >= 2 && buffer[n - 1] == '0' && buffer[n - 2] != '.')
            --n;
        if (buffer[n - 1] == '.')
            --n;
    }
    out.append(buffer, static_cast<size_t>(n));
}

void AppendFixed(std::string& out, float value)
{
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    if (n > 0)
        out.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

std::string FloatText(float value)
{
    std::string out;
    AppendFloat(out, value);
    return out;
}

} // namespace TweakText
