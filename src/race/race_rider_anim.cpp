#include "race/race_rider_anim.h"

#include "tweak/settings_file.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kStepSeconds = 1.0f / 60.0f;
/// Share of the way to its target posture a rider moves each step.
constexpr float kPostureEase = 0.2f;
/// Closer than this to its target, in grid cells, the posture takes it.
constexpr float kPostureSnap = 0.01f;
/// Weight of the look back over the posture once eased in: the clip turns the upper body from a seated
/// posture, and the rider's own tuck and lean still show through.
constexpr float kLookBackWeight = 0.6f;
/// Smaller blend weights than this are left out.
constexpr float kLeastWeight = 0.001f;
/// Steps between looks back, and each rider's offset into that cycle.
constexpr int32_t kLookBackPeriod = 900;
constexpr int32_t kLookBackOffset = 97;
/// A look back starts only on a straight, off the brakes, at a moderate speed.
constexpr float kLookBackMaxLean = 6.0f;
constexpr float kLookBackMinMph = 20.0f;
constexpr float kLookBackMaxMph = 105.0f;
/// The longest clip a replay may ask to play forward, in frames.
constexpr int32_t kMostClipFrames = 60 * 60;

float Ease(float from, float to)
{
    const float next = from + (to - from) * kPostureEase;
    return std::fabs(to - next) < kPostureSnap ? to : next;
}
} // namespace

bool sRiderAnimData::Load(std::string& error)
{
    if (!mSkeleton.Load(RiderFiles::kSkeleton, error) || !mRiding.Load(RiderFiles::kRidingGrid, error) ||
        !mLookBack.Load(RiderFiles::kLookBack, error) || !mTumble.Load(RiderFiles::kTumble, error) ||
        !mSlide.Load(RiderFiles::kSlide, error))
        return false;
    for (int32_t i = 0; i < kRiderCelebrations; ++i)
        if (!mCelebrations[i].Load(RiderFiles::kCelebrations[i], error))
            return false;
    const int32_t bones = mSkeleton.BoneCount();
    if (mRiding.EntriesPerFrame() != bones || mRiding.FrameCount() < kLeanColumns * kPostureRows)
    {
        error = std::string("rider pose table '") + RiderFiles::kRidingGrid + "' does not fit the rider's skeleton";
        return false;
    }
    if (!TweakVar::ReadWholeFile(RiderFiles::kCollision, 0, mCollision))
    {
        error = std::string(RiderFiles::kCollision) + ": cannot be read";
        return false;
    }
    return true;
}

void cRiderAnimation::Init(const sRiderAnimData& data, int32_t index)
{
    mData = &data;
    mIndex = index;
    mPlayer.Init(data.mSkeleton);
    Reset();
}

void cRiderAnimation::Reset()
{
    mCrash.Stop();
    mPlayer.Reset();
    const int32_t steps = mState.mStepCount;
    mState = sRiderAnimState{};
    mState.mStepCount = steps;
}

const cRiderAnimClip* cRiderAnimation::ClipOf(eRiderClip clip) const
{
    switch (clip)
    {
    case eRiderClip::LookBack: return &mData->mLookBack;
    case eRiderClip::Tumble: return &mData->mTumble;
    case eRiderClip::Slide: return &mData->mSlide;
    case eRiderClip::CelebrateFist:
    case eRiderClip::CelebrateWave: return &mData->mCelebrations[int32_t(clip) - int32_t(eRiderClip::CelebrateFist)];
    case eRiderClip::None: break;
    }
    return nullptr;
}

void cRiderAnimation::StartClip(eRiderClip clip)
{
    mState.mClip = clip;
    mState.mClipFrames = 0;
    if (const cRiderAnimClip* c = ClipOf(clip))
        mPlayer.Start(*c);
    else
        mPlayer.Reset();
}

void cRiderAnimation::StartCelebration(int32_t which)
{
    if (mData == nullptr || mCrash.Active() || which < 0 || which >= kRiderCelebrations)
        return;
    StartClip(eRiderClip(int32_t(eRiderClip::CelebrateFist) + which));
    mState.mGesture = true;
}

void cRiderAnimation::Step(const sRiderAnimInput& input, const IRiderGround& ground, const sRiderSupport& support)
{
    if (mData == nullptr)
        return;
    ++mState.mStepCount;
    if (input.mCrashed && !mCrash.Active())
    {
        // Thrown from the seat with the bike's speed.
        mState.mCrashStart = input.mBikeFrame;
        mCrash.Start(input.mBikeFrame, input.mVelocity);
        StartClip(eRiderClip::Tumble);
        mState.mGesture = false;
        mState.mGestureWeight = 0.0f;
        mState.mTumbling = true;
    }
    else if (!input.mCrashed && mCrash.Active())
        Reset();
    if (mCrash.Active())
        StepCrashed(ground, support);
    else
        StepRiding(input);
    // A player without a clip keeps its count of the last one's frames.
    mState.mClipFrames = mState.mClip == eRiderClip::None ? 0 : mPlayer.FramesDecoded();
}

