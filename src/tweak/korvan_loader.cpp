#include "tweak/korvan_loader.h"

#include "tweak/colour_tweak_variable.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/float_tweak_list.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/settings_file.h"
#include "tweak/string_tweak_variable.h"
#include "tweak/tweak_text.h"

#include "core/debug_output.h"
#include <algorithm>

namespace
{

constexpr size_t kKeyBytes = 1024;

/// A file's value, clamped; a range in the file narrows the variable's own.
template <class Variable, class T>
void SetNumber(Variable& variable, T value, bool hasRange, T min, T max)
{
    variable.SetClamped(value);
    if (hasRange)
    {
        variable.SetRange(std::max(variable.Min(), min), std::min(variable.Max(), max));
        variable.SetClamped(variable.Value());
    }
}

} // namespace

KorvanLoader::KorvanLoader(const char* path, int flags) : NFile::Loader(path, flags) {}

void KorvanLoader::OnSection(const char* path)
{
    const char* rest = *path ? path + 1 : path;
    mPrefix.assign(rest, TweakText::CutUtf8(rest, std::char_traits<char>::length(rest), kKeyBytes - 2));
    mPrefix += '/';
}

std::string KorvanLoader::Key(const char* name) const
{
    std::string key = "/" + mPrefix + name;
    key.resize(TweakText::CutUtf8(key.data(), key.size(), kKeyBytes - 1));
    return key;
}

void KorvanLoader::Report(const std::string& key, const char* what) const
{
    if (TweakVar::IsVerbose())
        DebugPrintf("tuning file: %s \"%s\" ignored\n", what, key.c_str());
}

void KorvanLoader::OnInt(const char* name, int32_t value, bool hasRange, int32_t min, int32_t max)
{
    std::string key = Key(name);
    TweakVariable* found = FindTweakVariable(key);
    auto* variable = dynamic_cast<IntTweakVariable*>(found);
    if (!variable)
        return Report(key, found ? "integer for a variable of another kind," : "unknown entry");
    SetNumber(*variable, value, hasRange, min, max);
    if (mMarkSave)
        variable->MarkForSave();
}

void KorvanLoader::OnFloat(const char* name, float value, bool hasRange, float min, float max)
{
    std::string key = Key(name);
    TweakVariable* found = FindTweakVariable(key);
    if (auto* variable = dynamic_cast<FloatTweakVariable*>(found))
    {
        SetNumber(*variable, value, hasRange, min, max);
        if (mMarkSave)
            variable->MarkForSave();
        return;
    }
    if (!found && key.size() >= 2)
    {
        // "colour_r", "colour_g" and "colour_b" set the components of the colour variable "colour".
        auto* colour = dynamic_cast<GenericColourTweakVariable*>(FindTweakVariable(key.substr(0, key.size() - 2)));
        if (colour)
        {
            colour->SetComponent(key.back(), value);
            if (mMarkSave)
                colour->MarkForSave();
            return;
        }
    }
    Report(key, found ? "decimal for a variable of another kind," : "unknown entry");
}

void KorvanLoader::OnFloatList(const char* name, int count, const float* values, bool, float, float)
{
    std::string key = Key(name);
    TweakVariable* found = FindTweakVariable(key);
    auto* variable = dynamic_cast<FloatTweakListWorker*>(found);
    if (!variable)
        return Report(key, found ? "list for a variable of another kind," : "unknown entry");
    // Copied unclamped: some lists (wheel offsets) hold values outside the variable's range on purpose.
    variable->SetValues(count, values);
    if (mMarkSave)
        variable->MarkForSave();
}

void KorvanLoader::OnString(const char* name, const char* text)
{
    std::string key = Key(name);
    TweakVariable* found = FindTweakVariable(key);
    auto* variable = dynamic_cast<StringTweakVariableWorker*>(found);
    if (!variable)
        return Report(key, found ? "text for a variable of another kind," : "unknown entry");
    variable->SetText(text);
    if (mMarkSave)
        variable->MarkForSave();
}

void KorvanLoader::OnBool(const char* name, bool value)
{
    std::string key = Key(name);
    TweakVariable* found = FindTweakVariable(key);
    auto* variable = dynamic_cast<EnumTweakVariableWorker<bool>*>(found);
    if (!variable)
        return Report(key, found ? "true/false for a variable of another kind," : "unknown entry");
    variable->ApplyAllowed(value);
    if (mMarkSave)
        variable->MarkForSave();
}
