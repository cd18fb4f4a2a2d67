#include "audio/manager/ambient_sfx.h"

#include "audio/manager/sound_database.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace Audio
{

namespace
{

struct sCrowdTweaks
{
    FloatTweakVariable mGaspTime{6.0f, "sound/crowd/gasp_time", 0.0f, 20.0f}; ///< Seconds
    FloatTweakVariable mGaspExcitementDec{0.3f, "sound/crowd/gasp_excitement_dec", 0.0f, 1.0f};
    FloatTweakVariable mGaspVolume{1.0f, "sound/crowd/gasp_volume", 0.0f, 20.0f};
    /// When not 0, the crowd's excitement stays at this.
    FloatTweakVariable mCrowdExcitement{0.0f, "sound/crowd/crowd_excitment", 0.0f, 1.0f};
    FloatTweakVariable mRandomness{0.2f, "sound/crowd/crowd_randomnes", 0.0f, 1.0f};
    FloatTweakVariable mRandomnessTimer{5.0f, "sound/crowd/crowd_randomnes_timer", 0.0f, 50.0f};
    FloatTweakVariable mEvent{0.25f, "sound/crowd/crowd_event", 0.0f, 1.0f};
    FloatTweakVariable mEventTimer{5.0f, "sound/crowd/crowd_event_timer", 0.0f, 50.0f};
    FloatTweakVariable mTannoyExcitement{0.0f, "sound/crowd/tannoy_excitment", 0.0f, 1.0f};
    FloatTweakVariable mTannoyOffTime{9.0f, "sound/crowd/tannoy_OffTime", 0.0f, 50.0f};
    FloatTweakVariable mTannoyOnTime{5.0f, "sound/crowd/tannoy_OnTime", 0.0f, 50.0f};
    FloatTweakVariable mTannoyVolDec{0.8f, "sound/crowd/tannoy_voldec", 0.0f, 5.0f};
    FloatTweakVariable mTannoyPitch{0.5f, "sound/crowd/tannoy_pitch", 0.0f, 2.0f};
};
sCrowdTweaks gCrowd;

enum class eCrowdParameter : int32_t
{
    Excitement = 0,
    Amount = 1,
};

/// Moves value toward target by dt, a full swing of 1 taking `seconds`; at 0 seconds it jumps.
float Swing(float value, float target, float seconds, float dt)
{
    if (seconds <= 1e-6f)
        return target;
    const float step = dt / seconds;
    return target > value ? std::min(target, value + step) : std::max(target, value - step);
}

cAudioObjectEvent* General(const cSoundDatabase& database, const char* name)
{
    const sNamedEvent* entry = database.FindGeneral(name);
    return new cAudioObjectEvent(entry ? &entry->mEvent : nullptr);
}

} // namespace

cAmbientSFX::cAmbientSFX(const cSoundDatabase& database, bool practice)
    : mDatabase(database), mCrowd(General(database, "Crowd")), mGasp(General(database, "CrowdGasp")),
      mHelicopter(General(database, "Helicopter"))
{
    const sNamedEvent* tannoy = database.FindTannoy("Default");
    mTannoy = new cAudioObjectEvent(tannoy ? &tannoy->mEvent : nullptr);
    AddChild(mCrowd);
    AddChild(mGasp);
    AddChild(mHelicopter);
    AddChild(mTannoy);
    if (!database.General().empty())
    {
        mOpenAir = General(database, practice ? "PracticeAmbience" : "RaceAmbience");
        AddChild(mOpenAir);
    }
}

void cAmbientSFX::Follow(const sAudioSnapshot& snapshot, const sMixProfile& profile, float dt)
{
    FollowCrowd(snapshot, profile, dt);
    bool helicopter = false;
    for (int v = 0; v < std::clamp(snapshot.mViewCount, 1, kMaxAudioViews); ++v)
        helicopter = helicopter || snapshot.mViews[size_t(v)].mHelicopter;
    if (helicopter)
    {
        mHelicopter->Local().SetVolume(mDatabase.Master(eMasterVolume::Helicopter));
        if (!mHelicopter->IsPlaying())
            mHelicopter->Start();
    }
    else if (mHelicopter->IsPlaying())
        mHelicopter->Stop();
    if (mOpenAir)
    {
        if (!mOpenAir->IsPlaying())
            mOpenAir->Start();
        mOpenAir->Local().SetVolume((1.0f - snapshot.mAmbience.mCrowdAmount) *
                                    mDatabase.Master(eMasterVolume::Ambient));
    }
}

void cAmbientSFX::FollowCrowd(const sAudioSnapshot& snapshot, const sMixProfile& profile, float dt)
{
    const sAudioAmbience& a = snapshot.mAmbience;
    if (a.mCrowdAmount < 1e-6f && !a.mIncident)
    {
        mGasp->Stop();
        mCrowd->Stop();
        mTannoy->Stop();
        return;
    }
    if (!mCrowd->IsPlaying())
    {
        mCrowd->Start();
        mTannoy->Start();
    }

    const float gaspTime = gCrowd.mGaspTime.Value();
    if (mGaspTimer <= 0.0f)
    {
        if (a.mIncident)
        {
            mGaspTimer = gaspTime;
            mGasp->Start();
        }
        else
            mGasp->Stop();
    }
    else
    {
        mGaspTimer -= dt;
        if (mGaspTimer <= 0.0f)
            mGaspTimer = a.mIncident ? 0.01f : 0.0f;
    }
    float excitement = a.mExcitement;
    // A gasp silences the cheering, which comes back as the gasp wears off. A gasp time of 0 has no gasp.
    if (mGaspTimer > 0.0f && gaspTime > 1e-6f)
        excitement *= 1.0f - gCrowd.mGaspExcitementDec.Value() / gaspTime * mGaspTimer;

    if (mRandomTimer <= 0.0f)
    {
        mRandomOffset = mRandom.NextSigned(gCrowd.mRandomness.Value());
        mRandomTimer = mRandom.NextFloat(gCrowd.mRandomnessTimer.Value());
    }
    else
        mRandomTimer -= dt;
    float target = excitement + mRandomOffset;

    // A pass cheers for a while; a second pass meanwhile does not make it last longer.
    if (mEventTimer == 0.0f && (a.mFlags & sAudioAmbience::kGainedPlace) != 0)
        mEventTimer = gCrowd.mEventTimer.Value();
    if (mEventTimer > 0.0f)
    {
        target += gCrowd.mEvent.Value();
        mEventTimer -= dt;
    }
    else
        mEventTimer = 0.0f;
    if ((a.mFlags & sAudioAmbience::kCrawling) != 0)
        target -= gCrowd.mEvent.Value();
    target = std::clamp(target, 0.0f, 1.0f);
    mCrowdLevel = Swing(mCrowdLevel, target, a.mResponseTime, dt);

    const float crowdVolume = profile.Volume(eProfileVolume::Crowd) * mDatabase.Master(eMasterVolume::Crowd);
    mCrowd->Local().SetVolume(crowdVolume * a.mCrowdAmount);
    mGasp->Local().SetVolume(std::min(crowdVolume * (mCrowdLevel * 0.75f + 0.25f) * gCrowd.mGaspVolume.Value(), 1.0f) *
                             a.mCrowdAmount);
    mCrowd->Local().SetPosition(a.mCrowdPosition);
    mGasp->Local().SetPosition(a.mCrowdPosition);
    FollowTannoy(a, profile, dt);

    const float pinned = gCrowd.mCrowdExcitement.Value();
    if (pinned != 0.0f)
        mCrowdLevel = pinned;
    mCrowd->SetParameter(int(eCrowdParameter::Excitement), mCrowdLevel);
    mCrowd->SetParameter(int(eCrowdParameter::Amount), a.mCrowdAmount);
    const float tannoyPinned = gCrowd.mTannoyExcitement.Value();
    if (tannoyPinned != 0.0f)
        mCrowdLevel = tannoyPinned;
    mTannoy->SetParameter(int(eCrowdParameter::Excitement), mCrowdLevel);
}

void cAmbientSFX::FollowTannoy(const sAudioAmbience& a, const sMixProfile& profile, float dt)
{
    const float full = profile.Volume(eProfileVolume::Tannoy) * mDatabase.Master(eMasterVolume::Tannoy) * a.mTannoyGate;
    if (mTannoyTimer <= 0.0f)
    {
        // The announcer speaks for a while, then the voice dies away and the loudspeakers rest.
        if (mTannoyState == eTannoy::On)
        {
            mTannoyState = eTannoy::Fading;
            mTannoyTimer = mRandom.NextFloat(gCrowd.mTannoyOffTime.Value());
        }
        else
        {
            mTannoyState = eTannoy::On;
            mTannoyTimer = mRandom.NextFloat(gCrowd.mTannoyOnTime.Value());
        }
    }
    else
    {
        if (mTannoyState == eTannoy::Fading)
        {
            const float seconds = gCrowd.mTannoyVolDec.Value();
            mTannoyVolume = Swing(mTannoyVolume, 0.0f, seconds, dt);
            mTannoyPitch = Swing(mTannoyPitch, gCrowd.mTannoyPitch.Value(), seconds, dt);
        }
        else
        {
            mTannoyVolume = full;
            mTannoyPitch = 1.0f;
        }
        mTannoyTimer -= dt;
    }
    mTannoy->Local().SetVolume(mTannoyVolume * a.mCrowdAmount);
    mTannoy->Local().SetPitch(mTannoyPitch);
    mTannoy->Local().SetPosition(a.mCrowdPosition);
}

} // namespace Audio
