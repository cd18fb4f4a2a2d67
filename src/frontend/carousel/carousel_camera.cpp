#include "frontend/carousel/carousel_camera.h"

#include "frontend/carousel/carousel_ring.h"

#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

FloatTweakVariable gInterpolatorSpeed{0.04f, "newfrontend/carousel/statemachine/01: Interpolator Speed", 0.001f, 0.1f};

} // namespace

void cCarouselCamera::MoveTo(const sCarouselView& view, bool arrived)
{
    if (!mTarget)
    {
        mCurrent = view;
        mStart = view;
        mTarget = &view;
        mBlend = 1.0f;
        mYawDelta = mPitchDelta = 0.0f;
        return;
    }
    Update();
    mStart = mCurrent;
    mBlend = arrived ? 1.0f : 0.0f;
    mTarget = &view;
    mYawDelta = CarouselAngleDifference(mStart.mYaw, view.mYaw);
    mPitchDelta = CarouselAngleDifference(mStart.mPitch, view.mPitch);
}

void cCarouselCamera::Update()
{
    if (!mTarget)
        return;
    mBlend = std::min(mBlend, 1.0f);
    // The blend's step eases from the start view's speed to the target's, so a target of speed 0 would
    // only ever be approached: it is taken at once.
    if (mBlend >= 1.0f || mTarget->mSpeed <= 0.0f)
    {
        mBlend = 1.0f;
        mCurrent = *mTarget;
        return;
    }
    const float h = (std::sin(std::numbers::pi_v<float> * mBlend - std::numbers::pi_v<float> / 2.0f) + 1.0f) * 0.5f;
    const sCarouselView& to = *mTarget;
    mCurrent.mPosition = mStart.mPosition * (1.0f - h) + to.mPosition * h;
    mCurrent.mYaw = mStart.mYaw + h * mYawDelta;
    mCurrent.mPitch = mStart.mPitch + h * mPitchDelta;
    mCurrent.mFieldOfView = (1.0f - h) * mStart.mFieldOfView + h * to.mFieldOfView;
    mCurrent.mRaise = (1.0f - h) * mStart.mRaise + h * to.mRaise;
    mCurrent.mSpeed = (1.0f - h) * mStart.mSpeed + h * to.mSpeed;
    mCurrent.mFlag = to.mFlag;
    mBlend += mCurrent.mSpeed;
}

float CarouselPictureRow(const sCarouselView& view, float height, float toward)
{
    const float halfHeight = std::tan(0.5f * view.mFieldOfView);
    const float distance = view.mPosition.z - toward;
    if (distance <= 0.0f || halfHeight <= 0.0f)
        return 1.0f;
    const float below = std::atan2(view.mPosition.y - height, distance) - view.mPitch;
    return 0.5f + 0.5f * (std::tan(std::clamp(below, -1.5f, 1.5f)) / halfHeight - view.mRaise);
}

void cCarouselCameraStateMachine::Reset()
{
    mStates = {};
    mValues = mStartValues = mTargetValues = {};
    mBlend = 1.0f;
    mCurrentIndex = -1;
}

void cCarouselCameraStateMachine::SetStateDirections(int32_t state, bool a, bool b, bool c)
{
    if (state < 0 || state >= kStates)
        return;
    mStates[size_t(state)].mEnabled = true;
    mStates[size_t(state)].mDirections = {a, b, c};
}

void cCarouselCameraStateMachine::SetStateCallback(int32_t state, Callback callback)
{
    if (state >= 0 && state < kStates)
        mStates[size_t(state)].mCallback = callback;
}

bool cCarouselCameraStateMachine::AddLink(int32_t from, int32_t to, uint32_t mask, bool bothWays)
{
    if (from < 0 || from >= kStates || to < 0 || to >= kStates)
        return false;
    const auto add = [this, mask](int32_t a, int32_t b) {
        sState& state = mStates[size_t(a)];
        if (state.mLinkCount >= kLinks)
            return false;
        state.mLinks[size_t(state.mLinkCount++)] = {mask, b};
        return true;
    };
    const bool forward = add(from, to);
    return (bothWays ? add(to, from) : true) && forward;
}

void cCarouselCameraStateMachine::GoToState(int32_t state, bool atOnce)
{
    if (state < 0 || state >= kStates)
        return;
    const sState& next = mStates[size_t(state)];
    mCurrentIndex = state;
    if (!atOnce)
        mStartValues = mValues;
    for (size_t i = 0; i < 3; ++i)
        mTargetValues[i] = next.mDirections[i] ? 1.0f : 0.0f;
    mBlend = atOnce ? 1.0f : 0.0f;
    if (atOnce)
        mValues = mTargetValues;
    if (next.mCallback && (atOnce || next.mEnabled))
        next.mCallback(state);
}

void cCarouselCameraStateMachine::HandleInput(uint32_t buttons)
{
    if (mCurrentIndex < 0)
        return;
    const sState& current = mStates[size_t(mCurrentIndex)];
    for (int32_t i = 0; i < current.mLinkCount; ++i)
    {
        const sLink& link = current.mLinks[size_t(i)];
        if ((link.mMask & buttons) != 0)
        {
            GoToState(link.mTo, false);
            return;
        }
    }
    if (mBlend < 1.0f)
        mBlend = std::min(1.0f, mBlend + gInterpolatorSpeed.Value());
    for (size_t i = 0; i < 3; ++i)
        mValues[i] = (1.0f - mBlend) * mStartValues[i] + mBlend * mTargetValues[i];
}

cCarouselCameraStateMachine& CarouselCameraStates()
{
    static cCarouselCameraStateMachine machine;
    return machine;
}
