#pragma once
// The designer's tuning of the game's sound that is not a setting: the master mix, the mix profiles of the
// listeners, the engines and the bikes' sound models, the wheel and collision patches of every surface
// material, and the names of the ambient, cut-scene and asset events. Read once from "SoundDatabase.xml" in
// the sound folder; without the file every value keeps its default and every list is empty. Once read, every
// value is also a setting under "Sound/" that can be tuned live, and the database can be written back.
//
// Look-ups by name ignore case and take the first match; a name that matches nothing gives the list's
// first entry, and an empty list gives nothing, so a caller of a partial database gets default values
// through the Or... helpers and leaves the sounds that need the missing entries silent.

#include "audio/objects/audio_event_pool.h"
#include "physics/surface.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TweakVariable;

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

/// The tuning of one engine sound; the values are in file order, LoadRateLimit after Splutter.
enum class eEngineValue : int32_t
{
    Volume = 0,
    VolumeGearChange,
    RevsMinScale,
    RevsMaxScale,
    RevsMinLimit,
    RevsMaxLimit,
    RevsWobbleIdle,
    RevsWobbleLoad,
    RevsWobbleMax,
    WobbleRateLimit,
    RevsGearChange,
    RevsRandomiseIdleRPM,
    RevsRandomiseIdle,
    RevsRandomiseLoad,
    RevsRateLimit,
    LoadGearChange,
    LoadOverrunAmpl,
    LoadOverrunPeriod,
    LoadOverrunProb,
    LoadOverrunDecay,
    LoadWobbleIdle,
    LoadWobbleLoad, ///< Stored and tunable; nothing reads it
    LoadWobbleMax,
    IdleLoad,
    ChangeDownLoad,
    IdleSplutter,
    Splutter,
    LoadRateLimit,
    ModDryLevel1,
    ModWetLevel1,
    ModAmountLevel1,
    ModDryLevel2,
    ModWetLevel2,
    ModAmountLevel2,
    Count
};

struct sEngineSound
{
    std::string mName;
    EventName mEvent;
    float mValues[int(eEngineValue::Count)];
    int32_t mBackfireProb = 0; ///< One chance in this many that a closed throttle pops; 0 never

    sEngineSound();
    float Value(eEngineValue which) const { return mValues[int(which)]; }
};

/// How a bike sounds: its engine, and how its suspension travel reads as the wheels' bumps.
struct sSoundModel
{
    std::string mName;
    float mSuspensionOffset = 0.0f;
    float mSuspensionScale = 1.0f;
    std::string mEngineName;
    const sEngineSound* mEngine = nullptr; ///< Resolved on load
};

enum class ePatchPitch : int32_t
{
    Pitch = 0, ///< Frequency multiplier at rest
    Speed,
    SideSpeed,
    Suspension,
    Steer,
    Acc,
    Wheelspin,
    WheelLock,
    WheelDiff, ///< Added for the rear wheel
    Count
};

enum class ePatchVolume : int32_t
{
    Volume = 0,
    MinSpeed,
    MaxSpeed,
    SideSpeed,
    MinThreshold,
    Suspension,
    Acc,
    Steer,
    Wheelspin,
    WheelLock,
    AttackLevel,
    DecayRate,
    Count
};

/// The loop a wheel plays on a surface, and how its pitch and volume follow the bike.
struct sWheelPatch
{
    std::string mName;
    EventName mEvent;
    float mRetriggerRate = 0.0f; ///< Metres between one-shots of the event; 0 none
    float mPitch[int(ePatchPitch::Count)];
    float mVolume[int(ePatchVolume::Count)];

    sWheelPatch();
    float Pitch(ePatchPitch which) const { return mPitch[int(which)]; }
    float Volume(ePatchVolume which) const { return mVolume[int(which)]; }
};

enum class eCollisionEvent : int32_t
{
    BikeSmall = 0,
    BikeMedium,
    BikeLarge,
    BikeSlide,
    RiderSlide,
    Count
};

