#pragma once
// The state that every race camera shares: the race it reads, the step's counters, the camera list and
// the cameras' own random generators, each kept apart from the simulation's.
#include "core/maths/vector3.h"
#include "game/camera/race_camera.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

/// One 64-bit state per use, so that one kind of pick never shifts another's sequence.
struct sCameraRandom
{
    uint64_t mTvNode = 0x5eed0001;
    uint64_t mDirectorMode = 0x5eed0002;
    uint64_t mDirectorTarget = 0x5eed0003;
    uint64_t mChaseCrash = 0x5eed0004;
    uint64_t mGrid = 0x5eed0005;
    uint64_t mCrash = 0x5eed0006;
    uint64_t mBikeCam = 0x5eed0007;
    uint64_t mTrackZoom = 0x5eed0008;
    uint64_t mHeli = 0x5eed0009;
    uint64_t mShake = 0x5eed000a;
};

struct sCameraSet
{
    sCameraRaceLinks mLinks;
    sCameraStep mStep;
    std::vector<std::unique_ptr<cRaceCamera>> mCameras;
    bool mForceCut = false;
    bool mLastSplitSideBySide = true;
    sCameraRandom mRandom;
    // The helicopter wobble's targets and carried velocities belong to all cameras together.
    float mWobbleTarget[2] = {};
    float mWobbleCarry[2] = {};
};
sCameraSet& CameraSet();

/// A draw, 0 .. 2^31 - 1.
uint32_t CameraRandom(uint64_t& state);
/// Adds the game's step counter to the state, so that the picks after it differ between runs.
void CameraRandomStir(uint64_t& state);
/// A draw after the game's step counter has been added to the state: such picks differ between runs.
uint32_t CameraRandomStirred(uint64_t& state);

/// Unit length; a zero vector stays zero.
inline Vector3 Unit(Vector3 v)
{
    return v.NormaliseSafe();
}

inline Vector3 CrossOf(const Vector3& a, const Vector3& b)
{
    Vector3 out = a;
    return out.Cross(b);
}

/// Where a camera that circles a target stands, seen from the target: the forward axis turned by yaw
/// about the up axis and by pitch about the right axis. Pitch turns the way a nose dips, so a negative
/// pitch lifts the camera above the target.
inline Vector3 OrbitDirection(const Vector3& right, const Vector3& up, const Vector3& forward, float yaw, float pitch)
{
    return right * (std::sin(yaw) * std::cos(pitch)) - up * std::sin(pitch) +
           forward * (std::cos(yaw) * std::cos(pitch));
}

/// A local player rides the bike.
bool IsLocalPlayerBike(const cRaceBike& bike);
