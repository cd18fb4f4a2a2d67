#include "platform/stored_values.h"

#include "platform/files/native_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform
{
namespace
{

constexpr int kMaxValues = 32;
constexpr size_t kNameSize = 64;
constexpr size_t kLineSize = 160;

struct sValue
{
    char mName[kNameSize];
    int32_t mValue;
};

// Reads "name = value" lines; lines that do not parse, or that do not fit, are left out.
int ReadAll(const char* path, sValue* values)
{
    FILE* file = std::fopen(path, "r");
    if (!file)
        return 0;
    int count = 0;
    char line[kLineSize];
    while (count < kMaxValues && std::fgets(line, sizeof(line), file))
    {
        const size_t length = std::strlen(line);
        if (length == sizeof(line) - 1 && line[length - 1] != '\n')
        {
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n')
            {
            }
            continue;
        }
        char* equals = std::strchr(line, '=');
        if (!equals)
            continue;
        char* end = equals;
        while (end > line && (end[-1] == ' ' || end[-1] == '\t'))
            --end;
        const size_t nameLength = size_t(end - line);
        if (nameLength == 0 || nameLength >= kNameSize)
            continue;
        errno = 0;
        char* after = nullptr;
        const long long v = std::strtoll(equals + 1, &after, 10);
        if (errno != 0 || after == equals + 1 || v < INT32_MIN || v > INT32_MAX)
            continue;
        std::memcpy(values[count].mName, line, nameLength);
        values[count].mName[nameLength] = 0;
        values[count].mValue = int32_t(v);
        ++count;
    }
    std::fclose(file);
    return count;
}

} // namespace

bool ReadStoredValue(const char* path, const char* name, int32_t& value)
{
    sValue values[kMaxValues];
    const int count = ReadAll(path, values);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(values[i].mName, name) == 0)
        {
            value = values[i].mValue;
            return true;
        }
    return false;
}

bool WriteStoredValue(const char* path, const char* name, int32_t value)
{
    if (std::strlen(name) >= kNameSize || std::strchr(name, '=') || std::strchr(name, '\n'))
        return false;
    sValue values[kMaxValues];
    int count = ReadAll(path, values);
    int index = 0;
    while (index < count && std::strcmp(values[index].mName, name) != 0)
        ++index;
    if (index == count)
    {
        if (count == kMaxValues)
            return false;
        std::snprintf(values[count].mName, kNameSize, "%s", name);
        ++count;
    }
    values[index].mValue = value;

    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(values[i].mName) + " = " + std::to_string(values[i].mValue) + "\n";
    return Files::WriteWholeFile(path, text) == Files::eError::None;
}

} // namespace Platform
