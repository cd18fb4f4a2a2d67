#include "tweak/numeric_tweak_variable.h"

#include "tweak/tweak_text.h"

#include <cstdio>
#include <cstdlib>

namespace TweakText
{

template <>
float ReadNumber<float>(const char* text)
{
    return ReadFloat(text);
}

template <>
int ReadNumber<int>(const char* text)
{
    return ReadInt(text);
}

template <>
unsigned char ReadNumber<unsigned char>(const char* text)
{
    return static_cast<unsigned char>(std::strtoll(text, nullptr, 0) & 0xFF);
}

template <>
char ReadNumber<char>(const char* text)
{
    return static_cast<char>(static_cast<signed char>(std::strtoll(text, nullptr, 10) & 0xFF));
}

template <>
void AppendNumber<float>(std::string& out, float value)
{
    AppendFloat(out, value);
}

template <>
void AppendNumber<int>(std::string& out, int value)
{
    out += std::to_string(value);
}

template <>
void AppendNumber<unsigned char>(std::string& out, unsigned char value)
{
    out += std::to_string(static_cast<int>(value));
}

// Written as a number, not a character, so that a saved value reads back.
template <>
void AppendNumber<char>(std::string& out, char value)
{
    out += std::to_string(static_cast<int>(static_cast<signed char>(value)));
}

} // namespace TweakText
