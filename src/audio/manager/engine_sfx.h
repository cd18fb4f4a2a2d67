#pragma once
// A bike's engine: one looping event whose "rpm", "load" and "backfire" parameters the event file maps onto
// its samples. The revs, throttle, gear and ground contact of the bike become those parameters through the
// engine's record in the sound database, with a rev limiter that stutters, idle unevenness, overrun on a
// closed throttle, and gear-change and backfire one-shots. A distortion on the engine's event roughens the
// note of a followed bike by its modification mode.

#include "audio/manager/audio_snapshot.h"
#include "audio/objects/audio_object_event.h"
#include "core/maths/random.h"

namespace Audio
{

struct sEngineSound;
struct sMixProfile;
class cSoundDatabase;

/// What the vehicle sound tells its parts each update.
struct sVehicleMix
{
    const cSoundDatabase* mDatabase = nullptr;
    const sMixProfile* mProfile = nullptr;
    float mVolumeFactor = 1.0f; ///< The bike's share of the mix: 1 for a followed bike
    float mEngineVolume = 1.0f;
    bool mRainy = false;
    float mSuspensionSpeed = 0.0f; ///< The vehicle's smoothed suspension speed, -1..1: the engine wobbles with it
};

/// Event parameters by index, as the event files number them.
enum class eEngineParameter : int32_t
{
    Revs = 0,     ///< Revolutions per minute
    Load = 1,     ///< 0..1
    Backfire = 2, ///< Splutter, 0..1
};

/// The engine distortion's settings: what the distortion processor is given.
enum class eDistortionMode : int32_t
{
    Clean = 0,   ///< No distortion
    Level1 = 1,  ///< The record's first modification level, tuned live from the console
    Level2 = 2,  ///< The record's second modification level, tuned live from the console
    Circuit = 3, ///< The first level's settings, fixed
    Tweaks = 4,  ///< The console's three settings as they stand
};

class cEngineSFX : public cAudioObjectEvent
{
public:
    /// The distortion processor is attached here: the audio system must exist for the engine to distort.
    explicit cEngineSFX(uint32_t seed);

    /// A new bike, or none: plays the record's event from scratch.
    void Bind(const sAudioBike* bike, const sEngineSound* engine);
    void Follow(const sAudioBike& bike, const sVehicleMix& mix, float dt);

    float Revs() const { return mRevs; }
    float Load() const { return mLoad; }
    /// The mode chosen at the last bind from the bike's modification.
    eDistortionMode Modification() const { return eDistortionMode(mModification); }

private:
    /// The clutch's part in the sound: 1 while the drive is engaged (and whenever the slipping clutch of a
    /// bike pulling away or down would not be heard), below 1 through a gear change.
    static float Engagement(const sAudioBike& bike);
    float TargetRevs(const sAudioBike& bike, const sVehicleMix& mix);
    void FollowLoad(const sAudioBike& bike, const sVehicleMix& mix, float delta, float dt);
    void FollowBackfires(const sAudioBike& bike, const sVehicleMix& mix, bool gearChanged, float dt);
    float Limiter(const sAudioBike& bike, float volume, float dt);
    void FollowSplutter(const sAudioBike& bike, float target, float dt);
    void FollowDistortion();

    const sEngineSound* mRecord = nullptr;
    cRandom mRandom; ///< The sound's own: the race's generators are never drawn from
    bool mFirstUpdate = true;
    float mRevs = 0.0f;
    float mLimiterTimer = 0.0f; ///< Seconds until the limiter may cut again
    float mLoad = 0.0f;
    float mOverrunTimer = 0.0f;
    float mOverrun = 0.0f;
    float mRevsWobble = 0.0f; ///< Fraction of the revs
    float mLoadWobble = 0.0f;
    float mSplutter = 0.0f;
    int32_t mGear = 0;
    float mThrottle = 0.0f; ///< At the last update
    float mBackfireTimer = 0.0f;
    int32_t mBackfiresLeft = 0;
    int32_t mModification = 0; ///< eDistortionMode, kept from the last bind that named one
    int32_t mAppliedMode = 5;  ///< The mode last given to the distortion; none yet
};

} // namespace Audio