void cRiderAnimation::StepRiding(const sRiderAnimInput& input)
{
    sRiderPostureInput posture;
    posture.mLeanDegrees = input.mLean;
    posture.mSpeedMph = input.mSpeedMph;
    posture.mBrake = input.mBrake;
    const sRiderPostureTarget target = RiderPostureTarget(posture);
    sRiderAnimState& s = mState;
    const float column = float(target.mColumn), row = float(target.mRow);
    s.mColumn = s.mSnap ? column : Ease(s.mColumn, column);
    s.mRow = s.mSnap ? row : Ease(s.mRow, row);
    s.mSnap = false;

    // Now and then, on a straight and off the brakes, a look back over the shoulder; riders alternate
    // sides by their number.
    const bool calm = std::fabs(posture.mLeanDegrees) < kLookBackMaxLean && posture.mBrake < 0.1f &&
                      posture.mSpeedMph > kLookBackMinMph && posture.mSpeedMph < kLookBackMaxMph;
    if (!s.mGesture && calm && (s.mStepCount + mIndex * kLookBackOffset) % kLookBackPeriod == 0)
    {
        StartClip(eRiderClip::LookBack);
        s.mGesture = true;
    }
    if (s.mGesture && mPlayer.NextFrame() == nullptr)
    {
        // A celebration starts over; each begins and ends in the seated pose, so the loop has no seam.
        if (Celebration(s.mClip))
        {
            StartClip(s.mClip);
            mPlayer.NextFrame();
        }
        else
            s.mGesture = false;
    }
    // The clip leads and the body follows: the weight eases in while it plays and out after it. A
    // celebration takes the whole body.
    const float weight = Celebration(s.mClip) ? 1.0f : kLookBackWeight;
    s.mGestureWeight = Ease(s.mGestureWeight, s.mGesture ? weight : 0.0f);
}

void cRiderAnimation::StepCrashed(const IRiderGround& ground, const sRiderSupport& support)
{
    mCrash.Step(kStepSeconds, ground, support);
    // The tumble, which starts from the seated pose and lands on the back, then the slide on the back,
    // looped until the rider comes to rest, where it stays as it lies.
    if (mState.mTumbling && mPlayer.IsFinished())
        mState.mTumbling = false;
    if (!mState.mTumbling)
    {
        if (mCrash.Phase() == eRiderCrashPhase::AtRest)
            return;
        if (mPlayer.IsFinished())
            StartClip(eRiderClip::Slide);
    }
    mPlayer.NextFrame();
}

Matrix43 cRiderAnimation::Frame(const Matrix43& bikeFrame) const
{
    if (!mCrash.Active())
        return bikeFrame;
    const Matrix43 frame = mCrash.Frame();
    if (mCrash.Steps() >= kLeavingSteps)
        return frame;
    // Turned from the bike's frame over the first steps, so that the rider does not jump upright as it
    // leaves the seat.
    const Matrix43& start = mState.mCrashStart;
    const float t = float(mCrash.Steps()) / float(kLeavingSteps);
    Vector4 from, to, turned;
    from.QuatFromMatrix33(start);
    to.QuatFromMatrix33(frame);
    RiderSlerp(turned, from, to, t);
    Matrix43 out;
    out.SetRotationFromQuat(turned);
    out.mTranslation = start.mTranslation + (frame.mTranslation - start.mTranslation) * t;
    return out;
}

void cRiderAnimation::EvaluateRow(cRiderPose& pose, int32_t row) const
{
    const int32_t column = std::clamp(int32_t(std::floor(mState.mColumn)), 0, kLeanColumns - 1);
    const float across = mState.mColumn - float(column);
    pose.BlendFrom(mData->mRiding.Frame(RidingFrame(column, eRiderPostureRow(row))), 1.0f, false);
    if (across > kLeastWeight && column + 1 < kLeanColumns)
        pose.BlendFrom(mData->mRiding.Frame(RidingFrame(column + 1, eRiderPostureRow(row))), across, false);
}

void cRiderAnimation::Evaluate(cRiderPose& pose, cRiderPose& scratch) const
{
    if (mData == nullptr)
        return;
    const std::span<const sRiderFrameEntry> clip = mPlayer.Frame();
    const bool decoded = mState.mClip != eRiderClip::None && mState.mClipFrames > 0;
    if (mCrash.Active())
    {
        // The crash clips take the whole body.
        if (decoded)
            pose.BlendFrom(clip, 1.0f, false);
        return;
    }
    const int32_t row = std::clamp(int32_t(std::floor(mState.mRow)), 0, kPostureRows - 1);
    const float down = mState.mRow - float(row);
    EvaluateRow(pose, row);
    if (down > kLeastWeight && row + 1 < kPostureRows)
    {
        EvaluateRow(scratch, row + 1);
        pose.BlendPose(scratch, down);
    }
    if (decoded && mState.mGestureWeight > kLeastWeight && mState.mClip == eRiderClip::LookBack)
        pose.BlendFrom(clip, mState.mGestureWeight, (mIndex & 1) != 0);
    else if (decoded && mState.mGestureWeight > kLeastWeight && Celebration(mState.mClip))
        pose.BlendFrom(clip, mState.mGestureWeight, false);
}

bool cRiderAnimation::Restore()
{
    if (mData == nullptr)
        return false;
    const eRiderClip clip = mState.mClip;
    const int32_t frames = mState.mClipFrames;
    StartClip(clip);
    mState.mClipFrames = 0;
    if (frames < 0 || frames > kMostClipFrames || (clip == eRiderClip::None && frames != 0))
        return false;
    for (int32_t i = 0; i < frames; ++i)
        if (mPlayer.NextFrame() == nullptr)
            return false;
    mState.mClipFrames = frames;
    return true;
}
