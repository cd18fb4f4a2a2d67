#include "frontend/carousel/mesh_spinner.h"

#include "tweak/tweak.h"

#include <algorithm>
#include <cstdlib>

namespace
{

FloatTweakVariable gStandardY{-0.3687f, "frontend/mesh/standard_pos_y", -1.0f, 1.0f};
/// A stick's signed byte to a speed: 10 / 16384 of its value a step.
constexpr float kStickSpeed = 10.0f / 16384.0f;
/// Without full control the right stick zooms only when pushed past this.
constexpr int32_t kZoomStickThreshold = 64;
/// Update has not run for this many steps: Advance damps the speeds itself.
constexpr int32_t kMaxStepsWithoutUpdate = 10;

} // namespace

void cMeshSpinner::Init(float yaw, float zoom)
{
    mYaw = yaw;
    mPitch = 0.0f;
    mYawSpeed = mPitchSpeed = 0.0f;
    mIdleTicks = 0;
    mZoom = std::clamp(zoom, 0.0f, kMaxZoom);
    mZoomSpeed = 0.0f;
    mFocus = false;
    mFocusFraction = 0.0f;
    mStandardY = gStandardY.Value();
    mPosition = Vector3(0.0f, mStandardY, kModelDepth);
    mPanXSpeed = mPanYSpeed = 0.0f;
    mAdvanceTicks = 0;
}

void cMeshSpinner::HandleInput(std::span<const sSpinnerControls> players, bool allowZoom)
{
    for (const sSpinnerControls& c : players)
    {
        if (c.mRightX != 0)
        {
            mYawSpeed = float(c.mRightX) * kStickSpeed;
            Touch();
        }
        if (!mFullControl)
        {
            if (allowZoom && std::abs(c.mRightY) > kZoomStickThreshold)
            {
                mZoomSpeed = c.mRightY >= 0 ? kZoomSpeed : -kZoomSpeed;
                Touch();
            }
            continue;
        }
        if (c.mRightY != 0)
        {
            mPitchSpeed = -float(c.mRightY) * kStickSpeed;
            Touch();
        }
        if (c.mLeftX != 0)
            mPanXSpeed = -float(c.mLeftX) * kStickSpeed;
        if (c.mLeftY != 0)
            mPanYSpeed = float(c.mLeftY) * kStickSpeed;
        // The right trigger wins when both are held.
        if (c.mLeftTrigger != 0)
        {
            mZoomSpeed = -kZoomSpeed;
            Touch();
        }
        if (c.mRightTrigger != 0)
        {
            mZoomSpeed = kZoomSpeed;
            Touch();
        }
    }
    Update();
}

void cMeshSpinner::Damp()
{
    mYawSpeed *= kDamping;
    mPitchSpeed *= kDamping;
    mZoomSpeed *= kDamping;
    mPanXSpeed *= kDamping;
    mPanYSpeed *= kDamping;
}

void cMeshSpinner::Update()
{
    Damp();
    const int32_t idle = mIdleTicks++;
    if (idle > kIdleDelay && mYawSpeed < kAutoSpin)
        mYawSpeed = kAutoSpin / float(kRampSteps) * float(std::min(idle - kIdleDelay + 1, kRampSteps));
    mAdvanceTicks = 0;
}

void cMeshSpinner::Advance()
{
    mYaw += mYawSpeed;
    mPitch += mPitchSpeed;
    mPosition.x += mPanXSpeed;
    mPosition.y += mPanYSpeed;
    // Toward 0.25 while growing, toward 0 while shrinking.
    mZoom += 4.0f * (mZoomSpeed > 0.0f ? (kMaxZoom - mZoom) * mZoomSpeed : mZoom * mZoomSpeed);
    mZoom = std::clamp(mZoom, 0.0f, kMaxZoom);
    mFocusFraction = mFocus ? 1.0f - (1.0f - mFocusFraction) * kDamping : mFocusFraction * kDamping;
    if (mAdvanceTicks > kMaxStepsWithoutUpdate)
        Damp();
    ++mAdvanceTicks;
    mPosition.x = std::clamp(mPosition.x, -1.0f, 1.0f);
    mPosition.y = std::clamp(mPosition.y, -1.0f, 1.0f);
}
