#include "game/race/remote_bike.h"

#include <algorithm>

#include "physics/bike/kv_bike.h"

namespace
{
/// Momentum along the heading below this (kg m/s) is travel backwards.
constexpr float kBackwardsMomentum = -0.1f;

int8_t SignedByte(float unit)
{
    return static_cast<int8_t>(std::clamp(unit, -1.0f, 1.0f) * 127.0f);
}

uint8_t UnsignedByte(float unit)
{
    return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f);
}

void FollowTravelDirection(KvBike& body)
{
    const bool backwards = Vector3Dot(body.mMomentum, body.mRotation.Row(2)) < kBackwardsMomentum;
    const bool reverse = body.mGearbox.mMode == eGearboxMode::Reverse;
    if (backwards && !reverse)
        body.mGearbox.SetMode(eGearboxMode::Reverse);
    else if (!backwards && reverse)
        body.mGearbox.SetMode(eGearboxMode::Driving);
}
} // namespace

void ReadRemoteBody(const KvBike& body, NetGame::sBikeState& s)
{
    const Vector4& q = body.mOrientation;
    s.mOrientation[0] = q.x, s.mOrientation[1] = q.y, s.mOrientation[2] = q.z, s.mOrientation[3] = q.w;
    const Vector3 change = (body.mVelocity - body.mPrevVelocity) * body.mMass;
    for (int k = 0; k < 3; ++k)
    {
        s.mPosition[k] = body.mPosition[k];
        s.mMomentum[k] = body.mMomentum[k];
        s.mAngularMomentum[k] = body.mAngularMomentum[k];
        s.mMomentumChange[k] = change[k];
    }
    s.mSteer = body.mSteer;
    s.mThrottle = body.mThrottle;
    s.mFrontBrake = body.mFrontBrakeInput;
    s.mBrake = body.mBrake;
    s.mBackBrake = body.mBackBrakeInput;
    s.mRiderPosition = body.mRiderPos;
    s.mSuspension[0] = body.Wheel(0).mSuspension;
    s.mSuspension[1] = body.Wheel(1).mSuspension;
}

MiniButtonState PlaceRemoteBody(KvBike& body, const NetGame::sBikeState& s, bool crashed)
{
    body.SetPose(Vector3(s.mPosition[0], s.mPosition[1], s.mPosition[2]),
                 Vector4(s.mOrientation[0], s.mOrientation[1], s.mOrientation[2], s.mOrientation[3]));
    body.SetWheelExtensions(s.mSuspension[0], s.mSuspension[1]);
    body.SetMomenta(Vector3(s.mMomentum[0], s.mMomentum[1], s.mMomentum[2]),
                    Vector3(s.mAngularMomentum[0], s.mAngularMomentum[1], s.mAngularMomentum[2]));
    body.SetControls(s.mThrottle, s.mSteer, s.mBrake, s.mFrontBrake, s.mBackBrake, s.mRiderPosition);
    if (crashed)
        body.StartCrash(eCrashReason::None);
    else
    {
        if (body.mCrashed != 0)
            body.ClearCrash(true);
        FollowTravelDirection(body);
    }
    body.Wake();

    // The input steers against the body, as the bike's control reads it.
    MiniButtonState input;
    input.mSteer = SignedByte(-s.mSteer);
    input.mLean = SignedByte(s.mRiderPosition);
    input.mAccelerate = UnsignedByte(s.mThrottle);
    input.mBrake = UnsignedByte(s.mBrake);
    input.mExtra1 = UnsignedByte(s.mFrontBrake);
    input.mExtra2 = UnsignedByte(s.mBackBrake);
    return input;
}
