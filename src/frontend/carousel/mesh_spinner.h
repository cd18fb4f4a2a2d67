#pragma once
// Turns, tilts, pans and zooms a preview model from the players' sticks and triggers, and spins it slowly
// by itself once nobody has touched them for a while. It keeps only angles, offsets, a zoom and their
// speeds: the owner reads them when it draws the model.
//
// Speeds decay by 0.85 a frame; a touch holds the automatic spin off for 5,400 frames (90 s), and the spin
// then ramps up to 0.008 radians a step over 90 steps.

#include "core/maths/vector3.h"

#include <cstdint>
#include <span>

/// One player's controls as the spinner reads them.
struct sSpinnerControls
{
    int32_t mLeftX = 0, mLeftY = 0;   ///< -127..127, right and up positive
    int32_t mRightX = 0, mRightY = 0; ///< -127..127
    int32_t mLeftTrigger = 0;         ///< 0..255
    int32_t mRightTrigger = 0;        ///< 0..255
};

class cMeshSpinner
{
public:
    static constexpr int32_t kIdleDelay = 30;    ///< Steps without a touch before the spin starts
    static constexpr int32_t kIdleReset = -5400; ///< The idle count a touch sets
    static constexpr int32_t kRampSteps = 90;
    static constexpr float kAutoSpin = 0.008f;         ///< Radians a step
    static constexpr float kZoomSpeed = 3.0f / 256.0f; ///< Set by a zoom control
    static constexpr float kMaxZoom = 0.25f;
    static constexpr float kDamping = 0.85f;
    static constexpr float kModelDepth = 3.8f; ///< Where the model stands in front of the camera

    cMeshSpinner() { Init(0.0f, 0.0f); }
    /// Everything still at the given turn and zoom, the model at the standard position.
    void Init(float yaw, float zoom);
    /// Reads each player's controls in turn (so the last one that moves a stick sets its speed) and
    /// updates. Without full control the right stick turns and, when zoom is allowed, zooms past half
    /// its travel; with it the right stick also tilts, the left stick pans and the triggers zoom.
    void HandleInput(std::span<const sSpinnerControls> players, bool allowZoom);
    /// Once a frame after the input: the speeds decay and the automatic spin ramps up.
    void Update();
    /// Once a step: moves by the speeds.
    void Advance();

    /// Set while the bike view is shown: the sticks then tilt and pan as well.
    void SetFullControl(bool on) { mFullControl = on; }
    void SetFocus(bool on) { mFocus = on; }

    float Yaw() const { return mYaw; }
    float Pitch() const { return mPitch; }
    float Zoom() const { return mZoom; }           ///< 0..0.25
    float Focus() const { return mFocusFraction; } ///< Eases to 1 while focused, to 0 otherwise
    const Vector3& Position() const { return mPosition; }
    /// How far the left stick has panned the model from the standard position (x right, y up).
    Vector3 Pan() const { return mPosition - Vector3(0.0f, mStandardY, kModelDepth); }
    bool FullControl() const { return mFullControl; }
    float YawSpeed() const { return mYawSpeed; }
    int32_t IdleTicks() const { return mIdleTicks; }

private:
    void Touch() { mIdleTicks = kIdleReset; }
    void Damp();

    float mYaw = 0.0f, mPitch = 0.0f;
    float mYawSpeed = 0.0f, mPitchSpeed = 0.0f;
    int32_t mIdleTicks = 0;
    float mZoom = 0.0f, mZoomSpeed = 0.0f;
    bool mFocus = false;
    float mFocusFraction = 0.0f;
    Vector3 mPosition;
    float mStandardY = 0.0f; ///< The standard position's height when the spinner was set
    float mPanXSpeed = 0.0f, mPanYSpeed = 0.0f;
    bool mFullControl = false;
    int32_t mAdvanceTicks = 0;
};
