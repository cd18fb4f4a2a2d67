#include "physics/bike/bike_readback.h"

#include "physics/bike/bike_readback_tuning.h"

#include <algorithm>
#include <cmath>

float SpeedometerMph(const Vector3& displacement)
{
    const sBikeReadBackTuning& t = gBikeReadBackTuning;
    float speed = Vector3Length(displacement) * t.mPhysMetrePerFrameScaler.Value();
    if (!t.mDontFudgeSpeedo.Value())
        speed = 0.0054f * speed * speed + 0.6098f * speed - 0.00001f * speed * speed * speed;
    return speed * 1.15f;
}

float DisplaySpeed(float speedometerMph, bool showsKmh)
{
    return showsKmh && !gBikeReadBackTuning.mDebugForceMph.Value() ? speedometerMph * 1.609f : speedometerMph;
}

float OutOfLineYaw(const Vector3& velocity, const Vector3& side, float lean, float leanMax)
{
    const sBikeReadBackTuning& t = gBikeReadBackTuning;
    const float length = Vector3Length(velocity);
    const Vector3 u = length > 0.0f ? velocity * (1.0f / length) : Vector3(0, 0, 0);
    // Rounding can take the dot product of two unit vectors just past 1.
    float a = std::acos(std::clamp(Vector3Dot(u, side), -1.0f, 1.0f)) - 1.5707964f;
    if (t.mWexelOutoflineLeanangleMult.Count() > 0)
        a *= t.mWexelOutoflineLeanangleMult.Evaluate(leanMax != 0.0f ? std::fabs(lean) / leanMax : 0.0f);
    return t.mWexelOutoflineMag.Value() * a * std::exp(-t.mWexelOutoflineRange.Value() * a * a);
}

float LimitEffect(float value, float limit)
{
    if (value > 0.02f)
        return std::min(value, limit);
    if (value < -0.02f)
        return std::max(value, -limit);
    return value;
}

float StepDisplayRevs(float shown, const sRevsInput& in)
{
    const sBikeReadBackTuning& t = gBikeReadBackTuning;
    const float freeMin = t.mFakerevsMin.Value();
    const float q = in.mMinRevs != 0.0f ? in.mRevsFromWheel / in.mMinRevs : 1.0f;
    float target = in.mEngineRevs;
    float m = 4.0f;
    if (q < 1.0f && in.mGear <= 1)
    {
        const float freeMax = t.mFakerevsMax.Value();
        target = (freeMax - (freeMax - in.mMinRevs) * q * q - freeMin) * in.mThrottle + freeMin;
        m = 1.0f;
    }
    if (in.mCrashed)
        target = freeMin;
    if (target > shown)
        shown = std::min(target, shown + m * t.mFakerevsIncrate.Value());
    else
        shown = std::max(target, shown - m * t.mFakerevsDecrate.Value());
    return shown + in.mPowerslideShake * t.mFakepowerslideanglePowerslideRevPertubationMagnitude.Value();
}

void UpdateCrashFlags(sReadBackFlags& f, bool crashed)
{
    f.mCrashStarted = f.mCrashEnded = false;
    if (!crashed)
    {
        if (f.mCrashTicks != 0)
        {
            f.mCrashEnded = true;
            f.mCrashTicks = 0;
        }
        return;
    }
    if (f.mCrashTicks == 0)
        f.mCrashStarted = f.mCrashEvent = true;
    ++f.mCrashTicks;
}

void UpdateWheelFlags(sReadBackFlags& f, float frontSpin, float frontLock, float backSpin, float backLock, float jitter)
{
    f.mWheelFlags = 0;
    if (frontSpin > 0.01f || frontLock > 0.01f)
        f.mWheelFlags |= 1u;
    if (backSpin > 0.01f || backLock > 0.01f || std::fabs(jitter) > 0.001f)
        f.mWheelFlags |= 2u;
}

void UpdateWheelieFlags(sReadBackFlags& f, float pitchUp, int32_t inputLean)
{
    if (!f.mWheelie)
    {
        if (pitchUp > 0.1f && inputLean < 0 && f.mCrashTicks == 0)
        {
            f.mWheelieTicks = 0;
            f.mWheelie = f.mWheelieEvent = true;
        }
    }
    else if (f.mCrashTicks != 0 || pitchUp < 0.1f)
    {
        f.mWheelie = false;
    }
    else
    {
        ++f.mWheelieTicks;
    }

    if (pitchUp < -0.1f && inputLean > 0 && f.mCrashTicks == 0)
    {
        if (!f.mStoppie)
            f.mStoppieTicks = 0;
        f.mStoppie = true;
        ++f.mStoppieTicks;
    }
    else
    {
        f.mStoppie = false;
    }
}
