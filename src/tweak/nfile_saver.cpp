#include "tweak/nfile_saver.h"

#include "tweak/nfile_loader.h"
#include "tweak/settings_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace NFile
{

void AppendDecimal(std::string& out, float value)
{
    double v = value;
    int whole = 1;
    for (double a = std::fabs(v); a >= 10.0 && whole < 40; a /= 10.0)
        ++whole;
    int decimals = whole >= 8 ? 1 : 8 - whole;
    char buffer[80];
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer)
        n = std::snprintf(buffer, sizeof buffer, "%g", v);
    if (std::memchr(buffer, '.', static_cast<size_t>(n)))
        while (n >= 2 && buffer[n - 1] == '0' && buffer[n - 2] != '.')
            --n;
    out.append(buffer, static_cast<size_t>(n));
}

namespace
{

/// A value's range after it: " (min, max)".
void AppendRange(std::string& out, float min, float max)
{
    out.append(" (");
    AppendDecimal(out, min);
    out.append(", ");
    AppendDecimal(out, max);
    out.append(")");
}

void AppendRange(std::string& out, int32_t min, int32_t max)
{
    out.append(" (").append(std::to_string(min)).append(", ").append(std::to_string(max)).append(")");
}

} // namespace

Saver::Saver(const char* path, int) : mPath(path ? path : "") {}

bool Saver::Close()
{
    if (mPath.empty())
        return false;
    bool written = TweakVar::WriteWholeFile(mPath.c_str(), mText);
    mPath.clear();
    return written;
}

void Saver::WriteDirective(const char* name, const char* value)
{
    mText.append("!").append(name).append(": ").append(value).append("\n");
}

void Saver::WriteSection(const char* path)
{
    mText.append("\n").append(path).append(":\n");
}

void Saver::WriteInt(const char* name, int32_t value, bool hasRange, int32_t min, int32_t max)
{
    mText.append("\t").append(QuoteIfNeeded(name)).append(" = ").append(std::to_string(value));
    if (hasRange)
        AppendRange(mText, min, max);
    mText.append(";\n");
}

void Saver::WriteIntList(const char* name, int count, const int32_t* values, bool hasRange, int32_t min, int32_t max)
{
    mText.append("\t").append(QuoteIfNeeded(name)).append(" = [");
    for (int i = 0; i < count; ++i)
        mText.append(" ").append(std::to_string(values[i]));
    mText.append(" ]");
    if (hasRange)
        AppendRange(mText, min, max);
    mText.append(";\n");
}

void Saver::WriteFloat(const char* name, float value, bool hasRange, float min, float max)
{
    mText.append("\t").append(QuoteIfNeeded(name)).append(" = ");
    AppendDecimal(mText, value);
    if (hasRange)
        AppendRange(mText, min, max);
    mText.append(";\n");
}

void Saver::WriteFloatList(const char* name, int count, const float* values, bool hasRange, float min, float max)
{
    mText.append("\t").append(QuoteIfNeeded(name)).append(" = [");
    for (int i = 0; i < count; ++i)
    {
        mText.append(" ");
        AppendDecimal(mText, values[i]);
    }
    mText.append(" ]");
    if (hasRange)
        AppendRange(mText, min, max);
    mText.append(";\n");
}

void Saver::WriteString(const char* name, const char* text)
{
    mText.append("\t").append(QuoteIfNeeded(name)).append(" = ").append(QuoteIfNeeded(text)).append(";\n");
}

void Saver::WriteBool(const char* name, bool value)
{
    mText.append("\t").append(QuoteIfNeeded(name)).append(" = ").append(value ? "true" : "false").append(";\n");
}

} // namespace NFile
