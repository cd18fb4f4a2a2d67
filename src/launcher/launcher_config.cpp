#include "launcher/launcher_config.h"

#include "core/utf8.h"
#include "platform/files/native_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

cLauncherConfig gConfig;

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A line the game could not have written: control bytes (tabs aside) or bytes that are not UTF-8.
bool IsDamaged(std::string_view line)
{
    for (size_t i = 0; i < line.size();)
    {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 ? c != '\t' : c == 0x7f)
            return true;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        const int size = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        if (size == 0 || i + size > line.size())
            return true;
        for (int k = 1; k < size; ++k)
            if ((static_cast<unsigned char>(line[i + k]) & 0xc0) != 0x80)
                return true;
        // Overlong forms, surrogates and code points past U+10FFFF.
        const unsigned char next = static_cast<unsigned char>(line[i + 1]);
        if ((c == 0xe0 && next < 0xa0) || (c == 0xed && next >= 0xa0) || (c == 0xf0 && next < 0x90) ||
            (c == 0xf4 && next >= 0x90))
            return true;
        i += size;
    }
    return false;
}

bool IsTrue(const std::string& text)
{
    for (const char* word : {"true", "yes", "on", "y", "1"})
        if (Utf8CompareNoCase(text.c_str(), word) == 0)
            return true;
    return false;
}

} // namespace

int cLauncherConfig::Parse(std::string_view text)
{
    mEntries.clear();
    mChanged = false;
    int dropped = 0;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (IsDamaged(line))
        {
            ++dropped;
            continue;
        }
        line = line.substr(0, line.find('#'));
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty())
            continue;
        mEntries.push_back({std::string(key), std::string(Trim(line.substr(equals + 1)))});
    }
    return dropped;
}

void cLauncherConfig::Read(const std::string& path)
{
    mPath = path;
    std::vector<uint8_t> bytes;
    if (Platform::Files::ReadWholeFile(path, bytes) != Platform::Files::eError::None)
    {
        mEntries.clear();
        mChanged = false;
        return;
    }
    const int dropped = Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (dropped > 0)
        std::fprintf(stderr, "%s: %d damaged line%s left out\n", path.c_str(), dropped, dropped == 1 ? "" : "s");
}

std::string cLauncherConfig::Format() const
{
    std::string text;
    for (const sEntry& entry : mEntries)
        text += entry.mKey + " = " + entry.mValue + "\n";
    return text;
}

bool cLauncherConfig::Write()
{
    if (!mChanged)
        return true;
    if (Platform::Files::WriteWholeFile(mPath, Format()) != Platform::Files::eError::None)
    {
        std::fprintf(stderr, "%s: the settings could not be written\n", mPath.c_str());
        return false;
    }
    mChanged = false;
    return true;
}

const cLauncherConfig::sEntry* cLauncherConfig::Find(const char* key) const
{
    for (const sEntry& entry : mEntries)
        if (Utf8CompareNoCase(entry.mKey.c_str(), key) == 0)
            return &entry;
    return nullptr;
}

bool cLauncherConfig::Has(const char* key) const
{
    return Find(key) != nullptr;
}

std::string cLauncherConfig::GetString(const char* key, const char* defaultValue) const
{
    const sEntry* entry = Find(key);
    return entry ? entry->mValue : std::string(defaultValue);
}

int cLauncherConfig::GetInt(const char* key, int defaultValue) const
{
    const sEntry* entry = Find(key);
    if (!entry)
        return defaultValue;
    // As atoi reads it, but without its undefined overflow: out-of-range numbers saturate.
    const long long value = std::strtoll(entry->mValue.c_str(), nullptr, 10);
    return value > 2147483647LL ? 2147483647 : value < -2147483647LL - 1 ? -2147483647 - 1 : int(value);
}

float cLauncherConfig::GetFloat(const char* key, float defaultValue) const
{
    const sEntry* entry = Find(key);
    return entry ? float(std::atof(entry->mValue.c_str())) : defaultValue;
}

bool cLauncherConfig::GetBool(const char* key, bool defaultValue) const
{
    const sEntry* entry = Find(key);
    return entry ? IsTrue(entry->mValue) : defaultValue;
}

void cLauncherConfig::SetString(const char* key, const std::string& value)
{
    mChanged = true;
    for (sEntry& entry : mEntries)
        if (Utf8CompareNoCase(entry.mKey.c_str(), key) == 0)
        {
            entry.mValue = value;
            return;
        }
    mEntries.push_back({key, value});
}

void cLauncherConfig::SetInt(const char* key, int value)
{
    SetString(key, std::to_string(value));
}

void cLauncherConfig::SetFloat(const char* key, float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", double(value));
    SetString(key, text);
}

void cLauncherConfig::SetBool(const char* key, bool value)
{
    SetString(key, value ? "true" : "false");
}
