#include "storage/store/store_paths.h"

namespace Store
{
namespace
{
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
} // namespace

bool IsUncPath(const std::string& path)
{
    return path.size() >= 2 && ((path[0] == '/' && path[1] == '/') || (path[0] == '\\' && path[1] == '\\'));
}

bool HasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')) &&
           path[1] == ':';
}

bool IsAbsolutePath(const std::string& path)
{
    return IsUncPath(path) || HasDriveLetter(path) || (!path.empty() && IsSeparator(path[0]));
}

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && IsSeparator(path.back());
}

std::string MakeRooted(const std::string& path, char separator)
{
    return IsAbsolutePath(path) ? path : std::string(1, separator) + path;
}

std::string EnsureTrailingSeparator(const std::string& path, char separator)
{
    std::string result = path;
    if (EndsWithSeparator(result))
        result.back() = separator;
    else
        result += separator;
    return result;
}

std::string DirectoryPart(const std::string& path)
{
    const size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string ConvertSeparators(const std::string& path, char separator)
{
    std::string result = path;
    for (char& c : result)
        if (IsSeparator(c))
            c = separator;
    return result;
}

} // namespace Store
