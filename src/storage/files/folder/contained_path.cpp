#include "storage/files/folder/contained_path.h"

#include <string_view>
#include <vector>

bool VesContainPath(const char* path, std::string& clean)
{
    std::vector<std::string_view> parts;
    const std::string_view text(path);
    size_t at = 0;
    while (at <= text.size())
    {
        size_t end = text.find_first_of("\\/", at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
        {
            if (parts.empty())
                return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    clean.clear();
    for (const std::string_view part : parts)
    {
        if (!clean.empty())
            clean += '\\';
        clean += part;
    }
    return true;
}
