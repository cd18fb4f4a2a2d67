#pragma once
// Developer views of a race, steered by the mousetrap: a mouse and a few keys forwarded into the game as
// the "mousetrap/..." variables from the debug console or a remote tool. The race camera's free camera and
// orbit camera read it, and so does the free-fly camera that a menu screen may own.
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "tweak/tweak.h"

#include <cstdint>

/// The mousetrap's variables ("mousetrap/..."), as the console or a remote tool last set them.
struct sMousetrapSettings
{
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
    int32_t mMouseButton = 0;
    bool mKeyA = false;
    bool mKeyZ = false;
    bool mKeyShift = false;
    bool mKeyCtrl = false;
    bool mKeyAlt = false;
};
extern sMousetrapSettings gMousetrap;

/// The mousetrap's buttons and keys of this frame and the last, and the mouse's velocity.
class cMousetrapState
{
public:
    enum eButton : int32_t
    {
        kTurnButton = 0x2,
        kMoveButton = 0x4,
    };

    /// Once per frame after the fixed steps (with 0.02 s): takes the variables and measures the mouse.
    void Update(float seconds);

    bool Held(eButton button) const { return (mButtons & button) != 0; }
    bool MouseMoving() const { return mVelocityX != 0.0f || mVelocityY != 0.0f; }

    int32_t mButtons = 0;
    int32_t mX = 0, mY = 0;
    bool mKeyA = false, mKeyZ = false, mKeyShift = false, mKeyCtrl = false, mKeyAlt = false;
    int32_t mPreviousButtons = 0;
    int32_t mPreviousX = 0, mPreviousY = 0;
    bool mPreviousKeys = false; ///< Any key was held
    float mVelocityX = 0.0f;    ///< Mouse units per second
    float mVelocityY = 0.0f;
};
cMousetrapState& MousetrapState();

/// Turning the orbit camera round the bike a frame at a time, for a sequence of frame images.
struct sOrbitGrabTuning
{
    IntTweakVariable mFrames{36, "renderer/kv_3D_screenshot/orbit_num_frames", 1, 360};
    FloatTweakVariable mSweep{360.0f, "renderer/kv_3D_screenshot/orbit_sweep", -360.0f, 360.0f}; ///< Degrees
    BoolTweakVariable mGrabFrames{false, "renderer/kv_3D_screenshot/grab_frames"};
    BoolTweakVariable mPreviewFrames{false, "renderer/kv_3D_screenshot/preview_frames"};

    int32_t mFrame = 0;    ///< Of the running sweep
    int32_t mSequence = 0; ///< Sweeps grabbed so far
    float mStartRotation = 0.0f;
};
extern sOrbitGrabTuning gOrbitGrab;

/// One frame of an orbit sweep while either switch is on: turns "camera/debug2/rotate" on by the sweep's
/// share, and at the end restores it and switches both off.
void AdvanceOrbitGrab();

/// A free-fly camera: the mousetrap's turn button turns it, keys a and z fly it.
class cMousetrapCamera
{
public:
    using MovedFn = void (*)(cMousetrapCamera& camera);

    cMousetrapCamera(float moveSpeed, float turnRate);
    virtual ~cMousetrapCamera() = default;
    /// Turns, then moves; nothing when seconds is 0.
    virtual void Update(float seconds);

    Matrix43 mFrame; ///< Rows right, up, forward, position
    Vector3 mAngularVelocity;
    int32_t mRollInput = 0;
    float mTurnRate;
    float mKeySpeedScale = 0.25f;
    Vector3 mPosition;
    Vector3 mMoveVelocity;
    float mMoveSpeed;
    float mBoost = 1.0f;
    MovedFn mMoved = nullptr; ///< Called with the camera when it moved
};
