#pragma once
// The sounds of a running race: a small pool of vehicle sounds handed to the bikes nearest the listeners
// (engine, tyres, impacts and scrapes of each), the wind heard by the first view, and the ambience.

#include "audio/manager/ambient_sfx.h"
#include "audio/manager/asset_sounds.h"
#include "audio/manager/audio_snapshot.h"
#include "audio/manager/engine_sfx.h"
#include "audio/manager/wheel_surface_sfx.h"
#include "audio/objects/audio_event_pool.h"
#include "audio/objects/audio_object_event.h"

#include <array>
#include <memory>

namespace Audio
{

class cAudioSystem;
class cSoundDatabase;
struct sCollisionPatch;

enum class eSurfaceParameter : int32_t
{
    Skid = 0,
    Pitch = 1, ///< Frequency multiplier
};
enum class eWindParameter : int32_t
{
    Gust = 0,
    Speed = 1, ///< 0 still .. 1 full
};

/// The sounds of one bike while it is among the nearest: its engine, its wheels on the surface under them,
/// its impacts and its scrape along the ground.
class cVehicleSFX : public cAudioObject
{
public:
    static constexpr int kWheelLoops = 4; ///< Front and rear, each with the material's two patches

    explicit cVehicleSFX(uint32_t seed);
    ~cVehicleSFX() override;

    /// Follows that bike from now on; -1 frees the sound. `rebind` binds again to the bike it follows,
    /// picking up edited records.
    void Assign(int bike, const sAudioBike* state, const cSoundDatabase& database, bool rebind = false);
    int Bike() const { return mBike; }
    /// This step's state of the bike it follows.
    void Follow(const sAudioBike& state, const sVehicleMix& mix, float dt);
    float EngineRevs() const { return mEngine->GetParameter(int(eEngineParameter::Revs)); }
    const cWheelSurfaceSFX& WheelLoop(int index) const { return *mWheels[size_t(index)]; }
    const sSoundModel* Model() const { return mModel; }
    const cAudioObjectEvent& Scrape() const { return *mScrape; }
    const cAudioObjectEvent& RiderScrape() const { return *mRiderScrape; }
    /// The front and rear wheels' smoothed suspension speed and travel, -1..1.
    float SuspensionSpeed() const { return mSuspensionSpeed; }
    float SuspensionTravel() const { return mSuspensionTravel; }

private:
    void FollowSuspension();
    void FollowScrape(const sAudioBike& state, const cSoundDatabase& database, float level, float dt);
    void FollowImpact(const sAudioBike& state, const cSoundDatabase& database, float level, float dt);
    void FollowRiderScrape(const sAudioBike& state, const cSoundDatabase& database, float level);

    int mBike = -1;
    const sSoundModel* mModel = nullptr;
    cEngineSFX* mEngine; ///< Children, owned by the tree
    std::array<cWheelSurfaceSFX*, kWheelLoops> mWheels{};
    cAudioObjectEvent* mScrape;
    cAudioObjectEventOneShot* mImpacts;
    cAudioObjectEvent* mRiderScrape;
    const sCollisionPatch* mScrapePatch = nullptr;
    const sCollisionPatch* mRiderPatch = nullptr;
    float mRetrigger = 0.0f;  ///< Seconds before another impact may sound
    float mScrapeTime = 0.0f; ///< Seconds the bike has been scraping
    int mScrapeHold = 0;      ///< Updates the bike's scrape still sounds
    int mRiderHold = 0;
    int mScrapeCountdown = 0; ///< Updates on a new material before the scrape takes it up
    int mRiderCountdown = 0;
    eImpactPartner mLastPartner = eImpactPartner::None; ///< Of the last impact heard
    bool mCrashHeard = false;                           ///< The bike's crash has sounded
    float mSuspensionSpeed = 0.0f;
    float mSuspensionTravel = 0.0f;
};

class cRaceSounds
{
public:
    static constexpr int kVehicleSounds = 5;

    /// Adds its objects to the system's tree and starts them. The database outlives the race sounds.
    cRaceSounds(cAudioSystem& system, const cSoundDatabase& database, bool practice = false);
    /// Takes them out of the tree and deletes them; the audio thread must be paused.
    ~cRaceSounds();
    cRaceSounds(const cRaceSounds&) = delete;
    cRaceSounds& operator=(const cRaceSounds&) = delete;

    /// On the audio thread, once per update: listeners, the choice of bikes and their sounds, the wind and
    /// the ambience. `rebind` binds every vehicle sound again (edited records).
    void Update(const sAudioSnapshot& snapshot, float dt, bool rebind = false);
    /// The trackside objects' sounds; groups are added while the audio thread is paused.
    cAssetSounds& Assets() { return *mAssets; }
    const cAssetSounds& Assets() const { return *mAssets; }
    float CrowdLevel() const { return mAmbience->CrowdLevel(); }
    const cAmbientSFX& Ambience() const { return *mAmbience; }
    const cVehicleSFX& Vehicle(int index) const { return *mVehicles[size_t(index)]; }
    const cAudioObjectEvent& Wind() const { return *mWind; }

private:
    void SetListeners(const sAudioSnapshot& snapshot);
    void AssignVehicles(const sAudioSnapshot& snapshot, float dt, bool rebind);
    void UpdateWind(const sAudioSnapshot& snapshot, const sMixProfile& profile);
    void UpdateAssets(const sAudioSnapshot& snapshot, const sMixProfile& profile, float dt);

    cAudioSystem& mSystem;
    const cSoundDatabase& mDatabase;
    cAudioObject* mRoot; ///< Owned by the tree; parent of everything below
    std::array<cVehicleSFX*, kVehicleSounds> mVehicles{};
    cAudioObjectEvent* mWind;
    cAmbientSFX* mAmbience;
    bool mPaused = false;
    std::unique_ptr<cAssetSounds> mAssets;
    float mStaticLevel = 0.0f; ///< The grandstands' excitement
};

} // namespace Audio
