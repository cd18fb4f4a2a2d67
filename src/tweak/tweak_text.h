#pragma once
// Small text rules shared by the tweak variable kinds and the settings readers.
#include <cstddef>
#include <string>

namespace TweakText
{

/// Tab, line feed, vertical tab, form feed, carriage return and space.
inline bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The length of text (size bytes) cut to at most limit bytes without splitting a UTF-8 character.
size_t CutUtf8(const char* text, size_t size, size_t limit);

/// Copies text into a buffer of capacity bytes (terminator included), cut at a whole UTF-8 character.
void CopyBounded(char* buffer, size_t capacity, const char* text);

/// An integer read as strtol with base 0 does ("0x20", "010", "-5"), limited to 32 bits; 0 without digits.
int ReadInt(const char* text);

/// A number read as atof does; 0 without digits.
float ReadFloat(const char* text);

/// "%f" (six decimals) with the trailing zeros dropped, keeping one digit after the point: 1.5 gives
/// "1.5", 2 gives "2.0". A value that six decimals would not give back exactly gets more decimals.
void AppendFloat(std::string& out, float value);
std::string FloatText(float value);
/// "%f": six decimals.
void AppendFixed(std::string& out, float value);

} // namespace TweakText
