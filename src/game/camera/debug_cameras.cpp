#include "game/camera/debug_cameras.h"

#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDebugFov = 1.15f;
constexpr float kUprightLimit = 0.9f; ///< |direction.y| beyond this leaves the up vector alone
constexpr float kMouseScale = 0.002f;
constexpr float kInputLimit = 3.0f;
constexpr float kMovedThresholdSq = 0.001f;

/// v turned about a unit axis by an angle (Rodrigues).
Vector3 Rotate(const Vector3& v, const Vector3& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c + CrossOf(axis, v) * s + axis * (Vector3Dot(axis, v) * (1.0f - c));
}

/// Clamped to the input limit and squared, keeping the sign: fine control near the middle.
float Shape(float input)
{
    const float clamped = std::clamp(input, -kInputLimit, kInputLimit);
    return clamped * std::fabs(clamped);
}

/// The debug cameras' key speed: faster with shift, slower with alt.
float KeySpeed(const cMousetrapState& mouse)
{
    float k = 1.0f + gCameraTuning.mGeneral.mLinSpeedScale.Value();
    if (mouse.mKeyShift)
        k *= 10.0f;
    if (mouse.mKeyAlt)
        k *= 0.1f;
    return k;
}

void SetOffset(const Vector3& offset)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%g %g %g", static_cast<double>(offset.x), static_cast<double>(offset.y),
                  static_cast<double>(offset.z));
    gCameraTuning.mDebug.mOffset.SetFromText(text);
}

} // namespace

sOrbitGrabTuning gOrbitGrab;
sMousetrapSettings gMousetrap;

namespace
{

// Bound to gMousetrap, which the mousetrap state copies once a frame.
struct sMousetrapTweaks
{
    IntTweakVariable mMouseX{"mousetrap/mousex", &gMousetrap.mMouseX};
    IntTweakVariable mMouseY{"mousetrap/mousey", &gMousetrap.mMouseY};
    IntTweakVariable mMouseButton{"mousetrap/mousebutton", &gMousetrap.mMouseButton};
    BoolTweakVariable mKeyA{"mousetrap/keya", &gMousetrap.mKeyA};
    BoolTweakVariable mKeyZ{"mousetrap/keyz", &gMousetrap.mKeyZ};
    BoolTweakVariable mKeyShift{"mousetrap/keyshift", &gMousetrap.mKeyShift};
    BoolTweakVariable mKeyCtrl{"mousetrap/keyctrl", &gMousetrap.mKeyCtrl};
    BoolTweakVariable mKeyAlt{"mousetrap/keyalt", &gMousetrap.mKeyAlt};
};
sMousetrapTweaks gMousetrapTweaks;

} // namespace

cMousetrapState& MousetrapState()
{
    static cMousetrapState state;
    return state;
}

void cMousetrapState::Update(float seconds)
{
    const sMousetrapSettings& input = gMousetrap;
    mButtons = input.mMouseButton;
    mX = input.mMouseX;
    mY = input.mMouseY;
    mKeyA = input.mKeyA;
    mKeyZ = input.mKeyZ;
    mKeyShift = input.mKeyShift;
    mKeyCtrl = input.mKeyCtrl;
    mKeyAlt = input.mKeyAlt;
    if (seconds == 0.0f)
        return;
    const bool anyKey = mKeyA || mKeyZ || mKeyShift || mKeyCtrl || mKeyAlt;
    if ((mButtons & 7) == 0 && !anyKey)
        mVelocityX = mVelocityY = 0.0f;
    else if ((mPreviousButtons & 7) != 0 || mPreviousKeys)
    {
        mVelocityX = static_cast<float>(mX - mPreviousX) / seconds;
        mVelocityY = static_cast<float>(mY - mPreviousY) / seconds;
    }
    mPreviousButtons = mButtons;
    mPreviousX = mX;
    mPreviousY = mY;
    mPreviousKeys = anyKey;
}

