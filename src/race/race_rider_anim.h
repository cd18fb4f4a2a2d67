#pragma once
// How a race rider moves on and off its bike, one race step at a time. On the bike it eases through the
// riding grid towards the posture that the bike's lean, speed and brakes call for, and now and then looks
// back over its shoulder; when the bike crashes it is thrown off, tumbles and slides to rest on the ground;
// when the race puts the bike back on the track it is back on it.
//
// The step keeps only what the next step needs: where it is in the grid (two eased numbers), the clip that
// plays and how many of its frames have run, and the crash motion. The pose itself is evaluated from that
// when someone asks for it: the drawing, once per drawn frame, and the race rider's collision spheres,
// every step while the bike is crashed (the only time they meet anything). Replays store the same state
// and rebuild the clip by playing it forward again.
#include "anim/rider/rider_anim_player.h"
#include "anim/rider/rider_clips.h"
#include "anim/rider/rider_pose.h"
#include "anim/rider/rider_skeleton.h"
#include "race/race_rider_crash.h"
#include "race/race_rider_postures.h"

#include "core/maths/matrix43.h"

#include <cstdint>
#include <iterator>
#include <string>

/// The skeleton, clips and collision spheres every rider of the race uses, loaded once for the race.
struct sRiderAnimData
{
    cRiderSkeleton mSkeleton;
    cRiderPoseTable mRiding; ///< The lean and posture grid
    cRiderAnimClip mLookBack;
    cRiderAnimClip mTumble;
    cRiderAnimClip mSlide;
    cRiderAnimClip mCelebrations[std::size(RiderFiles::kCelebrations)];
    std::string mCollision; ///< The image of the collision file

    /// Reads every file; false with the error naming the file when one is missing, damaged, or made for
    /// another skeleton.
    bool Load(std::string& error);
};

/// The clips a rider plays, as replays store them.
enum class eRiderClip : int32_t
{
    None,
    LookBack,
    Tumble,
    Slide,
    CelebrateFist, ///< The celebrations, in the order of RiderFiles::kCelebrations
    CelebrateWave,
};
constexpr int32_t kRiderCelebrations = int32_t(std::size(RiderFiles::kCelebrations));
static_assert(int32_t(eRiderClip::CelebrateWave) - int32_t(eRiderClip::CelebrateFist) + 1 == kRiderCelebrations);

/// What the bike does that its rider follows, for one step.
struct sRiderAnimInput
{
    bool mCrashed = false;
    Matrix43 mBikeFrame; ///< The bike's frame: rider space to world while riding
    Vector3 mVelocity;   ///< The bike's, units a second
    float mLean = 0.0f;  ///< Degrees, positive to the rider's left
    float mSpeedMph = 0.0f;
    float mBrake = 0.0f; ///< 0..1
};

/// Everything the rider's animation keeps between steps, besides the crash motion.
struct sRiderAnimState
{
    int32_t mStepCount = 0;
    bool mGesture = false;              ///< The look back is playing
    bool mTumbling = false;             ///< The tumble is playing
    bool mSnap = true;                  ///< The next posture is taken whole
    float mColumn = float(kLeanCentre); ///< In the riding grid, eased
    float mRow = float(eRiderPostureRow::Seated);
    float mGestureWeight = 0.0f; ///< Of the look back over the posture, eased
    eRiderClip mClip = eRiderClip::None;
    int32_t mClipFrames = 0; ///< Frames of the clip decoded
    Matrix43 mCrashStart;    ///< The bike's frame as the rider left it
};

class cRiderAnimation
{
public:
    /// Steps over which a thrown rider's frame turns from the bike's to the crash's own.
    static constexpr int32_t kLeavingSteps = 20;

    /// The race's data, which must outlive the animation; index is the rider's place on the grid, which
    /// times its looks back and picks their side.
    void Init(const sRiderAnimData& data, int32_t index);
    bool Ready() const { return mData != nullptr; }
    /// Back on the bike in its seated posture, with no clip running.
    void Reset();
    /// One race step.
    void Step(const sRiderAnimInput& input, const IRiderGround& ground, const sRiderSupport& support);

    bool Crashed() const { return mCrash.Active(); }
    const cRiderCrashMotion& Crash() const { return mCrash; }
    bool LookingBack() const { return mState.mGesture && mState.mClip == eRiderClip::LookBack; }
    /// On a podium: celebration which (0 to kRiderCelebrations - 1) plays over the seated posture, again
    /// and again, until the next Reset.
    void StartCelebration(int32_t which);
    bool Celebrating() const { return Celebration(mState.mClip); }
    /// Rider space to world: the bike's frame while riding, the crash's (turned from the bike's as the rider
    /// leaves it) once thrown.
    Matrix43 Frame(const Matrix43& bikeFrame) const;
    /// The local pose as it stands: scratch is used for the blend between the grid's rows. The pose is
    /// not built; both must be made for the skeleton.
    void Evaluate(cRiderPose& pose, cRiderPose& scratch) const;
    const sRiderAnimData& Data() const { return *mData; }

    /// For the replay's keyframes: the state to store, then Restore() to rebuild the clip from it.
    sRiderAnimState& State() { return mState; }
    const sRiderAnimState& State() const { return mState; }
    sRiderCrashState& CrashState() { return mCrash.State(); }
    /// Restarts the stored clip and plays it to the stored frame; false when the state names no clip of
    /// the data or more frames than it has.
    bool Restore();

private:
    void StepRiding(const sRiderAnimInput& input);
    void StepCrashed(const IRiderGround& ground, const sRiderSupport& support);
    void StartClip(eRiderClip clip);
    static bool Celebration(eRiderClip clip)
    {
        return clip >= eRiderClip::CelebrateFist && clip <= eRiderClip::CelebrateWave;
    }
    const cRiderAnimClip* ClipOf(eRiderClip clip) const;
    /// The grid's blend of the row below the eased row, at the eased column.
    void EvaluateRow(cRiderPose& pose, int32_t row) const;

    const sRiderAnimData* mData = nullptr;
    int32_t mIndex = 0;
    sRiderAnimState mState;
    cRiderAnimPlayer mPlayer;
    cRiderCrashMotion mCrash;
};
