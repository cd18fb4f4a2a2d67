#pragma once
// The designer's tuning of the game's sound that is not a setting: the master mix, the mix profiles of the
// listeners and the names of the ambient, cut-scene and asset events. Read once from "SoundDatabase.xml"
// in the sound folder; without the file every value keeps its default and every list is empty.
//
// Look-ups by name ignore case and take the first match; a name that matches nothing gives the list's
// first entry, and an empty list gives nothing, so a caller of a partial database gets default values
// through the Or... helpers and leaves the sounds that need the missing entries silent.

#include "audio/objects/audio_event_pool.h"

#include <string>
#include <string_view>
#include <vector>

namespace Audio
{

enum class eMasterVolume : int32_t
{
    FrontEnd = 0,
    FrontEndMusic,
    Music,
    Engine,
    Surface,
    Collision,
    Ambient,
    Wind,
    Crowd,
    Tannoy,
    Helicopter,
    Count
};

enum class eProfileVolume : int32_t
{
    PlayerEngine = 0,
    Surface,
    Collision,
    GearChange,
    AI,
    Wind,
    Crowd,
    Tannoy,
    Assets,
    Count
};

struct sMixProfile
{
    std::string mName;
    bool mSubjectRelative = false;
    bool mPanWheelSFX = false;
    float mVolumes[int(eProfileVolume::Count)] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

    float Volume(eProfileVolume which) const { return mVolumes[int(which)]; }
};

/// An event named by an entry of the ambient lists.
struct sNamedEvent
{
    std::string mName;
    EventName mEvent;
};

/// A moving or static asset's sounds: every child names one event.
struct sAssetSound
{
    std::string mName;
    std::vector<EventName> mEvents;
};

class cSoundDatabase
{
public:
    static constexpr const char* kFileName = "SoundDatabase.xml";

    cSoundDatabase();
    ~cSoundDatabase();
    cSoundDatabase(const cSoundDatabase&) = delete;
    cSoundDatabase& operator=(const cSoundDatabase&) = delete;

    /// The database while one exists, else null.
    static cSoundDatabase* Get();

    /// Reads the text of the file. Out-of-range values are clamped. False, leaving the defaults and empty
    /// lists, when the text is not a document of this kind; `error` then says why.
    bool LoadText(std::string_view text, std::string& error);
    /// Reads the file of that path; a missing file is an error like a damaged one.
    bool LoadFile(const std::string& path, std::string& error);

    float Master(eMasterVolume which) const { return mMaster[int(which)]; }
    float EngineMinDist() const { return mDistances[0]; }
    float EngineMaxDist() const { return mDistances[1]; }
    float SurfaceMinDist() const { return mDistances[2]; }
    float SurfaceMaxDist() const { return mDistances[3]; }

    const sMixProfile* FindProfile(std::string_view name) const;
    const sNamedEvent* FindGeneral(std::string_view name) const;
    const sNamedEvent* FindTannoy(std::string_view name) const;
    const sNamedEvent* FindCutscene(std::string_view name) const;
    const sAssetSound* FindMovingAsset(std::string_view name) const;
    const sAssetSound* FindStaticAsset(std::string_view name) const;

    /// FindProfile, or a profile of default values for an empty list.
    const sMixProfile& ProfileOr(std::string_view name) const;

    const std::vector<sNamedEvent>& General() const { return mGeneral; }
    const std::vector<sAssetSound>& StaticAssets() const { return mStaticAssets; }

private:
    void Reset();

    float mMaster[int(eMasterVolume::Count)];
    float mDistances[4];
    std::vector<sMixProfile> mProfiles;
    std::vector<sNamedEvent> mGeneral;
    std::vector<sNamedEvent> mTannoy;
    std::vector<sNamedEvent> mCutscenes;
    std::vector<sAssetSound> mMovingAssets;
    std::vector<sAssetSound> mStaticAssets;
    sMixProfile mDefaultProfile;
};

} // namespace Audio
