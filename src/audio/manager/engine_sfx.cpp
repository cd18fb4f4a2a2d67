#include "audio/manager/engine_sfx.h"

#include "audio/manager/sound_database.h"
#include "audio/objects/audio_processor.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace Audio
{

namespace
{

struct sEngineTweaks
{
    FloatTweakVariable mRevsNegDelta{3000.0f, "sound/Vehicles/Engine/RevsNegDelta", 1.0f, 10000.0f};
    FloatTweakVariable mSplutterIncRate{0.8f, "sound/Vehicles/Engine/SplutterIncRate", 0.0f, 5.0f}; ///< Seconds
    FloatTweakVariable mSplutterDecRate{0.4f, "sound/Vehicles/Engine/SplutterDecRate", 0.0f, 5.0f};
    FloatTweakVariable mBackfireRepeatMin{0.05f, "sound/Vehicles/Engine/BackfireRepeatMin", 0.0f, 1.0f};
    FloatTweakVariable mBackfireRepeatMax{0.15f, "sound/Vehicles/Engine/BackfireRepeatMax", 0.0f, 1.0f};
    FloatTweakVariable mBackfireVolume{1.0f, "sound/Vehicles/Engine/BackfireVolume", 0.0f, 1.0f};
    FloatTweakVariable mBackfirePitch{0.3f, "sound/Vehicles/Engine/BackfirePitch", -1.0f, 1.0f};
    IntTweakVariable mBackfireCountProb{2, "sound/Vehicles/Engine/BackfireCountProb", 0, 5};
    FloatTweakVariable mAccLinearisePoint{0.5f, "sound/Vehicles/Engine/AccLinearisePoint", 0.0f, 1.0f};
    FloatTweakVariable mAccLineariseMag{0.85f, "sound/Vehicles/Engine/AccLineariseMag", 0.0f, 1.0f};
    IntTweakVariable mRevLimiter{750, "sound/Vehicles/Engine/RevLimiter", 0, 10000};
    FloatTweakVariable mRevLimiterTimer{0.13f, "sound/Vehicles/Engine/RevLimiterTimer", 0.0f, 1.0f};
    FloatTweakVariable mRevLimiterVol{0.09f, "sound/Vehicles/Engine/RevLimiterVol", 0.0f, 1.0f};
    FloatTweakVariable mRevLimiterRevs{0.11f, "sound/Vehicles/Engine/RevLimiterRevs", 0.0f, 1.0f};
    BoolTweakVariable mDistortionEnable{false, "sound/Vehicles/Engine/EngineDistortionEnable"};
    FloatTweakVariable mDistortionLevel{0.0f, "sound/Vehicles/Engine/DistortionLevel", 0.0f, 1.0f};
    FloatTweakVariable mDistortionDry{0.5f, "sound/Vehicles/Engine/DistortionDry", 0.0f, 1.0f};
    FloatTweakVariable mDistortionWet{0.5f, "sound/Vehicles/Engine/DistortionWet", 0.0f, 1.0f};
    IntTweakVariable mModificationLevel{0, "sound/Vehicles/Engine/ModificationLevel", 0, 2}; ///< 1 or 2 forces it
};
sEngineTweaks gEngine;

constexpr float kLimiterSpeed = 2.2347221f;     ///< 5 mph: the limiter is heard only from a bike nearly at rest
constexpr float kClutchHeardSpeed = 13.408334f; ///< 30 mph: below it a slipping clutch in gear is not heard
constexpr float kEngaged = 0.999999f;
constexpr float kSplutterSpeed = 0.027967682f; ///< 1 / 80 mph in metres per second

/// Moves value toward target linearly, a full rise taking `rise` seconds and a full fall `fall`.
float MoveToward(float value, float target, float rise, float fall, float dt)
{
    const float time = target > value ? rise : fall;
    if (time <= 1e-6f)
        return target;
    const float step = dt / time;
    return target > value ? std::min(target, value + step) : std::max(target, value - step);
}

} // namespace

cEngineSFX::cEngineSFX(uint32_t seed) : mRandom(seed, cRandom::kDefaultMultiplier)
{
    AttachProcessor("Distortion", 0);
}

void cEngineSFX::Bind(const sAudioBike* bike, const sEngineSound* engine)
{
    mRecord = bike ? engine : nullptr;
    // An empty database has no engines: the bike stays silent.
    SetEvent(mRecord ? &mRecord->mEvent : nullptr);
    if (!mRecord)
    {
        Stop();
        return;
    }
    mGear = bike->mGear;
    mThrottle = bike->mLoad;
    mBackfiresLeft = 0;
    mLimiterTimer = 0.0f;
    mOverrun = 0.0f;
    mRevsWobble = mLoadWobble = 0.0f;
    if (bike->mModification >= 0 && bike->mModification <= kCircuitModification)
        mModification = bike->mModification;
    mFirstUpdate = true;
    Start();
}

float cEngineSFX::Engagement(const sAudioBike& bike)
{
    if (bike.mCrashed || (bike.mGear != 0 && bike.mForwardSpeed < kClutchHeardSpeed))
        return 1.0f;
    return std::clamp(bike.mDriveEngagement, 0.0f, 1.0f);
}

float cEngineSFX::TargetRevs(const sAudioBike& bike, const sVehicleMix& mix)
{
    const sEngineSound& e = *mRecord;
    // The bike's revs, scaled onto the range that the samples were made for.
    const float raw = bike.mMaxRevs < 1e-6f
                          ? 0.0f
                          : (bike.mRevs + e.Value(eEngineValue::RevsMinScale)) / bike.mMaxRevs *
                                (e.Value(eEngineValue::RevsMaxScale) - e.Value(eEngineValue::RevsMinScale));
    // While the clutch is out the revs swing toward what the engine does unloaded: up with the throttle or
    // down to idle, as the record's gear-change share says.
    const float change = e.Value(eEngineValue::RevsGearChange);
    const float unloaded =
        change > 0.0f ? mLoad * e.Value(eEngineValue::RevsMaxLimit) : e.Value(eEngineValue::RevsMinLimit);
    const float declutched = raw + (unloaded - raw) * std::abs(change);
    // The suspension bouncing shakes the revs, more under load.
    const float reach = e.Value(eEngineValue::RevsWobbleMax);
    const float wobble =
        std::clamp(-(e.Value(eEngineValue::RevsWobbleIdle) +
                     (e.Value(eEngineValue::RevsWobbleLoad) - e.Value(eEngineValue::RevsWobbleIdle)) * mLoad) *
                       mix.mSuspensionSpeed,
                   -reach, reach);
    mRevsWobble += (wobble - mRevsWobble) * (1.0f - e.Value(eEngineValue::WobbleRateLimit));
    const float engaged = Engagement(bike);
    float revs = engaged >= kEngaged ? raw * (1.0f + mRevsWobble) : declutched + (raw - declutched) * engaged;
    const float idleRevs = e.Value(eEngineValue::RevsRandomiseIdleRPM);
    if (idleRevs > 1e-6f && revs < idleRevs)
    {
        const float load = mLoad;
        const float a = std::clamp((1.0f - load) / idleRevs * (idleRevs - revs), 0.0f, 1.0f);
        const float amplitude =
            (e.Value(eEngineValue::RevsRandomiseIdle) +
             (e.Value(eEngineValue::RevsRandomiseLoad) - e.Value(eEngineValue::RevsRandomiseIdle)) * load) *
            a;
        revs *= 1.0f + mRandom.NextSigned(amplitude);
    }
    const float low = e.Value(eEngineValue::RevsMinLimit);
    return std::clamp(revs, low, std::max(low, e.Value(eEngineValue::RevsMaxLimit)));
}

void cEngineSFX::Follow(const sAudioBike& bike, const sVehicleMix& mix, float dt)
{
    if (!mRecord || !CurrentInstance() || IsPaused())
        return;
    const sEngineSound& e = *mRecord;
    const bool gearChanged = bike.mGear != mGear;
    mGear = bike.mGear;
    const float base = mix.mVolumeFactor;
    if (gearChanged && !bike.mCrashed && mix.mDatabase)
        PlayOneShot(mix.mDatabase->GearChangeEvent(), base * mix.mProfile->Volume(eProfileVolume::GearChange), 0.0f);
    FollowBackfires(bike, mix, gearChanged, dt);

    const float target = TargetRevs(bike, mix);
    float delta = 0.0f;
    if (mFirstUpdate)
        mRevs = target;
    else
    {
        delta = target - mRevs;
        mRevs += (1.0f - e.Value(eEngineValue::RevsRateLimit)) * delta;
    }
    FollowLoad(bike, mix, delta, dt);

    const float volume = Limiter(bike, mix.mEngineVolume * e.Value(eEngineValue::Volume), dt);
    // A gear change dips the engine to its record's share.
    const float dipped = volume * e.Value(eEngineValue::VolumeGearChange);
    Local().SetVolume(dipped + (volume - dipped) * Engagement(bike));
    FollowSplutter(bike, target, dt);
    SetParameter(int(eEngineParameter::Revs), mRevs);
    SetParameter(int(eEngineParameter::Load), mLoad);
    if (bike.mView >= 0)
        FollowDistortion();
    mThrottle = bike.mLoad;
    mFirstUpdate = false;
}

void cEngineSFX::FollowBackfires(const sAudioBike& bike, const sVehicleMix& mix, bool gearChanged, float dt)
{
    const sEngineSound& e = *mRecord;
    // A throttle snapped shut from wide open, or a gear change taken flat out.
    const bool popped = (mThrottle > 0.8f && bike.mLoad < 0.2f) || (gearChanged && bike.mLoad > 0.8f);
    if (popped && mBackfiresLeft == 0 && e.mBackfireProb > 0 && mRandom.NextInt() % uint32_t(e.mBackfireProb) == 0)
    {
        mBackfiresLeft = int32_t(mRandom.NextInt() % uint32_t(std::max(gEngine.mBackfireCountProb.Value(), 1))) + 1;
        mBackfireTimer = 0.0f;
    }
    if (mBackfiresLeft <= 0 || !mix.mDatabase)
        return;
    mBackfireTimer -= dt;
    if (mBackfireTimer > 0.0f)
        return;
    PlayOneShot(mix.mDatabase->BackfireEvent(), mix.mEngineVolume * gEngine.mBackfireVolume.Value() * mix.mVolumeFactor,
                gEngine.mBackfirePitch.Value());
    --mBackfiresLeft;
    const float low = gEngine.mBackfireRepeatMin.Value();
    mBackfireTimer = low + mRandom.NextFloat(std::max(gEngine.mBackfireRepeatMax.Value() - low, 0.0f));
}

void cEngineSFX::FollowLoad(const sAudioBike& bike, const sVehicleMix& mix, float delta, float dt)
{
    const sEngineSound& e = *mRecord;
    const float rate = dt > 1e-6f ? delta / dt : delta;
    float load = 0.0f;
    if (bike.mLoad > 0.25f)
    {
        // The throttle's travel above a quarter, bent at the knee so that part throttle already sounds
        // mostly loaded.
        const float h = (bike.mLoad - 0.25f) * 1.3333334f;
        const float point = gEngine.mAccLinearisePoint.Value();
        const float magnitude = gEngine.mAccLineariseMag.Value();
        load = h < point ? magnitude * h / std::max(point, 1e-6f)
                         : magnitude + (h - point) / std::max(1.0f - point, 1e-6f) * (1.0f - magnitude);
    }
    else if (bike.mRevs < e.Value(eEngineValue::RevsRandomiseIdleRPM))
        load = e.Value(eEngineValue::IdleLoad);
    else if (rate < 0.0f)
        load = 0.5f - std::min(-rate / gEngine.mRevsNegDelta.Value(), 1.0f) * 0.5f;
    else
        load = e.Value(eEngineValue::ChangeDownLoad);
    if (!bike.mOnGround)
        load *= 0.5f;

    mOverrunTimer += dt;
    if (mOverrunTimer > e.Value(eEngineValue::LoadOverrunPeriod))
    {
        mOverrunTimer = 0.0f;
        if (bike.mLoad < 0.5f && mRandom.NextFloat(1.0f) < e.Value(eEngineValue::LoadOverrunProb))
            mOverrun = 1.0f;
    }
    else
        mOverrun *= 1.0f - e.Value(eEngineValue::LoadOverrunDecay);
    load += mOverrun * e.Value(eEngineValue::LoadOverrunAmpl);
    const float reach = e.Value(eEngineValue::LoadWobbleMax) * 0.5f;
    const float wobble = std::clamp(
        -50.0f * e.Value(eEngineValue::LoadWobbleIdle) * (1.0f - bike.mLoad) * mix.mSuspensionSpeed, -reach, reach);
    mLoadWobble += (wobble - mLoadWobble) * (1.0f - e.Value(eEngineValue::WobbleRateLimit));
    // The clutch itself, not when it is merely slipping at low speed: out of gear the engine is unloaded.
    const float engaged = std::clamp(bike.mDriveEngagement, 0.0f, 1.0f);
    const float share = e.Value(eEngineValue::LoadGearChange);
    load = engaged >= kEngaged ? load + mLoadWobble : load * share + (load - load * share) * engaged;
    load = std::clamp(load, 0.0f, 1.0f);
    mLoad = mFirstUpdate ? load : mLoad + (load - mLoad) * (1.0f - e.Value(eEngineValue::LoadRateLimit));
}

float cEngineSFX::Limiter(const sAudioBike& bike, float volume, float dt)
{
    const float cutIn = mRecord->Value(eEngineValue::RevsMaxLimit) - float(gEngine.mRevLimiter.Value());
    if (bike.mSpeed < kLimiterSpeed && mRevs > cutIn && mLimiterTimer == 0.0f)
    {
        const float depth = gEngine.mRevLimiterVol.Value();
        mRevs *= 1.0f - gEngine.mRevLimiterRevs.Value() + mRandom.NextSigned(depth);
        volume *= 1.0f - depth + mRandom.NextFloat(depth);
        mLimiterTimer = mRandom.NextFloat(gEngine.mRevLimiterTimer.Value());
        return volume;
    }
    mLimiterTimer = std::max(mLimiterTimer - dt, 0.0f);
    return volume;
}

void cEngineSFX::FollowSplutter(const sAudioBike& bike, float target, float dt)
{
    const sEngineSound& e = *mRecord;
    const float wanted = 1.0f - mLoad;
    mSplutter = mFirstUpdate ? wanted
                             : MoveToward(mSplutter, wanted, gEngine.mSplutterIncRate.Value(),
                                          gEngine.mSplutterDecRate.Value(), dt);
    const float speed = bike.mCrashed ? 0.0f : std::clamp(std::abs(bike.mForwardSpeed) * kSplutterSpeed, 0.0f, 1.0f);
    float splutter = e.Value(eEngineValue::Splutter) * mSplutter;
    if (target < e.Value(eEngineValue::RevsRandomiseIdleRPM))
        splutter += (e.Value(eEngineValue::IdleSplutter) - splutter) * (1.0f - speed);
    SetParameter(int(eEngineParameter::Backfire), splutter);
}

// The three console settings are the live distortion: a level's record values are loaded into them when the
// level is taken up, and while it stays in use the console's changes are written back into the record.
void cEngineSFX::FollowDistortion()
{
    int32_t mode = gEngine.mDistortionEnable.Value() ? int32_t(eDistortionMode::Tweaks) : mModification;
    const int32_t forced = gEngine.mModificationLevel.Value();
    if (forced == 1 || forced == 2)
        mode = forced;
    FloatTweakVariable& dry = gEngine.mDistortionDry;
    FloatTweakVariable& wet = gEngine.mDistortionWet;
    FloatTweakVariable& amount = gEngine.mDistortionLevel;
    const auto load = [&](eEngineValue first) {
        dry.SetClamped(mRecord->Value(first));
        wet.SetClamped(mRecord->Value(eEngineValue(int(first) + 1)));
        amount.SetClamped(mRecord->Value(eEngineValue(int(first) + 2)));
    };
    switch (eDistortionMode(mode))
    {
    case eDistortionMode::Clean:
        dry.SetClamped(1.0f);
        wet.SetClamped(0.0f);
        amount.SetClamped(0.0f);
        break;
    case eDistortionMode::Level1:
    case eDistortionMode::Level2: {
        const eEngineValue first = mode == 1 ? eEngineValue::ModDryLevel1 : eEngineValue::ModDryLevel2;
        if (mAppliedMode == mode)
        {
            // The record belongs to the sound database, which the console tunes in place.
            float* values = const_cast<float*>(mRecord->mValues);
            values[int(first)] = dry.Value();
            values[int(first) + 1] = wet.Value();
            values[int(first) + 2] = amount.Value();
        }
        else
            load(first);
        break;
    }
    case eDistortionMode::Circuit: load(eEngineValue::ModDryLevel1); break;
    default: break;
    }
    SetProcessorParameter(cDistortionInstance::kDry, dry.Value());
    SetProcessorParameter(cDistortionInstance::kWet, wet.Value());
    SetProcessorParameter(cDistortionInstance::kAmount, amount.Value());
    mAppliedMode = mode;
}

} // namespace Audio
