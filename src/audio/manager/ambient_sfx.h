#pragma once
// The race's ambience: the crowd beside the followed bike, swelling with its excitement, gasping at a fall
// and cheering a pass; the loudspeakers of a championship circuit, which speak and fall silent in turns;
// the television helicopter while its camera is used; and the open air of a race or a practice.

#include "audio/manager/audio_snapshot.h"
#include "audio/objects/audio_object_event.h"
#include "core/maths/random.h"

namespace Audio
{

class cSoundDatabase;
struct sMixProfile;

class cAmbientSFX : public cAudioObject
{
public:
    /// Children play the database's "Crowd", "CrowdGasp", "Helicopter", the "Default" loudspeakers and,
    /// when the general list is not empty, the race or practice ambience.
    cAmbientSFX(const cSoundDatabase& database, bool practice);

    /// On the audio thread, once per update.
    void Follow(const sAudioSnapshot& snapshot, const sMixProfile& profile, float dt);

    float CrowdLevel() const { return mCrowdLevel; }
    bool Gasping() const { return mGaspTimer > 0.0f; }
    bool TannoySpeaking() const { return mTannoyState == eTannoy::On; }
    float TannoyVolume() const { return mTannoyVolume; }
    const cAudioObjectEvent& Crowd() const { return *mCrowd; }
    const cAudioObjectEvent& Helicopter() const { return *mHelicopter; }

private:
    enum class eTannoy : int32_t
    {
        On = 0,
        Fading = 1,
    };

    void FollowCrowd(const sAudioSnapshot& snapshot, const sMixProfile& profile, float dt);
    void FollowTannoy(const sAudioAmbience& ambience, const sMixProfile& profile, float dt);

    const cSoundDatabase& mDatabase;
    cRandom mRandom{1618033, cRandom::kDefaultMultiplier}; ///< The sound's own
    cAudioObjectEvent* mCrowd;                             ///< Children, owned by the tree
    cAudioObjectEvent* mGasp;
    cAudioObjectEvent* mHelicopter;
    cAudioObjectEvent* mTannoy;
    cAudioObjectEvent* mOpenAir = nullptr;
    float mGaspTimer = 0.0f;
    float mEventTimer = 0.0f;
    float mCrowdLevel = 0.0f;
    float mRandomTimer = 0.0f;
    float mRandomOffset = 0.0f;
    float mTannoyVolume = 1.0f;
    float mTannoyPitch = 1.0f;
    float mTannoyTimer = 1.0f;
    eTannoy mTannoyState = eTannoy::On;
};

} // namespace Audio
