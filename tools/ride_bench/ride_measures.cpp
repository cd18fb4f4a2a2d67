#include "ride_measures.h"

#include "physics/bike/bike_readback.h"
#include "physics/bike/handling_vars.h"

#include <algorithm>
#include <cmath>

namespace RideBench
{
namespace
{

/// Ticks of a condition, at most limit.
template <typename Done>
int TicksUntil(cRideScene& scene, float mph, float steer, int limit, Done done)
{
    int ticks = 0;
    while (ticks < limit && !done())
    {
        scene.Cruise(mph, steer);
        ++ticks;
    }
    return ticks;
}

} // namespace

sAcceleration Accelerate()
{
    static constexpr float kSpeeds[3] = {60.0f, 100.0f, 150.0f};
    sAcceleration out;
    cRideScene scene;
    KvBike& bike = scene.Bike();
    int gear = bike.mGearbox.mTargetGear;
    for (int tick = 1; tick <= 12 * kSeconds; ++tick)
    {
        scene.Step(1.0f, 0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 3; ++i)
            if (out.mTimes[i] < 0.0f && scene.Mph() >= kSpeeds[i])
                out.mTimes[i] = static_cast<float>(tick) * kTick;
        if (bike.mGearbox.mTargetGear > gear)
            out.mShifts.push_back(scene.Mph());
        gear = bike.mGearbox.mTargetGear;
        out.mMaxPitch = std::max(out.mMaxPitch, scene.PitchDegrees());
        out.mCrashed |= bike.mCrashed != 0;
    }
    return out;
}

float TopSpeed(float riderPos, float expThrottle, float& expected, float& speedometer)
{
    cRideScene scene(eSurface::Track, eControllerKind::Human, expThrottle);
    KvBike& bike = scene.Bike();
    Vector3 last = bike.mPosition;
    for (int tick = 0; tick < 60 * kSeconds; ++tick)
    {
        last = bike.mPosition;
        scene.Step(1.0f, 0.0f, 0.0f, riderPos);
    }
    speedometer = DisplaySpeed(SpeedometerMph(bike.mPosition - last), true);
    const float factor = riderPos > 0.5f ? 1.0f : (riderPos > -0.5f ? 0.9f : 0.8f);
    expected = (bike.mTopSpeedCap - gPhysBikeTweakVars.mSlipStream.mSpeedGain.Value()) * factor;
    return bike.mGroundVelocity.z * kKmh;
}

sStop Stop(float mph, eControllerKind controller)
{
    sStop out;
    cRideScene scene(eSurface::Track, controller);
    KvBike& bike = scene.Bike();
    for (int tick = 0; scene.Mph() < mph && tick < 40 * kSeconds; ++tick)
        scene.Step(1.0f, 0.0f, 0.0f, 1.0f);
    out.mSpeed = bike.mGroundVelocity.z;
    const Vector3 start = bike.mPosition;
    int ticks = 0;
    for (; scene.Mph() > 0.5f && ticks < 20 * kSeconds; ++ticks)
    {
        scene.Step(0.0f, 1.0f, 0.0f, 0.0f);
        out.mCrashed |= bike.mCrashed != 0;
    }
    out.mDistance = Vector3Length(bike.mPosition - start);
    out.mSeconds = static_cast<float>(ticks) * kTick;
    return out;
}

sCorner Corner(float mph)
{
    sCorner out;
    cRideScene scene;
    KvBike& bike = scene.Bike();
    for (int tick = 0; tick < 8 * kSeconds; ++tick)
        scene.Cruise(mph, 0.0f);
    for (int tick = 0; tick < 4 * kSeconds; ++tick)
    {
        scene.Cruise(mph, 1.0f);
        out.mCrashed |= bike.mCrashed != 0;
    }
    const float speed = bike.mGroundVelocity.z;
    out.mMph = speed * kMph;
    out.mLean = bike.mLean;
    out.mRadius = std::fabs(bike.mGroundSpin.y) > 1e-6f ? speed / std::fabs(bike.mGroundSpin.y) : 0.0f;
    out.mSlip = std::fabs(bike.mGroundVelocity.x) * kMph;

    // The lean's response: from upright to 90 % of this full lean, from it to 90 % on the other side,
    // and back from there to within 10 % of upright once the steer is released.
    const float full = std::fabs(out.mLean);
    const float sign = out.mLean >= 0.0f ? 1.0f : -1.0f;
    const int limit = 5 * kSeconds;
    for (int tick = 0; tick < 4 * kSeconds; ++tick)
        scene.Cruise(mph, 0.0f);
    out.mToLean = kTick * static_cast<float>(
                              TicksUntil(scene, mph, 1.0f, limit, [&] { return bike.mLean * sign >= 0.9f * full; }));
    for (int tick = 0; tick < 2 * kSeconds; ++tick)
        scene.Cruise(mph, 1.0f);
    out.mSideToSide = kTick * static_cast<float>(TicksUntil(scene, mph, -1.0f, limit,
                                                            [&] { return -bike.mLean * sign >= 0.9f * full; }));
    for (int tick = 0; tick < 2 * kSeconds; ++tick)
        scene.Cruise(mph, -1.0f);
    out.mUpright = kTick * static_cast<float>(TicksUntil(scene, mph, 0.0f, limit,
                                                         [&] { return std::fabs(bike.mLean) <= 0.1f * full; }));
    out.mCrashed |= bike.mCrashed != 0;
    return out;
}

void RandomInput(int& crashes, bool& broken)
{
    cRideScene scene;
    KvBike& bike = scene.Bike();
    uint32_t seed = 20261228u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    crashes = 0;
    broken = false;
    for (int run = 0; run < 100 && !broken; ++run)
    {
        scene.Restart();
        float throttle = 0.0f, brake = 0.0f, steer = 0.0f, riderPos = 1.0f;
        bool crashed = false;
        for (int tick = 0; tick < 60 * kSeconds; ++tick)
        {
            if (tick % 30 == 0)
            {
                const uint32_t r = next();
                throttle = (r & 1u) != 0 ? 1.0f : 0.0f;
                brake = (r & 6u) == 6u ? 1.0f : 0.0f;
                steer = (r & 24u) == 8u ? 1.0f : ((r & 24u) == 16u ? -1.0f : 0.0f);
                riderPos = (r & 96u) == 32u ? -1.0f : ((r & 96u) == 64u ? 0.0f : 1.0f);
            }
            scene.Step(throttle, brake, steer, riderPos);
            if (!scene.IsFinite() || bike.mPosition.y <= 0.0f)
            {
                broken = true;
                break;
            }
            if (!scene.IsInside(100.0f))
                scene.Restart();
            if (bike.mCrashed != 0 && !crashed)
            {
                crashed = true;
                ++crashes;
            }
        }
    }
}

} // namespace RideBench
