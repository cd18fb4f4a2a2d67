#include "race/bike_rumble.h"

#include "pc/input_settings.h"
#include "physics/bike/kv_bike.h"
#include "physics/surface.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kSpeedUnit = 100.0f;  ///< Miles per hour that make an event value of 1
constexpr float kRevsUnit = 15000.0f; ///< Revolutions per minute that make a value of 1
constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr float kStepsPerMillisecond = 0.06f; ///< The decay settings count milliseconds
constexpr float kTwoPi = 6.2831853f;

const sRumbleEvent& Event(eRumbleEvent event)
{
    return gRumbleEvents[static_cast<int>(event)];
}

/// 0..1 from the rumble's own generator.
float NextNoise(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

/// How much of the event a value gives, 0..1: nothing at or below the cut, rising from min to max,
/// dipped by its wave (freq in Hz, depth) and by its share of noise.
float EventAmount(const sRumbleEvent& e, float value, float seconds, uint32_t& noise)
{
    if (!e.mOn || value <= e.mCut)
        return 0.0f;
    const float span = e.mMax - e.mMin;
    float amount = span > 0.0f ? std::clamp((value - e.mMin) / span, 0.0f, 1.0f) : (value >= e.mMin ? 1.0f : 0.0f);
    if (e.mFreq > 0.0f && e.mDepth > 0.0f)
        amount *= 1.0f - std::min(e.mDepth, 1.0f) * 0.5f * (1.0f + std::sin(kTwoPi * e.mFreq * seconds));
    if (e.mRand > 0.0f)
        amount *= 1.0f - e.mRand * NextNoise(noise);
    return amount;
}

struct sMotorSum
{
    float mSmall = 0.0f;
    float mLarge = 0.0f;

    void Add(eRumbleEvent event, float value, float seconds, uint32_t& noise)
    {
        const sRumbleEvent& e = Event(event);
        const float amount = EventAmount(e, value, seconds, noise);
        mSmall += amount * e.mSmall;
        mLarge += amount * e.mLarge;
    }
};

/// The feel of the ground under the wheels: from wheel_speed_offset at a crawl to 1 at kSpeedUnit.
float GroundFeel(float speedMph)
{
    const sRumbleSettings& r = gRumbleSettings;
    const float speed = speedMph / kSpeedUnit;
    if (speed < r.mWheelSpeedMin)
        return 0.0f;
    return r.mWheelSpeedOffset + std::min(speed, 1.0f) * (1.0f - r.mWheelSpeedOffset);
}

void AddSurface(const cRaceBike& bike, int32_t raceFrame, float seconds, uint32_t& noise, sMotorSum& sum)
{
    const sRumbleSettings& r = gRumbleSettings;
    const float feel = GroundFeel(bike.mPose.mSpeedMph);
    const int32_t startSteps = static_cast<int32_t>(static_cast<float>(r.mRaceStartDecay) * kStepsPerMillisecond);
    switch (static_cast<eSurface>(bike.mWheels.mSurface))
    {
    case eSurface::Grass: sum.Add(eRumbleEvent::Grass, feel, seconds, noise); break;
    case eSurface::Gravel: sum.Add(eRumbleEvent::Gravel, feel, seconds, noise); break;
    case eSurface::Kerb: sum.Add(eRumbleEvent::Strip, feel, seconds, noise); break;
    // The pit lane's smoother surface, which the grid also stands on at the start.
    case eSurface::Pitlane: sum.Add(eRumbleEvent::Road2, feel, seconds, noise); break;
    default: sum.Add(eRumbleEvent::Road, feel, seconds, noise); break;
    }
    if (raceFrame >= 0 && raceFrame < startSteps)
        sum.Add(eRumbleEvent::StartRoad2, feel, seconds, noise);
    if (const KvBike* body = bike.mPhysicalBike.Body())
    {
        const int32_t pattern = std::max(body->Wheel(0).mSurfaceAttribute, body->Wheel(1).mSurfaceAttribute);
        if (pattern != 0)
            sum.Add(eRumbleEvent::RoadBump, feel * r.mRoadBumpScale, seconds, noise);
        if (body->mPowerslideActive != 0)
            sum.Add(eRumbleEvent::Powerslide, body->mPowerslideSeverity, seconds, noise);
    }
}

} // namespace

sRumbleMotors UpdateRumble(const cRaceBike& bike, int32_t raceFrame, int32_t strength, sRumbleState& state)
{
    const sRumbleSettings& r = gRumbleSettings;
    const float seconds = static_cast<float>(std::max(raceFrame, 0)) * kStepSeconds;
    sMotorSum sum;
    uint32_t& noise = state.mNoise;

    const int32_t startSteps = static_cast<int32_t>(static_cast<float>(r.mRaceStartDecay) * kStepsPerMillisecond);
    if (raceFrame >= 0 && raceFrame < startSteps)
        sum.Add(eRumbleEvent::Start, 1.0f - static_cast<float>(raceFrame) / static_cast<float>(startSteps), seconds,
                noise);
    sum.Add(eRumbleEvent::Hit, bike.mDamage.mStrongestImpact, seconds, noise);

    // A crash shakes the large motor once, fading over "rumble/rider_crash_decay".
    state.mStepsSinceCrash = bike.mCrash.mCrashed ? state.mStepsSinceCrash + 1 : -1;
    if (bike.mCrash.mCrashed)
    {
        const float steps = std::max(1.0f, static_cast<float>(r.mRiderCrashDecay) * kStepsPerMillisecond);
        sum.mLarge += std::max(0.0f, 1.0f - static_cast<float>(state.mStepsSinceCrash) / steps);
    }
    else
    {
        const float speed = bike.mPose.mSpeedMph / kSpeedUnit;
        sum.Add(eRumbleEvent::Speed, speed, seconds, noise);
        sum.Add(eRumbleEvent::Revs, bike.mPose.mDisplayRevs / kRevsUnit, seconds, noise);
        if (bike.mWheels.mTractionLoss != 0)
            sum.Add(eRumbleEvent::Skid, speed, seconds, noise);
        sum.Add(eRumbleEvent::Brake, static_cast<float>(bike.mControls.mInput.mBrake) / 255.0f * speed, seconds, noise);
        // A wheelie grows on the small motor up to its full size after "rumble/wheelie_time" steps.
        if (bike.mWheels.mWheelie && r.mWheelieTime > 0)
            sum.mSmall +=
                r.mWheelieScale * 0.1f *
                std::min(1.0f, static_cast<float>(bike.mWheels.mWheelieTicks) / static_cast<float>(r.mWheelieTime));
        AddSurface(bike, raceFrame, seconds, noise, sum);
    }

    state.mSmall = std::max(sum.mSmall, state.mSmall * r.mSmallDecay);
    state.mLarge = std::max(sum.mLarge, state.mLarge * r.mLargeDecay);
    const float scale = static_cast<float>(std::clamp(strength, 0, 10)) / 10.0f;
    const auto motor = [scale](float level, float max, float min) {
        const float value = std::min(level / std::max(max, 1.0f), 1.0f);
        return value < min ? 0.0f : value * scale;
    };
    if (bike.mControls.mParked)
        return {};
    return {motor(state.mSmall, r.mMaxSmall, r.mMinSmall), motor(state.mLarge, r.mMaxLarge, r.mMinLarge)};
}
