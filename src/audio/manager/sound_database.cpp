#include "audio/manager/sound_database.h"

#include "core/utf8.h"
#include "storage/serialise/xml/xml_node.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Audio
{

namespace
{

using Pemm::cXMLElement;

cSoundDatabase* gDatabase = nullptr;

constexpr const char* kMasterNames[] = {
    "FrontEndVolume", "FrontEndMusicVolume", "MusicVolume", "EngineVolume", "SurfaceVolume",    "CollisionVolume",
    "AmbientVolume",  "WindVolume",          "CrowdVolume", "TannoyVolume", "HelicopterVolume",
};
static_assert(std::size(kMasterNames) == size_t(eMasterVolume::Count));

constexpr const char* kProfileNames[] = {
    "PlayerEngineVolume", "SurfaceVolume", "CollisionVolume", "GearChangeVolume", "AIVolume",
    "WindVolume",         "CrowdVolume",   "TannoyVolume",    "AssetsVolume",
};
static_assert(std::size(kProfileNames) == size_t(eProfileVolume::Count));

constexpr const char* kDistanceNames[] = {"EngineMinDist", "EngineMaxDist", "SurfaceMinDist", "SurfaceMaxDist"};

/// A value of the element, clamped to [low, high]; `value` keeps its default when the attribute is absent
/// or not a number.
void ReadFloat(const cXMLElement* element, const char* name, float low, float high, float& value)
{
    const char* text = element ? element->GetAttribute(name) : nullptr;
    if (!text)
        return;
    char* end = nullptr;
    const float read = std::strtof(text, &end);
    if (end == text || !(read == read))
        return;
    value = std::clamp(read, low, high);
}

void ReadBool(const cXMLElement* element, const char* name, bool& value)
{
    const char* text = element ? element->GetAttribute(name) : nullptr;
    if (!text)
        return;
    const std::string word(text);
    value = word == "1" || Utf8CompareNoCase(text, "true") == 0;
}

const cXMLElement* Child(const cXMLElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name, false) : nullptr;
}

template <class Entry>
const Entry* FindIn(const std::vector<Entry>& list, std::string_view name)
{
    if (list.empty())
        return nullptr;
    const std::string wanted(name);
    for (const Entry& entry : list)
        if (Utf8CompareNoCase(entry.mName.c_str(), wanted.c_str()) == 0)
            return &entry;
    return &list.front();
}

/// Every child element of a list is one entry, named by its element name.
template <class Fill>
void ForEachEntry(const cXMLElement* list, Fill&& fill)
{
    if (!list)
        return;
    for (const cXMLElement* entry = list->FirstChildElement(false); entry; entry = entry->NextSiblingElement(false))
        fill(*entry);
}

void ReadNamedEvents(const cXMLElement* list, std::vector<sNamedEvent>& out)
{
    ForEachEntry(list, [&](const cXMLElement& entry) {
        sNamedEvent& named = out.emplace_back();
        named.mName = entry.Value();
        const char* event = entry.GetAttribute("Name");
        named.mEvent.Set(event ? event : "");
    });
}

void ReadAssets(const cXMLElement* list, std::vector<sAssetSound>& out)
{
    ForEachEntry(list, [&](const cXMLElement& entry) {
        sAssetSound& asset = out.emplace_back();
        asset.mName = entry.Value();
        ForEachEntry(&entry, [&](const cXMLElement& sound) {
            if (const char* event = sound.GetAttribute("Name"))
                asset.mEvents.emplace_back().Set(event);
        });
    });
}

} // namespace

cSoundDatabase::cSoundDatabase()
{
    Reset();
    gDatabase = this;
}

cSoundDatabase::~cSoundDatabase()
{
    if (gDatabase == this)
        gDatabase = nullptr;
}

cSoundDatabase* cSoundDatabase::Get()
{
    return gDatabase;
}

void cSoundDatabase::Reset()
{
    std::fill(std::begin(mMaster), std::end(mMaster), 0.8f);
    mMaster[int(eMasterVolume::Crowd)] = 0.5f;
    mDistances[0] = 1.0f;
    mDistances[1] = 1000.0f;
    mDistances[2] = 1.0f;
    mDistances[3] = 500.0f;
    mProfiles.clear();
    mGeneral.clear();
    mTannoy.clear();
    mCutscenes.clear();
    mMovingAssets.clear();
    mStaticAssets.clear();
}

bool cSoundDatabase::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        Reset();
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!LoadText(text.str(), error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool cSoundDatabase::LoadText(std::string_view text, std::string& error)
{
    Reset();
    Pemm::cXMLDocument document(true);
    const std::string copy(text);
    if (!document.ParseText(copy.c_str()))
    {
        error = std::string("not readable: ") + document.GetErrorText();
        return false;
    }
    const cXMLElement* root = document.FirstChildElement("Root", false);
    if (!root)
    {
        error = "no Root element";
        return false;
    }
    float version = 0.0f;
    ReadFloat(root, "FileVersion", 0.0f, 100.0f, version);
    if (version != 1.0f)
    {
        error = "not version 1.0";
        return false;
    }

    const cXMLElement* master = Child(Child(root, "MasterSettings"), "Default");
    for (int i = 0; i < int(eMasterVolume::Count); ++i)
        ReadFloat(master, kMasterNames[i], 0.0f, 2.0f, mMaster[i]);

    ForEachEntry(Child(root, "Listener"), [&](const cXMLElement& entry) {
        sMixProfile& profile = mProfiles.emplace_back();
        profile.mName = entry.Value();
        ReadBool(&entry, "SubjectRelative", profile.mSubjectRelative);
        ReadBool(&entry, "PanWheelSFX", profile.mPanWheelSFX);
        for (int i = 0; i < int(eProfileVolume::Count); ++i)
            ReadFloat(&entry, kProfileNames[i], 0.0f, 2.0f, profile.mVolumes[i]);
    });

    const cXMLElement* vehicles = Child(root, "Vehicles");
    for (int i = 0; i < 4; ++i)
        ReadFloat(vehicles, kDistanceNames[i], 0.0f, 2000.0f, mDistances[i]);

    const cXMLElement* ambient = Child(root, "Ambient");
    ReadNamedEvents(Child(ambient, "General"), mGeneral);
    ReadNamedEvents(Child(ambient, "Tannoy"), mTannoy);
    ReadNamedEvents(Child(ambient, "Cutscenes"), mCutscenes);
    ReadAssets(Child(ambient, "MovingAssets"), mMovingAssets);
    ReadAssets(Child(ambient, "StaticAssets"), mStaticAssets);
    return true;
}

const sMixProfile* cSoundDatabase::FindProfile(std::string_view name) const
{
    return FindIn(mProfiles, name);
}

const sMixProfile& cSoundDatabase::ProfileOr(std::string_view name) const
{
    const sMixProfile* profile = FindProfile(name);
    return profile ? *profile : mDefaultProfile;
}

const sNamedEvent* cSoundDatabase::FindGeneral(std::string_view name) const
{
    return FindIn(mGeneral, name);
}

const sNamedEvent* cSoundDatabase::FindTannoy(std::string_view name) const
{
    return FindIn(mTannoy, name);
}

const sNamedEvent* cSoundDatabase::FindCutscene(std::string_view name) const
{
    return FindIn(mCutscenes, name);
}

const sAssetSound* cSoundDatabase::FindMovingAsset(std::string_view name) const
{
    return FindIn(mMovingAssets, name);
}

const sAssetSound* cSoundDatabase::FindStaticAsset(std::string_view name) const
{
    return FindIn(mStaticAssets, name);
}

} // namespace Audio
