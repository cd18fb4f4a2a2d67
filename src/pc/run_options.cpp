#include "pc/run_options.h"

#include "pc/bounded_text.h"
#include "platform/system_info.h"
#include "tweak/tweak.h"

#include <cstdio>
#include <cstring>
#include <string_view>

sRunOptions gRunOptions;

namespace
{

constexpr size_t kWordSize = 4096; // longer words are cut at a whole character

bool TakeFolder(const char* word, const char* option, char* out, size_t size, bool& bad)
{
    const size_t length = std::strlen(option);
    if (std::strncmp(word, option, length) != 0)
        return false;
    const char* value = word + length;
    if (*value == 0 || std::strlen(value) >= size)
        bad = true;
    else
        CopyBounded(out, size, value);
    return true;
}

void TrimInPlace(char*& start, char*& end)
{
    while (start < end && (*start == ' ' || *start == '\t'))
        ++start;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
}

} // namespace

bool ParseRunOptions(int argc, const char* const* argv, sRunOptions& options)
{
    char folder[4096];
    Platform::GetProgramFolder(folder, sizeof(folder));
    FormatBounded(options.mHome, sizeof(options.mHome), "%s", folder);
    FormatBounded(options.mData, sizeof(options.mData), "%s/pcdata", folder);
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

int ApplyCommandLineSettings(int argc, const char* const* argv, bool report)
{
    int unknown = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i][0] == '-')
            continue;
        char word[kWordSize];
        CopyBounded(word, sizeof(word), argv[i]);
        char* equals = std::strchr(word, '=');
        // A word without an equals sign assigns nothing.
        if (!equals)
            continue;
        char* nameStart = word;
        char* nameEnd = equals;
        TrimInPlace(nameStart, nameEnd);
        char* valueStart = equals + 1;
        char* valueEnd = valueStart + std::strlen(valueStart);
        TrimInPlace(valueStart, valueEnd);
        *valueEnd = 0;
        TweakVariable* variable = FindTweakVariable(std::string_view(nameStart, size_t(nameEnd - nameStart)));
        if (!variable)
        {
            ++unknown;
            if (report)
                std::fprintf(stderr, "korvan: no setting is named %.*s\n", int(nameEnd - nameStart), nameStart);
            continue;
        }
        variable->SetFromText(valueStart);
        variable->Lock();
    }
    return unknown;
}
