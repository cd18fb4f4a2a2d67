#include "tweak/settings_file.h"

#include "tweak/tweak_text.h"
#include "tweak/tweak_variable.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace TweakVar
{
namespace
{

std::atomic<bool> gVerbose{false};

} // namespace

void SetVerbose(bool verbose)
{
    gVerbose = verbose;
}

bool IsVerbose()
{
    return gVerbose;
}

bool ParseSettingsLine(std::string_view line, bool markSave, bool lock)
{
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    // The key is the text before the first blank or "=", so a line that starts with a blank has an
    // empty key.
    size_t keyEnd = 0;
    while (keyEnd < equals && !TweakText::IsBlank(line[keyEnd]))
        ++keyEnd;
    std::string_view key = line.substr(0, keyEnd);
    size_t valueStart = equals + 1;
    while (valueStart < line.size() && TweakText::IsBlank(line[valueStart]))
        ++valueStart;
    std::string value(line.substr(valueStart));
    // A terminator inside the line ends the value, as it would in a C text.
    value.resize(std::char_traits<char>::length(value.c_str()));
    TweakVariable* variable = key.empty() ? nullptr : FindTweakVariable(key);
    if (!variable)
    {
        if (IsVerbose() && !key.empty())
            std::fprintf(stderr, "settings: \"%.*s\" names no variable\n", static_cast<int>(key.size()), key.data());
        return false;
    }
    variable->SetFromText(value.c_str(), markSave);
    if (lock)
        variable->Lock();
    return true;
}

void ReadSettingsLines(std::string_view text, bool markSave)
{
    size_t position = 0;
    while (position < text.size())
    {
        size_t start = position;
        size_t end = start;
        while (end < text.size() && end - start < kMaxSettingsLine && text[end] != '\r' && text[end] != '\n')
            ++end;
        position = end;
        if (position < text.size() && (text[position] == '\r' || text[position] == '\n'))
            ++position;
        std::string_view line = text.substr(start, end - start);
        size_t hash = line.find('#');
        if (hash != std::string_view::npos && (hash + 1 >= line.size() || line[hash + 1] != '!'))
            line = line.substr(0, hash);
        ParseSettingsLine(line, markSave, false);
    }
}

bool LoadSettingsFile(const std::string& path, bool markSave)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ReadSettingsLines(text, markSave);
    return true;
}

std::string FormatSettings(bool all, int filter)
{
    if (filter != -1)
        filter = TweakText::LowerAscii(static_cast<char>(filter));
    std::string out;
    std::string value;
    std::string low;
    std::string high;
    uint32_t count = VariableCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        TweakVariable* variable = VariableAt(i);
        char kind = TweakText::LowerAscii(variable->AnnotationKind());
        if (filter != -1 && filter != kind)
            continue;
        if (!all && !variable->IsMarkedForSave())
            continue;
        variable->FormatValue(value);
        out.append(variable->Name()).append(" = ").append(value);
        if (kind != 0)
        {
            variable->FormatAnnotation(low, high);
            out.append(" #! ").append(1, kind).append(" ");
            out.append(TweakAnnotationTypeName(variable->AnnotationType())).append(" ");
            out.append(low).append(" ").append(high);
        }
        out += '\n';
    }
    return out;
}

bool SaveSettingsFile(const std::string& path, bool all, int filter)
{
    std::string text = FormatSettings(all, filter);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return !file.fail();
}

void ApplyCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && argv[i][0] != '-')
            ParseSettingsLine(argv[i], false, true);
}

bool LoadHomeSettings(const std::string& homeFolder)
{
    std::string path = homeFolder.empty() ? std::string("korvan.cfg") : homeFolder + "/korvan.cfg";
    return LoadSettingsFile(path, true);
}

} // namespace TweakVar
