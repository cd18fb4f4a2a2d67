#include "tweak/settings_file.h"

#include "tweak/tweak_text.h"
#include "tweak/tweak_variable.h"

#include "core/debug_output.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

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
    // empty key. Some variables have blanks in their names: the whole text before "=" names such a one
    // first, so that a saved line reads back into its own variable and never into the one whose name
    // ends at its first blank.
    size_t keyEnd = 0;
    while (keyEnd < equals && !TweakText::IsBlank(line[keyEnd]))
        ++keyEnd;
    std::string_view key = line.substr(0, keyEnd);
    size_t wholeEnd = equals;
    while (wholeEnd > keyEnd && TweakText::IsBlank(line[wholeEnd - 1]))
        --wholeEnd;
    size_t valueStart = equals + 1;
    while (valueStart < line.size() && TweakText::IsBlank(line[valueStart]))
        ++valueStart;
    std::string value(line.substr(valueStart));
    // A terminator inside the line ends the value, as it would in a C text.
    value.resize(std::char_traits<char>::length(value.c_str()));
    TweakVariable* variable = nullptr;
    if (!key.empty() && wholeEnd > keyEnd)
        variable = FindTweakVariable(line.substr(0, wholeEnd));
    if (!variable && !key.empty())
        variable = FindTweakVariable(key);
    if (!variable)
    {
        if (IsVerbose() && !key.empty())
            DebugPrintf("settings: \"%s\" names no variable\n", std::string(key).c_str());
        return false;
    }
    variable->SetFromText(value.c_str(), markSave);
    if (lock)
        variable->Lock();
    return true;
}

int ReadSettingsLines(std::string_view text, bool markSave)
{
    int firstUnknown = 0;
    int number = 0;
    // A byte-order mark before the first line is not part of its name.
    size_t position = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (position < text.size())
    {
        size_t start = position;
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        position = end;
        if (position < text.size())
            ++position;
        // What lies past the longest line is dropped with the line's end, never read as a line of its
        // own: the tail of a long comment could otherwise set something.
        std::string_view line = text.substr(start, std::min(end - start, kMaxSettingsLine));
        size_t hash = line.find('#');
        if (hash != std::string_view::npos && (hash + 1 >= line.size() || line[hash + 1] != '!'))
            line = line.substr(0, hash);
        ++number;
        if (!ParseSettingsLine(line, markSave, false) && firstUnknown == 0 &&
            std::any_of(line.begin(), line.end(), [](char c) { return !TweakText::IsBlank(c); }))
            firstUnknown = number;
    }
    return firstUnknown;
}

bool ReadWholeFile(const char* path, int flags, std::string& text)
{
    Loader loader;
    {
        // A missing file is not an error here: callers probe with this.
        cVesQuietScope quiet;
        if (!loader.Open(path, flags))
            return false;
    }
    // Only what the file holds: a read past its end is a read error, which ends the game.
    text.assign(loader.Remaining(), '\0');
    return text.empty() || loader.Read(text.data(), uint32_t(text.size())) == text.size();
}

bool LoadSettingsFile(const std::string& path, bool markSave)
{
    // Only a regular file: opening a named pipe or a device would wait for a writer that never comes.
    std::string native = VesNativePath(path.c_str());
    std::error_code error;
    if (!native.empty() && std::filesystem::exists(native, error) && !std::filesystem::is_regular_file(native, error))
    {
        DebugPrintf("settings: %s is not a regular file and is not read\n", path.c_str());
        return false;
    }
    std::string text;
    if (!ReadWholeFile(path.c_str(), 0, text))
        return false;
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

bool WriteWholeFile(const char* path, std::string_view text)
{
    // The caller reports a failure its own way (the console answers its client).
    cVesQuietScope quiet;
    Saver saver;
    if (!saver.Open(path, 1))
        return false;
    bool written = saver.Write(text.data(), static_cast<uint32_t>(text.size()));
    return saver.Close() && written;
}

bool SaveSettingsFile(const std::string& path, bool all, int filter)
{
    return WriteWholeFile(path.c_str(), FormatSettings(all, filter));
}

void ApplyCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && argv[i][0] != '-')
            ParseSettingsLine(argv[i], false, true);
}

} // namespace TweakVar
