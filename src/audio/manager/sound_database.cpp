#include "audio/manager/sound_database.h"

#include "audio/manager/sound_database_fields.h"
#include "core/utf8.h"
#include "storage/serialise/xml/xml_node.h"
#include "tweak/tweak_variable.h"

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

constexpr float kRevsLow = -20000.0f;
constexpr float kRevsHigh = 24000.0f;
constexpr sValueField kEngineFields[] = {
    {"Volume", 0, 1, 1},
    {"VolumeGearChange", 0, 1, 1},
    {"RevsMinScale", kRevsLow, kRevsHigh, 0},
    {"RevsMaxScale", kRevsLow, kRevsHigh, 16000},
    {"RevsMinLimit", kRevsLow, kRevsHigh, 1000},
    {"RevsMaxLimit", kRevsLow, kRevsHigh, 16000},
    {"RevsWobbleIdle", 0, 1, 0},
    {"RevsWobbleLoad", 0, 1, 0},
    {"RevsWobbleMax", 0, 1, 0.015f},
    {"WobbleRateLimit", 0, 1, 0},
    {"RevsGearChange", -1, 1, 0},
    {"RevsRandomiseIdleRPM", 0, 24000, 0},
    {"RevsRandomiseIdle", 0, 1, 0},
    {"RevsRandomiseLoad", 0, 1, 0},
    {"RevsRateLimit", 0, 1, 0},
    {"LoadGearChange", 0, 1, 1},
    {"LoadOverrunAmpl", 0, 1, 0.25f},
    {"LoadOverrunPeriod", 0, 1, 0.25f},
    {"LoadOverrunProb", 0, 1, 0.25f},
    {"LoadOverrunDecay", 0, 1, 0.5f},
    {"LoadWobbleIdle", 0, 1, 0.05f},
    {"LoadWobbleLoad", 0, 1, 0.25f},
    {"LoadWobbleMax", 0, 1, 0.25f},
    {"IdleLoad", 0, 1, 0.25f},
    {"ChangeDownLoad", 0, 1, 0.5f},
    {"IdleSplutter", 0, 1, 0.4f},
    {"Splutter", 0, 1, 0.8f},
    {"LoadRateLimit", 0, 1, 0.15f},
    {"ModDryLevel1", 0, 1, 1},
    {"ModWetLevel1", 0, 1, 0},
    {"ModAmountLevel1", 0, 1, 0},
    {"ModDryLevel2", 0, 1, 1},
    {"ModWetLevel2", 0, 1, 0},
    {"ModAmountLevel2", 0, 1, 0},
};
static_assert(std::size(kEngineFields) == size_t(eEngineValue::Count));

constexpr sValueField kPitchFields[] = {
    {"Pitch", 0.1f, 4, 1},    {"Speed", -1, 1, 0},     {"SideSpeed", -1, 1, 0},
    {"Suspension", -1, 1, 0}, {"Steer", -1, 1, 0},     {"Acc", -1, 1, 0},
    {"Wheelspin", -1, 1, 0},  {"WheelLock", -1, 1, 0}, {"WheelDiff", 0, 1, 0},
};
static_assert(std::size(kPitchFields) == size_t(ePatchPitch::Count));

constexpr sValueField kVolumeFields[] = {
    {"Volume", 0, 2, 1},       {"MinSpeed", 0, 1, 0},   {"MaxSpeed", 0, 1, 0},    {"SideSpeed", 0, 1, 0},
    {"MinThreshold", 0, 1, 0}, {"Suspension", 0, 1, 0}, {"Acc", 0, 1, 0},         {"Steer", 0, 1, 0},
    {"Wheelspin", 0, 1, 0},    {"WheelLock", 0, 1, 0},  {"AttackLevel", 0, 1, 0}, {"DecayRate", 0, 1, 0},
};
static_assert(std::size(kVolumeFields) == size_t(ePatchVolume::Count));

constexpr const char* kCollisionNames[] = {"BikeSmall", "BikeMedium", "BikeLarge", "BikeSlide", "RiderSlide"};
static_assert(std::size(kCollisionNames) == size_t(eCollisionEvent::Count));

constexpr const char* kSurfaceNames[] = {"None",         "JumpTrack", "NormalTrack", "DarkTrack", "PitlaneTrack",
                                         "Grass",        "Sand",      "Kerb",        "Gravel",    "TyreWall",
                                         "CrashBarrier", "Concrete",  "Boards",      "Fencing"};
static_assert(std::size(kSurfaceNames) == size_t(kSurfaceCount));

