#pragma once
// Applies a tuning file (".params") to tweak variables: the entry "name" in section "/a/b" sets the
// variable "/a/b/name". Numbers are limited to the variable's range, which a range in the file narrows;
// lists are copied as they stand. An entry whose variable is missing or of another kind changes nothing
// (reported with TweakVar::SetVerbose).
//
//     KorvanLoader loader("pcdata/frontend/rollingstart.params");
//     loader.Parse();
#include "tweak/nfile_loader.h"

#include <string>

class KorvanLoader : public NFile::Loader
{
public:
    KorvanLoader() = default;
    explicit KorvanLoader(const char* path, int flags = 0);

    /// Whether applied variables are marked for saving (on by default).
    void SetMarkSave(bool markSave) { mMarkSave = markSave; }

    void OnSection(const char* path) override;
    void OnInt(const char* name, int32_t value, bool hasRange, int32_t min, int32_t max) override;
    void OnFloat(const char* name, float value, bool hasRange, float min, float max) override;
    void OnFloatList(const char* name, int count, const float* values, bool hasRange, float min, float max) override;
    void OnString(const char* name, const char* text) override;
    void OnBool(const char* name, bool value) override;

private:
    std::string Key(const char* name) const;
    void Report(const std::string& key, const char* what) const;

    std::string mPrefix;
    bool mMarkSave = true;
};
