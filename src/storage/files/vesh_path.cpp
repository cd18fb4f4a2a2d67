#include "storage/files/vesh_path.h"

#include "core/str.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

bool IsOptionBreak(char c)
{
    return c == ')' || c == ',' || c == ';' || c == '|' || c == '\0';
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

size_t VesCopyText(char* out, size_t size, std::string_view text)
{
    const std::string terminated(text);
    return static_cast<size_t>(StrCopy(out, size, terminated.c_str()));
}

std::string_view VesMountName(const char* path)
{
    const char* scan = path;
    while (*scan && *scan != '|' && *scan != '(')
        ++scan;
    if (*scan == '\0')
        return {};
    if (*scan == '(' && !std::strchr(scan, '|'))
        return {};
    return std::string_view(path, static_cast<size_t>(scan - path));
}

void VesParsePath(const char* path, char* rest, size_t restSize, char* options, char* name, size_t nameSize)
{
    if (options)
        std::memset(options, 0, kVesOptionsSize);
    if (name && nameSize)
        name[0] = '\0';
    const char* bar = std::strchr(path, '|');
    if (!bar)
    {
        VesCopyText(rest, restSize, path);
        return;
    }
    VesCopyText(rest, restSize, bar + 1);
    const char* paren = std::strchr(path, '(');
    if (!paren || paren > bar)
    {
        if (name)
            VesCopyText(name, nameSize, std::string_view(path, static_cast<size_t>(bar - path)));
        return;
    }
    if (name)
        VesCopyText(name, nameSize, std::string_view(path, static_cast<size_t>(paren - path)));
    if (!options)
        return;
    size_t used = 0; // Bytes of whole entries written; the final empty entry needs one more
    const char* scan = paren + 1;
    for (;;)
    {
        while (*scan == ' ' || *scan == ',' || *scan == ';')
            ++scan;
        if (*scan == ')' || *scan == '|' || *scan == '\0')
            break;
        const char* start = scan;
        while (!IsOptionBreak(*scan))
        {
            ++scan;
            if (IsBlank(*scan))
                break;
        }
        const size_t length = static_cast<size_t>(scan - start);
        if (used + length + 2 <= kVesOptionsSize)
        {
            std::memcpy(options + used, start, length);
            used += length + 1; // The terminators are already zero
        }
    }
}

const char* VesFindOption(const char* options, const char* name)
{
    if (!options)
        return nullptr;
    if (!name)
    {
        const char* last = nullptr;
        for (const char* entry = options; *entry; entry += std::strlen(entry) + 1)
            if (!std::strchr(entry, '='))
                last = entry;
        return last;
    }
    const size_t length = std::strlen(name);
    for (const char* entry = options; *entry; entry += std::strlen(entry) + 1)
    {
        if (std::strncmp(entry, name, length) != 0)
            continue;
        const char next = entry[length];
        if (next == '=')
            return entry + length + 1;
        if (next == '\0' || (next >= '0' && next <= '9'))
            return entry + length;
    }
    return nullptr;
}

int VesOptionInt(const char* options, const char* name)
{
    const char* value = VesFindOption(options, name);
    if (!value)
        return 0;
    if (*value == '\0')
        return 1;
    return static_cast<int>(std::strtol(value, nullptr, 0));
}

bool VesOptionsQuiet(const char* options)
{
    const char* value = VesFindOption(options, "noassert");
    if (!value)
        return false;
    return *value == '\0' || std::strtol(value, nullptr, 0) != 0;
}

const char* VesFileName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    return name;
}
