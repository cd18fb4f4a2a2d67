#include "platform/system_info.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform
{

void GetUserName(char* out, size_t size)
{
    if (size == 0)
        return;
    out[0] = 0;
    const char* name = nullptr;
    if (const passwd* entry = getpwuid(geteuid()))
        name = entry->pw_name;
    if (!name)
        name = std::getenv("USER");
    if (name)
        std::snprintf(out, size, "%s", name);
}

void GetSystemDescription(char* out, size_t size)
{
    if (size == 0)
        return;
    utsname info;
    if (uname(&info) != 0)
    {
        std::snprintf(out, size, "Unknown system");
        return;
    }
    std::snprintf(out, size, "%s %s", info.sysname, info.release);
}

void GetUserLanguage(char* out, size_t size)
{
    if (size < 3)
        return;
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* variable : names)
    {
        const char* value = std::getenv(variable);
        if (value && value[0] >= 'a' && value[0] <= 'z' && value[1] >= 'a' && value[1] <= 'z')
        {
            out[0] = value[0];
            out[1] = value[1];
            out[2] = 0;
            return;
        }
    }
    std::snprintf(out, size, "en");
}

void GetProgramFolder(char* out, size_t size)
{
    if (size == 0)
        return;
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
    {
        std::snprintf(out, size, ".");
        return;
    }
    path[length] = 0;
    char* slash = std::strrchr(path, '/');
    if (slash && slash != path)
        *slash = 0;
    std::snprintf(out, size, "%s", path);
}

} // namespace Platform