void AdvanceOrbitGrab()
{
    sOrbitGrabTuning& grab = gOrbitGrab;
    if (!grab.mGrabFrames.Value() && !grab.mPreviewFrames.Value())
        return;
    FloatTweakVariable& rotate = gCameraTuning.mDebug.mRotate2;
    const int32_t frames = grab.mFrames.Value();
    if (grab.mFrame == 0)
        grab.mStartRotation = rotate.Value();
    if (grab.mFrame < frames)
    {
        float angle = rotate.Value() + grab.mSweep.Value() / static_cast<float>(frames) * kDegreesToRadians;
        if (angle > kPi)
            angle -= 2.0f * kPi;
        else if (angle < -kPi)
            angle += 2.0f * kPi;
        rotate.SetClamped(angle);
    }
    if (++grab.mFrame >= frames)
    {
        rotate.SetClamped(grab.mStartRotation);
        grab.mFrame = 0;
        if (grab.mGrabFrames.Value())
            ++grab.mSequence;
        grab.mGrabFrames.Set(false);
        grab.mPreviewFrames.Set(false);
    }
}

void cRaceCamera::UpdateDebugFree()
{
    const cMousetrapState& mouse = MousetrapState();
    sDebugCameraTuning& debug = gCameraTuning.mDebug;
    const float k = KeySpeed(mouse);
    bool changed = false;
    if (mouse.mKeyA != mouse.mKeyZ)
    {
        mPosition += mDirection * (mouse.mKeyA ? k : -k);
        changed = true;
    }
    Vector3 right = Unit(CrossOf(mUp, mDirection));
    if (mouse.Held(cMousetrapState::kMoveButton) && mouse.MouseMoving())
    {
        const float strafe = debug.mStrafeMul.Value();
        mPosition += right * (mouse.mVelocityX * strafe) + mUp * (mouse.mVelocityY * strafe);
        changed = true;
    }
    if (mouse.Held(cMousetrapState::kTurnButton) && mouse.MouseMoving())
    {
        const float rot = debug.mRotMul.Value();
        const Vector3 up = mUp;
        mDirection = Rotate(mDirection, up, -(mouse.mVelocityX * rot));
        right = Unit(CrossOf(mUp, mDirection));
        mDirection = Rotate(mDirection, right, mouse.mVelocityY * rot);
        mUp = Rotate(mUp, right, mouse.mVelocityY * rot);
        changed = true;
    }
    if (const float roll = debug.mRotate.Value(); roll != 0.0f)
    {
        mUp = Rotate(mUp, Unit(mDirection), roll);
        debug.mRotate.SetClamped(0.0f);
        changed = true;
    }
    if (changed)
    {
        const float height = std::fabs(mDirection.y);
        if (height < kUprightLimit)
        {
            const Vector3 vertical{0.0f, mUp.y < 0.0f ? -1.0f : 1.0f, 0.0f};
            const float pull = (1.0f - height / kUprightLimit) * 0.5f;
            mUp = mUp * (1.0f - pull) + vertical * pull;
        }
        mDirection.NormaliseSafe();
        mUp = Unit(CrossOf(mDirection, Unit(CrossOf(mUp, mDirection))));
    }
    mFov = debug.mFov.Value();
}