void FillDefaults(std::span<const sValueField> fields, float* values)
{
    for (size_t i = 0; i < fields.size(); ++i)
        values[i] = fields[i].mDefault;
}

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

void ReadFields(const cXMLElement* element, std::span<const sValueField> fields, float* values)
{
    for (size_t i = 0; i < fields.size(); ++i)
        ReadFloat(element, fields[i].mName, fields[i].mLow, fields[i].mHigh, values[i]);
}

std::string ReadText(const cXMLElement& element, const char* name)
{
    const char* text = element.GetAttribute(name);
    return text ? text : "";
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

void ReadEngines(const cXMLElement* list, std::vector<sEngineSound>& out)
{
    ForEachEntry(list, [&](const cXMLElement& entry) {
        sEngineSound& engine = out.emplace_back();
        engine.mName = entry.Value();
        engine.mEvent.Set(ReadText(entry, "Name").c_str());
        ReadFields(&entry, kEngineFields, engine.mValues);
        float chance = float(engine.mBackfireProb);
        ReadFloat(&entry, "BackfireProb", 0.0f, 10.0f, chance);
        engine.mBackfireProb = int32_t(chance);
    });
}

void ReadModels(const cXMLElement* list, std::vector<sSoundModel>& out)
{
    ForEachEntry(list, [&](const cXMLElement& entry) {
        sSoundModel& model = out.emplace_back();
        model.mName = entry.Value();
        ReadFloat(&entry, "SuspensionOffset", -2.0f, 2.0f, model.mSuspensionOffset);
        ReadFloat(&entry, "SuspensionScale", -20.0f, 20.0f, model.mSuspensionScale);
        model.mEngineName = ReadText(entry, "Engine");
    });
}

void ReadWheelPatches(const cXMLElement* list, std::vector<sWheelPatch>& out)
{
    ForEachEntry(list, [&](const cXMLElement& entry) {
        sWheelPatch& patch = out.emplace_back();
        patch.mName = entry.Value();
        patch.mEvent.Set(ReadText(entry, "Name").c_str());
        ReadFloat(&entry, "RetriggerRate", 0.0f, 50.0f, patch.mRetriggerRate);
        ReadFields(Child(&entry, "Pitch"), kPitchFields, patch.mPitch);
        ReadFields(Child(&entry, "Volume"), kVolumeFields, patch.mVolume);
    });
}

void ReadCollisionPatches(const cXMLElement* list, std::vector<sCollisionPatch>& out)
{
    ForEachEntry(list, [&](const cXMLElement& entry) {
        sCollisionPatch& patch = out.emplace_back();
        patch.mName = entry.Value();
        for (size_t i = 0; i < patch.mEvents.size(); ++i)
            patch.mEvents[i].Set(ReadText(entry, kCollisionNames[i]).c_str());
    });
}

void ReadMaterial(const cXMLElement& entry, sSurfaceMaterial& material)
{
    material.mName = entry.Value();
    material.mWheelPatchNames[0] = ReadText(entry, "WheelPatch1");
    material.mWheelPatchNames[1] = ReadText(entry, "WheelPatch2");
    material.mCollisionPatchName = ReadText(entry, "CollisionPatch");
}

void ReadMaterials(const cXMLElement* list, std::vector<sSurfaceMaterial>& out)
{
    // The wet surface sits inside the list but is not one of its materials.
    ForEachEntry(list, [&](const cXMLElement& entry) {
        if (std::string_view(entry.Value()) != "WetSurface")
            ReadMaterial(entry, out.emplace_back());
    });
}

} // namespace

std::span<const sValueField> EngineFields()
{
    return kEngineFields;
}

std::span<const sValueField> PatchPitchFields()
{
    return kPitchFields;
}

std::span<const sValueField> PatchVolumeFields()
{
    return kVolumeFields;
}

std::span<const char* const> CollisionEventNames()
{
    return kCollisionNames;
}

std::span<const char* const> MasterVolumeNames()
{
    return kMasterNames;
}

std::span<const char* const> ProfileVolumeNames()
{
    return kProfileNames;
}

std::span<const char* const> DistanceNames()
{
    return kDistanceNames;
}

sEngineSound::sEngineSound()
{
    FillDefaults(kEngineFields, mValues);
}

sWheelPatch::sWheelPatch()
{
    FillDefaults(kPitchFields, mPitch);
    FillDefaults(kVolumeFields, mVolume);
}

const char* cSoundDatabase::SurfaceName(int surface)
{
    return surface >= 0 && surface < kSurfaceCount ? kSurfaceNames[surface] : "";
}

