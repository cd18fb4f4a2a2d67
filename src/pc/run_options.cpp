#include "pc/run_options.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"
#include "platform/system_info.h"

#include <cstdio>
#include <cstring>
#include <string_view>

sRunOptions gRunOptions;

namespace
{

bool TakeFolder(const char* word, const char* option, char* out, size_t size, bool& bad)
{
    const size_t length = std::strlen(option);
    if (std::strncmp(word, option, length) != 0)
        return false;
    const char* value = word + length;
    if (*value == 0 || std::strlen(value) >= size)
        bad = true;
    else
        StrCopy(out, size, value);
    return true;
}

} // namespace

bool ParseRunOptions(int argc, const char* const* argv, sRunOptions& options)
{
    char folder[4096];
    Platform::GetProgramFolder(folder, sizeof(folder));
    StrFormat(options.mHome, sizeof(options.mHome), "%s", folder);
    StrFormat(options.mData, sizeof(options.mData), "%s/pcdata", folder);
    for (int i = 1; i < argc; ++i)
    {
        const char* word = argv[i];
        if (word[0] != '-')
            continue;
        bool bad = false;
        if (TakeFolder(word, "--home=", options.mHome, sizeof(options.mHome), bad) ||
            TakeFolder(word, "--data=", options.mData, sizeof(options.mData), bad))
        {
            if (bad)
            {
                std::fprintf(stderr, "korvan: %s needs a folder\n", word);
                return false;
            }
        }
        else if (std::strcmp(word, "--unattended") == 0)
            options.mUnattended = true;
        else if (std::strcmp(word, "--headless") == 0)
            options.mHeadless = options.mUnattended = true;
        else if (std::strcmp(word, "--verbose") == 0)
            options.mVerbose = true;
        else
        {
            std::fprintf(stderr, "korvan: unknown option %s\n", word);
            return false;
        }
    }
    return true;
}
