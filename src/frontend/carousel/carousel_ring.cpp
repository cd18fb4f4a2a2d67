#include "frontend/carousel/carousel_ring.h"

#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFramesPerSecond = 60.0f;

struct sCarouselTuning
{
    FloatTweakVariable mX{7.78f, "newfrontend/rider_select/carousel/01: Position X", -10.0f, 10.0f};
    FloatTweakVariable mY{0.56f, "newfrontend/rider_select/carousel/02: Position Y", -10.0f, 10.0f};
    FloatTweakVariable mZ{2.73f, "newfrontend/rider_select/carousel/03: Position Z", -10.0f, 10.0f};
    FloatTweakVariable mDuration{0.106f, "newfrontend/rider_select/carousel/04: Transition Duration", 0.0f, 2.0f};
    IntTweakVariable mStands{8, "newfrontend/rider_select/carousel/05: Number of Stands", 2, 56};
    FloatTweakVariable mBikeRadius{7.781f, "newfrontend/rider_select/carousel/07: Bike Radius", 0.0f, 10.0f};
    FloatTweakVariable mRotationOffset{-0.049f, "newfrontend/rider_select/carousel/08: Rotation Offset", -3.14f, 3.14f};
    FloatTweakVariable mYawSelected{0.51f, "newfrontend/rider_select/carousel/09: Bike Rotation Selected", -3.14f,
                                    3.14f};
    FloatTweakVariable mYawFarOut{-0.373f, "newfrontend/rider_select/carousel/10: Bike Rotation Far Out", -3.14f,
                                  3.14f};
    FloatTweakVariable mMaxStep{0.05f, "newfrontend/rider_select/carousel/12: Transition Duration Max Speed", 0.0f,
                                0.1f};
    FloatTweakVariable mTolerance{0.8f, "newfrontend/rider_select/carousel/14: Start Bike Tolerance", 0.0f, 1.0f};
};
sCarouselTuning gTuning;

} // namespace

int32_t WrapCarouselIndex(int32_t index, int32_t count)
{
    if (count <= 0)
        return 0;
    const int32_t wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

int32_t CarouselDistance(int32_t a, int32_t b, int32_t count)
{
    if (count <= 0)
        return 0;
    a = WrapCarouselIndex(a, count);
    b = WrapCarouselIndex(b, count);
    const int32_t e = b - a;
    const int32_t d1 = count - a + b;
    const int32_t d2 = count - b + a;
    if (e * e <= d1 * d1 && e * e <= d2 * d2)
        return e;
    return std::min(d1, d2);
}

float CarouselAngleDifference(float a, float b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0.0f;
    float d = std::fmod(b - a, 2.0f * kPi);
    if (d > kPi)
        d -= 2.0f * kPi;
    else if (d < -kPi)
        d += 2.0f * kPi;
    return d;
}

float StepCarouselPosition(float position, float target, float durationSeconds, float maxStep)
{
    if (durationSeconds <= 0.0f)
        return target;
    const float remaining = target - position;
    const float step = std::clamp(remaining / (durationSeconds * kFramesPerSecond), -maxStep, maxStep);
    // The division keeps the step below the remainder as long as the transition spans a frame or more.
    return std::fabs(step) >= std::fabs(remaining) ? target : position + step;
}

int32_t CarouselFrontIndex(float position, float tolerance)
{
    return position >= 0.0f ? int32_t(std::trunc(position + tolerance))
                            : int32_t(std::trunc(position - (1.0f - tolerance)));
}

float CarouselAngleFade(float angle, float near1, float near2, float far1, float far2)
{
    const auto ramp = [](float x, float from, float to) {
        if (to <= from)
            return x >= to ? 1.0f : 0.0f;
        return std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    };
    return std::min(ramp(angle, near1, near2), 1.0f - ramp(angle, far1, far2));
}

float sCarouselRing::StandAngle(int32_t index, float position) const
{
    const float perStand = 2.0f * kPi / float(std::max(mStands, 1));
    return perStand * float(index) - perStand * position + mRotationOffset;
}

Vector3 sCarouselRing::StandPoint(int32_t index, float position) const
{
    const float a = StandAngle(index, position);
    // The stand at angle 0 is the one straight ahead of the ring's middle, along -z.
    return mCentre + Vector3(-std::sin(a) * mBikeRadius, 0.0f, -std::cos(a) * mBikeRadius);
}

float sCarouselRing::BikeYaw(int32_t index, float position) const
{
    const float c = (float(index) - position) * 0.5f;
    return (1.0f - c) * mYawSelected + c * mYawFarOut;
}

sCarouselRing CarouselRingSettings()
{
    sCarouselRing ring;
    ring.mCentre = Vector3(gTuning.mX.Value(), gTuning.mY.Value(), gTuning.mZ.Value());
    ring.mStands = gTuning.mStands.Value();
    ring.mBikeRadius = gTuning.mBikeRadius.Value();
    ring.mRotationOffset = gTuning.mRotationOffset.Value();
    ring.mYawSelected = gTuning.mYawSelected.Value();
    ring.mYawFarOut = gTuning.mYawFarOut.Value();
    ring.mTransitionSeconds = gTuning.mDuration.Value();
    ring.mMaxStep = gTuning.mMaxStep.Value();
    ring.mStartTolerance = gTuning.mTolerance.Value();
    return ring;
}