void cRaceCamera::UpdateDebugOrbit()
{
    AdvanceOrbitGrab();
    const cMousetrapState& mouse = MousetrapState();
    sDebugCameraTuning& debug = gCameraTuning.mDebug;
    const float k = KeySpeed(mouse);
    if (!mouse.mKeyCtrl && mouse.mKeyA != mouse.mKeyZ)
        debug.mDist.SetClamped(debug.mDist.Value() + (mouse.mKeyA ? -k : k));

    const bool move = mouse.Held(cMousetrapState::kMoveButton);
    const bool turn = mouse.Held(cMousetrapState::kTurnButton);
    if (move && turn)
        SetOffset({});
    else if (move && mouse.MouseMoving())
    {
        const float strafe = debug.mStrafeMul.Value();
        const float rotate = debug.mRotate2.Value();
        const Vector3 offset{debug.mOffset.X() + std::cos(rotate) * mouse.mVelocityX * strafe,
                             debug.mOffset.Y() - mouse.mVelocityY * strafe,
                             debug.mOffset.Z() - std::sin(rotate) * mouse.mVelocityX * strafe};
        SetOffset(offset);
    }
    else if (turn && mouse.MouseMoving())
    {
        const float rot = debug.mRotMul.Value();
        debug.mRotate2.SetClamped(debug.mRotate2.Value() + mouse.mVelocityX * rot);
        debug.mAngle.SetClamped(debug.mAngle.Value() + mouse.mVelocityY * rot);
    }

    const sBikePose& pose = mTarget->mPose;
    Vector3 forward, up, right;
    if (debug.mLock.Value())
    {
        forward = Unit(pose.mForward);
        right = Unit(CrossOf(pose.mUp, forward));
        up = CrossOf(forward, right);
    }
    else
    {
        up = {0.0f, 1.0f, 0.0f};
        forward = Unit({pose.mForward.x, 0.0f, pose.mForward.z});
        right = Unit(CrossOf(up, forward));
    }
    const float pitch = debug.mAngle.Value();
    const float yaw = debug.mRotate2.Value();
    const Vector3 orbit = OrbitDirection(right, up, forward, yaw, pitch);
    const Vector3 offset = right * debug.mOffset.X() + up * debug.mOffset.Y() + forward * debug.mOffset.Z();
    mPosition = BikePosition() + offset + orbit * debug.mDist.Value();
    mDirection = -orbit;
    const Vector3 worldUp{0.0f, 1.0f, 0.0f};
    mUp = Unit(worldUp - mDirection * Vector3Dot(worldUp, mDirection));
    mFov = kDebugFov;
}

cMousetrapCamera::cMousetrapCamera(float moveSpeed, float turnRate) : mTurnRate(turnRate), mMoveSpeed(moveSpeed) {}

void cMousetrapCamera::Update(float seconds)
{
    if (seconds == 0.0f)
        return;
    const cMousetrapState& mouse = MousetrapState();
    Vector3 right = mFrame.Row(0), up = mFrame.Row(1), forward = mFrame.Row(2);

    Vector3 turn;
    if (mouse.Held(cMousetrapState::kTurnButton))
    {
        turn.y = Shape(mouse.mVelocityX * mTurnRate * kMouseScale);
        turn.x = Shape(mouse.mVelocityY * mTurnRate * kMouseScale);
    }
    if (mRollInput)
        turn.z += -200.0f * seconds * right.y;
    mAngularVelocity = turn + mAngularVelocity * 0.9f;
    const Vector3 angle = mAngularVelocity * (0.0001f / seconds);
    // Pitch about the right axis, yaw about the up axis, roll about the forward axis.
    forward = Rotate(forward, right, angle.x);
    up = Rotate(up, right, angle.x);
    forward = Rotate(forward, up, angle.y);
    right = Rotate(right, up, angle.y);
    right = Rotate(right, forward, angle.z);
    forward.NormaliseSafe();
    right = Unit(CrossOf(up, forward));
    up = CrossOf(forward, right);
    mFrame.Row(0) = right;
    mFrame.Row(1) = up;
    mFrame.Row(2) = forward;
    if (mMoved && mAngularVelocity.LengthSq() > kMovedThresholdSq)
        mMoved(*this);

    float ahead = mouse.mKeyA ? 1.0f : (mouse.mKeyZ ? -1.0f : 0.0f);
    if (mouse.mKeyShift)
        ahead *= 3.0f;
    float side = 0.0f;
    if (mouse.Held(cMousetrapState::kMoveButton))
        side = mouse.mVelocityX * mKeySpeedScale * kMouseScale;
    ahead = Shape(ahead);
    side = Shape(side);
    const float speed = mMoveSpeed * (mPosition.y > 0.0f ? 1.0f + mBoost * mPosition.y : 1.0f);
    mMoveVelocity = (right * side + forward * ahead) * speed - mMoveVelocity * 0.1f + mMoveVelocity;
    mPosition += mMoveVelocity * seconds;
    mFrame.Translation() = mPosition;
    if (mMoved && mMoveVelocity.LengthSq() > kMovedThresholdSq)
        mMoved(*this);
    mMoveVelocity *= 0.25f;
}
