#include "audio/objects/audio_params.h"

#include <algorithm>

namespace Audio
{

namespace
{
// Squared speed above which a velocity is taken for a glitch (a teleport) and dropped: about 111.7 m/s.
constexpr float kMaxSpeedSq = 12484.959f;
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 32.0f;
} // namespace

bool RampTowards(float& current, float target, float upTime, float downTime, float dt)
{
    if (current < target)
    {
        if (upTime > 1e-6f)
        {
            current += dt / upTime;
            if (current < target)
                return true;
        }
        current = target;
        return true;
    }
    if (current > target)
    {
        if (downTime > 1e-6f)
        {
            current -= dt / downTime;
            if (current > target)
                return true;
        }
        current = target;
        return true;
    }
    return false;
}

void CombineParams(cAudioParams& world, const cAudioParams& local, const cAudioParams* parent, float dt)
{
    const int32_t inherit = parent ? local.mInheritFlags : 0;

    if (inherit & kInheritOrientation)
        Matrix33Multiply(world.mOrientation, local.mOrientation, parent->mOrientation);
    else
        world.mOrientation = local.mOrientation;

    if ((inherit & kInheritPosition) && (inherit & kInheritOrientation))
    {
        Vector3 rotated;
        Matrix33Transform(rotated, local.mPosition, world.mOrientation);
        world.mPosition = rotated + parent->mPosition;
    }
    else if (inherit & kInheritPosition)
        world.mPosition = local.mPosition + parent->mPosition;
    else
        world.mPosition = local.mPosition;

    world.mVelocity = (inherit & kInheritVelocity) ? local.mVelocity + parent->mVelocity : local.mVelocity;
    world.mMinDistance = (inherit & kInheritMinDistance) ? parent->mMinDistance : local.mMinDistance;
    world.mMaxDistance = (inherit & kInheritMaxDistance) ? parent->mMaxDistance : local.mMaxDistance;

    world.mVolumeTarget =
        (inherit & kInheritVolume) ? parent->mVolumeCurrent * local.mVolumeTarget : local.mVolumeTarget;
    world.mPitchTarget = (inherit & kInheritPitch) ? parent->mPitchCurrent * local.mPitchTarget : local.mPitchTarget;
    world.mPanTarget = (inherit & kInheritPan) ? parent->mPanCurrent + local.mPanTarget : local.mPanTarget;
    world.mVolumeRampTime = local.mVolumeRampTime;
    world.mPitchRampTime = local.mPitchRampTime;
    world.mPanRampTime = local.mPanRampTime;

    world.mUserWord = local.mUserWord;
    world.mUserWord2 = local.mUserWord2;
    world.mInheritFlags = local.mInheritFlags;
    world.mDirtyFlags = parent ? parent->mDirtyFlags | local.mDirtyFlags : local.mDirtyFlags;

    if (world.mVelocity.LengthSq() > kMaxSpeedSq)
        world.mVelocity = Vector3{};

    world.mVolumeTarget = std::clamp(world.mVolumeTarget, 0.0f, 1.0f);
    world.mPitchTarget = std::clamp(world.mPitchTarget, kMinPitch, kMaxPitch);
    world.mPanTarget = std::clamp(world.mPanTarget, -1.0f, 1.0f);

    // The same ramp time both ways.
    if (RampTowards(world.mVolumeCurrent, world.mVolumeTarget, world.mVolumeRampTime, world.mVolumeRampTime, dt))
        world.mDirtyFlags |= kDirtyVolume;
    if (RampTowards(world.mPitchCurrent, world.mPitchTarget, world.mPitchRampTime, world.mPitchRampTime, dt))
        world.mDirtyFlags |= kDirtyPitch;
    if (RampTowards(world.mPanCurrent, world.mPanTarget, world.mPanRampTime, world.mPanRampTime, dt))
        world.mDirtyFlags |= kDirtyPan;
}

} // namespace Audio
