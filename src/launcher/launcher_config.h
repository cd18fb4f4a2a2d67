#pragma once

#include <string>
#include <vector>

/// The game's settings file held whole in memory as ordered key and value texts. Keys compare without
/// regard to case and may repeat; every lookup and change acts on the first entry of a key. The file is
/// rewritten, normalised ("key = value", no comments), only when something was set since it was read.
class cLauncherConfig
{
public:
    struct sEntry
    {
        std::string mKey;
        std::string mValue;
    };

    /// Replaces the entries with the file's; a missing file leaves the store empty. Lines that hold control
    /// bytes or are not UTF-8 are dropped, with one message that names the file and the count.
    void Read(const std::string& path);
    /// Writes the file beside the old one and renames it over it when something changed. False (with a
    /// message) when that fails; the store then still counts as changed.
    bool Write();
    /// The same from a text, for the file's contents already read; returns how many lines were dropped.
    int Parse(std::string_view text);
    std::string Format() const;

    std::string GetString(const char* key, const char* defaultValue) const;
    int GetInt(const char* key, int defaultValue) const;
    float GetFloat(const char* key, float defaultValue) const;
    bool GetBool(const char* key, bool defaultValue) const;
    bool Has(const char* key) const;

    void SetString(const char* key, const std::string& value);
    void SetInt(const char* key, int value);
    void SetFloat(const char* key, float value);
    void SetBool(const char* key, bool value);

    bool IsChanged() const { return mChanged; }
    const std::vector<sEntry>& Entries() const { return mEntries; }
    const std::string& Path() const { return mPath; }

private:
    const sEntry* Find(const char* key) const;

    std::vector<sEntry> mEntries;
    std::string mPath;
    bool mChanged = false;
};

extern cLauncherConfig gConfig;
