#pragma once
// The parameter block of an audio object: what its owner sets (local) and what the tree walk makes of it
// (world), with the ramps that smooth volume, pitch and pan.

#include "core/maths/matrix33.h"
#include "core/maths/vector3.h"

#include <cstdint>

namespace Audio
{

/// Bits of the inherit word: values taken from the parent's world block.
enum eInherit : int32_t
{
    kInheritPosition = 1,
    kInheritOrientation = 2, ///< The position is then rotated by the orientation too
    kInheritVelocity = 4,
    kInheritVolume = 8,
    kInheritPitch = 0x10,
    kInheritPan = 0x20,
    kInheritMinDistance = 0x40,
    kInheritMaxDistance = 0x80,
    kInheritDefault = 15,
};

/// Bits of the dirty word: values that changed since the object last passed them to the event layer.
enum eDirty : int32_t
{
    kDirtyPosition = 1,
    kDirtyOrientation = 2,
    kDirtyVelocity = 4,
    kDirtyVolume = 8,
    kDirtyPitch = 0x10,
    kDirtyPan = 0x20,
    kDirtyMinDistance = 0x40,
    kDirtyMaxDistance = 0x80,
    kDirtyAll = -1,
};

struct cAudioParams
{
    Vector3 mPosition;         ///< Metres, world axes
    Vector3 mVelocity;         ///< Metres per second
    Matrix33 mOrientation;     ///< Row vectors
    float mMinDistance = 1.0f; ///< Metres
    float mMaxDistance = 10000.0f;
    float mVolumeTarget = 1.0f; ///< 0..1
    float mVolumeCurrent = 0.0f;
    float mVolumeRampTime = 0.02f; ///< Seconds for a change of 1.0
    float mPitchTarget = 1.0f;     ///< Frequency multiplier
    float mPitchCurrent = 1.0f;
    float mPitchRampTime = 0.02f;
    float mPanTarget = 0.0f; ///< -1 left .. 1 right
    float mPanCurrent = 0.0f;
    float mPanRampTime = 0.02f;
    int32_t mUserWord = 0; ///< Copied from local to world, not interpreted
    int32_t mInheritFlags = kInheritDefault;
    int32_t mUserWord2 = 0;
    int32_t mDirtyFlags = kDirtyAll;

    /// Owner-side setters: the local target and its dirty bit.
    void SetVolume(float volume)
    {
        mVolumeTarget = volume;
        mDirtyFlags |= kDirtyVolume;
    }
    void SetPitch(float pitch)
    {
        mPitchTarget = pitch;
        mDirtyFlags |= kDirtyPitch;
    }
    void SetPan(float pan)
    {
        mPanTarget = pan;
        mDirtyFlags |= kDirtyPan;
    }
    void SetPosition(const Vector3& position)
    {
        mPosition = position;
        mDirtyFlags |= kDirtyPosition;
    }
    void SetVelocity(const Vector3& velocity)
    {
        mVelocity = velocity;
        mDirtyFlags |= kDirtyVelocity;
    }
};

/// Moves current towards target by dt / time (the same time both ways when up and down agree); true when
/// current changed. A time of 1e-6 or less, or an overshoot, lands on the target.
bool RampTowards(float& current, float target, float upTime, float downTime, float dt);

/// The world block of a node from its local block and its parent's world block (null for the root): the
/// inherited values, the velocity limit, the clamped targets and the ramps. Steps 1 to 10 of the walk.
void CombineParams(cAudioParams& world, const cAudioParams& local, const cAudioParams* parent, float dt);

} // namespace Audio
