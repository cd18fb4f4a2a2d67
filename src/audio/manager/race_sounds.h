#pragma once
// The sounds of a running race: a small pool of vehicle sounds handed to the bikes nearest the listeners
// (engine, tyres, impacts and scrapes of each), and the wind heard by the first view.

#include "audio/manager/audio_snapshot.h"
#include "audio/objects/audio_event_pool.h"
#include "audio/objects/audio_object_event.h"

#include <array>
#include <vector>

namespace Audio
{

class cAudioSystem;

/// Event parameters by index, as the event files number them.
enum class eEngineParameter : int32_t
{
    Revs = 0, ///< Revolutions per minute
    Load = 1, ///< Throttle 0..1
    Backfire = 2,
};
enum class eSurfaceParameter : int32_t
{
    Skid = 0,
    Pitch = 1, ///< Frequency multiplier from the speed
};
enum class eWindParameter : int32_t
{
    Gust = 0,
    Speed = 1, ///< Metres per second
};

/// The sounds of one bike while it is among the nearest.
class cVehicleSFX : public cAudioObject
{
public:
    cVehicleSFX();
    ~cVehicleSFX() override;

    /// Follows that bike from now on; -1 frees the sound.
    void Assign(int bike, const sAudioBike* state);
    int Bike() const { return mBike; }
    /// This step's state of the bike it follows.
    void Follow(const sAudioBike& state);
    float EngineRevs() const { return mEngine->GetParameter(int(eEngineParameter::Revs)); }

private:
    void FollowSurface(const sAudioBike& state);
    void FollowContacts(const sAudioBike& state);
    void FollowEngineEvents(const sAudioBike& state);

    int mBike = -1;
    eEngineClass mClass = eEngineClass::Kv;
    eTyreSurface mSurface = eTyreSurface::None;
    EventName mEngineName;
    std::array<EventName, 4> mSurfaceNames;
    EventName mImpactName;
    EventName mScrapeName;
    EventName mShiftName;
    EventName mLimiterName;
    EventName mBackfireName;
    cAudioObjectEvent* mEngine; ///< Children, owned by the tree
    cAudioObjectEvent* mTyres;
    cAudioObjectEvent* mScrape;
    cAudioObjectEventOneShot* mImpacts;
    int mImpactWait = 0; ///< Updates before another impact may sound
    int mLimiterWait = 0;
    int32_t mGear = 0;
    float mLoad = 0.0f;
};

class cRaceSounds
{
public:
    static constexpr int kVehicleSounds = 5;

    /// Adds its objects to the system's tree and starts them.
    explicit cRaceSounds(cAudioSystem& system);
    /// Takes them out of the tree and deletes them; the audio thread must be paused.
    ~cRaceSounds();
    cRaceSounds(const cRaceSounds&) = delete;
    cRaceSounds& operator=(const cRaceSounds&) = delete;

    /// On the audio thread, once per update: listeners, the choice of bikes and their sounds, the wind.
    void Update(const sAudioSnapshot& snapshot);
    /// A looping sound standing at a point of the track, at `volume` of the race mix. The event name must
    /// outlive the race sounds. The audio thread must be paused.
    void AddStaticSound(const EventName& event, const Vector3& position, float volume);
    /// On the audio thread, after Update: the crowd's level moves toward the snapshot's excitement and
    /// drives the excitement of every static sound.
    void UpdateAmbience(const sAudioSnapshot& snapshot, float dt);
    float CrowdLevel() const { return mCrowdLevel; }
    const cVehicleSFX& Vehicle(int index) const { return *mVehicles[size_t(index)]; }

private:
    void SetListeners(const sAudioSnapshot& snapshot);
    void AssignVehicles(const sAudioSnapshot& snapshot);
    void UpdateWind(const sAudioSnapshot& snapshot);

    cAudioSystem& mSystem;
    cAudioObject* mRoot; ///< Owned by the tree; parent of everything below
    std::array<cVehicleSFX*, kVehicleSounds> mVehicles{};
    EventName mWindName;
    cAudioObjectEvent* mWind;
    bool mPaused = false;
    std::vector<cAudioObjectEvent*> mStatics; ///< Owned by the tree
    float mCrowdLevel = 0.0f;
};

} // namespace Audio