struct sCollisionPatch
{
    std::string mName;
    std::array<EventName, size_t(eCollisionEvent::Count)> mEvents;
};

/// What a surface sounds like: two wheel patches (either may be none) and a collision patch.
struct sSurfaceMaterial
{
    std::string mName;
    std::string mWheelPatchNames[2];
    std::string mCollisionPatchName;
    const sWheelPatch* mWheelPatches[2] = {}; ///< Resolved on load; null for "none"
    const sCollisionPatch* mCollisionPatch = nullptr;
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
    /// The database as its file holds it.
    std::string SaveText() const;
    /// Writes the file beside the old one and renames it over; prints the outcome. False on failure, when
    /// the old file is left as it was.
    bool SaveFile(const std::string& path) const;

    /// Every value becomes a setting under "Sound/", bound to the database, with the debug controls.
    /// Rebinding (after another load) replaces the old settings.
    void BindTweaks();
    void UnbindTweaks();
    /// The debug controls, read and cleared by the audio thread.
    struct sDebug
    {
        int32_t mForceWheelSurface = 0; ///< A surface id every wheel uses; 0 the one under it
        int32_t mForceVehicleModel = 0; ///< 1 + the index of the model every bike uses; 0 their own
        bool mSave = false;
        bool mUpdate = false; ///< Every vehicle sound rebinds at the next update
        bool mDumpStats = false;
        bool mDebugRender = false;
    };
    sDebug& Debug() { return mDebug; }
    const sDebug& Debug() const { return mDebug; }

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
    const sEngineSound* FindEngine(std::string_view name) const;
    const sSoundModel* FindModel(std::string_view name) const;
    const sWheelPatch* FindWheelPatch(std::string_view name) const;
    const sCollisionPatch* FindCollisionPatch(std::string_view name) const;
    const sSurfaceMaterial* FindMaterial(std::string_view name) const;
    /// The material of that surface id: the one named like the surface, else "Default", else none.
    const sSurfaceMaterial* MaterialForSurface(int surface) const;
    const sSurfaceMaterial* WetSurface() const { return mHasWetSurface ? &mWetSurface : nullptr; }
    /// The model that ForceVehicleModel picks, or none when it is 0 or out of range.
    const sSoundModel* ForcedModel() const;
    const EventName& WindEvent() const { return mWindEvent; }
    const EventName& BackfireEvent() const { return mBackfireEvent; }
    const EventName& GearChangeEvent() const { return mGearChangeEvent; }
    static const char* SurfaceName(int surface);

    /// FindProfile, or a profile of default values for an empty list.
    const sMixProfile& ProfileOr(std::string_view name) const;

    const std::vector<sNamedEvent>& General() const { return mGeneral; }
    const std::vector<sAssetSound>& StaticAssets() const { return mStaticAssets; }

private:
    void Reset();
    /// Names to records, and the surface table.
    void Resolve();

    float mMaster[int(eMasterVolume::Count)];
    float mDistances[4];
    std::vector<sMixProfile> mProfiles;
    std::vector<sNamedEvent> mGeneral;
    std::vector<sNamedEvent> mTannoy;
    std::vector<sNamedEvent> mCutscenes;
    std::vector<sAssetSound> mMovingAssets;
    std::vector<sAssetSound> mStaticAssets;
    std::vector<sEngineSound> mEngines;
    std::vector<sSoundModel> mModels;
    std::vector<sWheelPatch> mWheelPatches;
    std::vector<sCollisionPatch> mCollisionPatches;
    std::vector<sSurfaceMaterial> mMaterials;
    sSurfaceMaterial mWetSurface;
    bool mHasWetSurface = false;
    std::array<const sSurfaceMaterial*, kSurfaceCount> mSurfaceTable{};
    EventName mWindEvent;
    EventName mBackfireEvent;
    EventName mGearChangeEvent;
    sMixProfile mDefaultProfile;
    sDebug mDebug;
    std::vector<std::unique_ptr<TweakVariable>> mTweaks; ///< Bound to the values above
};

} // namespace Audio