cSoundDatabase::cSoundDatabase()
{
    Reset();
    gDatabase = this;
}

cSoundDatabase::~cSoundDatabase()
{
    UnbindTweaks();
    if (gDatabase == this)
        gDatabase = nullptr;
}

cSoundDatabase* cSoundDatabase::Get()
{
    return gDatabase;
}

void cSoundDatabase::Reset()
{
    // The settings point into the lists.
    UnbindTweaks();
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
    mEngines.clear();
    mModels.clear();
    mWheelPatches.clear();
    mCollisionPatches.clear();
    mMaterials.clear();
    mWetSurface = sSurfaceMaterial{};
    mHasWetSurface = false;
    Resolve();
}

void cSoundDatabase::Resolve()
{
    mWindEvent.Set("windblast/windblast/windblast");
    mBackfireEvent.Set("Engines/Engines/backfires");
    mGearChangeEvent.Set("Engines/Engines/GearChange");
    for (sSoundModel& model : mModels)
        model.mEngine = FindEngine(model.mEngineName);
    const auto resolve = [&](sSurfaceMaterial& material) {
        for (int i = 0; i < 2; ++i)
        {
            const std::string& name = material.mWheelPatchNames[i];
            material.mWheelPatches[i] = Utf8CompareNoCase(name.c_str(), "none") == 0 ? nullptr : FindWheelPatch(name);
        }
        material.mCollisionPatch = FindCollisionPatch(material.mCollisionPatchName);
    };
    for (sSurfaceMaterial& material : mMaterials)
        resolve(material);
    resolve(mWetSurface);
    const sSurfaceMaterial* fallback = nullptr;
    for (const sSurfaceMaterial& material : mMaterials)
        if (Utf8CompareNoCase(material.mName.c_str(), "Default") == 0)
        {
            fallback = &material;
            break;
        }
    for (int surface = 0; surface < kSurfaceCount; ++surface)
    {
        mSurfaceTable[size_t(surface)] = fallback;
        for (const sSurfaceMaterial& material : mMaterials)
            if (Utf8CompareNoCase(material.mName.c_str(), kSurfaceNames[surface]) == 0)
            {
                mSurfaceTable[size_t(surface)] = &material;
                break;
            }
    }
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

    ReadEngines(Child(vehicles, "Engine"), mEngines);
    ReadModels(Child(vehicles, "Model"), mModels);

    const cXMLElement* surfaces = Child(root, "Surfaces");
    ReadWheelPatches(Child(surfaces, "WheelPatches"), mWheelPatches);
    ReadCollisionPatches(Child(surfaces, "CollisionPatches"), mCollisionPatches);
    const cXMLElement* materials = Child(surfaces, "Materials");
    ReadMaterials(materials, mMaterials);
    if (const cXMLElement* wet = Child(materials, "WetSurface"))
    {
        ReadMaterial(*wet, mWetSurface);
        mHasWetSurface = true;
    }

    const cXMLElement* ambient = Child(root, "Ambient");
    ReadNamedEvents(Child(ambient, "General"), mGeneral);
    ReadNamedEvents(Child(ambient, "Tannoy"), mTannoy);
    ReadNamedEvents(Child(ambient, "Cutscenes"), mCutscenes);
    ReadAssets(Child(ambient, "MovingAssets"), mMovingAssets);
    ReadAssets(Child(ambient, "StaticAssets"), mStaticAssets);
    Resolve();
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

const sEngineSound* cSoundDatabase::FindEngine(std::string_view name) const
{
    return FindIn(mEngines, name);
}

const sSoundModel* cSoundDatabase::FindModel(std::string_view name) const
{
    return FindIn(mModels, name);
}

const sWheelPatch* cSoundDatabase::FindWheelPatch(std::string_view name) const
{
    return FindIn(mWheelPatches, name);
}

const sCollisionPatch* cSoundDatabase::FindCollisionPatch(std::string_view name) const
{
    return FindIn(mCollisionPatches, name);
}

const sSurfaceMaterial* cSoundDatabase::FindMaterial(std::string_view name) const
{
    return FindIn(mMaterials, name);
}

const sSurfaceMaterial* cSoundDatabase::MaterialForSurface(int surface) const
{
    return surface >= 0 && surface < kSurfaceCount ? mSurfaceTable[size_t(surface)] : nullptr;
}

const sSoundModel* cSoundDatabase::ForcedModel() const
{
    const int index = mDebug.mForceVehicleModel - 1;
    return index >= 0 && index < int(mModels.size()) ? &mModels[size_t(index)] : nullptr;
}

} // namespace Audio
