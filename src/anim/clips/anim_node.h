#pragma once
// Graph-shaped animation: nodes, each with an output pose and up to two children, whose current state names
// an update operation (play a clip once, loop it, hold a still pose, cross-fade or blend two children, pass
// a child through, overlay, add, scale, build matrices). The operations advance time, fire the clip's
// events as the play time passes them, sample or combine poses, optionally mirror them, and take out root
// motion. Output poses come from a free list in the update context and go back to it.

#include "anim/clips/bone_mask.h"
#include "anim/clips/bone_transform.h"
#include "anim/clips/joint_matrices.h"

#include <cstdint>

namespace Vetrin
{

class cAnimClip;
class cPose;
class cSkeleton;
struct sClipEvent;
struct sAnimNode;
struct sAnimState;

/// Flags of an animation state.
enum eAnimStateFlags : int32_t
{
    kStateBackwards = 0x1,
    kStateMirror = 0x2,
    kStateFireEvents = 0x4,
    kStateCopyThrough = 0x8, ///< A pass-through copies the pose instead of taking it over
    kStateOwnMask = 0x10,
    kStateFirstMatricesOnly = 0x20, ///< A matrix fade of the first arrays only
    // The root-motion bits of eRootMotionBits (0xF00).
};

class IAnimFinishedHandler
{
public:
    virtual ~IAnimFinishedHandler() = default;
    /// Called when a clip state completes; what it returns the update returns.
    virtual void* Finished(void* owner, sAnimState& state) = 0;
};

class IAnimEventHandler
{
public:
    virtual ~IAnimEventHandler() = default;
    virtual void Event(void* owner, sAnimState& state, const sClipEvent& event) = 0;
};

struct sAnimUpdateContext
{
    const cSkeleton* mSkeleton = nullptr;
    cPose* mFreePoses = nullptr; ///< Linked through cPose::mNext
    bool mSkip = false;          ///< Advance time and fire events, but sample and combine nothing

    cPose* TakePose();
    void GivePose(cPose* pose);
};

using AnimUpdate = void* (*)(sAnimNode& node, float elapsed, sAnimUpdateContext& context);

struct sAnimState
{
    int32_t mChildA = -1, mChildB = -1;
    const cAnimClip* mClip = nullptr;
    float mStart = 0.0f, mEnd = 0.0f; ///< Played range of clip states; a fade's duration in mEnd
    float mTime = 0.0f;  ///< Play time, the still pose's time, a fade's elapsed time or a fixed blend's weight
    float mSpeed = 1.0f; ///< Time scale of clip states; factor of the scale operation
    eInterpolation mMode = eInterpolation::Spherical;
    int32_t mFlags = 0;
    int32_t mNextEvent = -1;
    sBoneTransform mRoot;
    IAnimFinishedHandler* mFinishedHandler = nullptr;
    IAnimEventHandler* mEventHandler = nullptr;
    cBoneMask mMask;
    AnimUpdate mUpdate = nullptr;
    /// For the matrices operation: the pose it builds from.
    const cPose* mSourcePose = nullptr;
};

struct sAnimNode
{
    void* mOwner = nullptr;
    sAnimNode* mChildA = nullptr;
    sAnimNode* mChildB = nullptr;
    sAnimState mStates[2];
    int32_t mCurrent = 0;
    void* mRunning = nullptr; ///< Non-null while the current state runs
    cPose* mOutput = nullptr;
    /// The matrices operation's output: local and model matrices.
    sMatrixArrayPair mMatrices;

    sAnimState& State() { return mStates[mCurrent]; }
    const sAnimState& State() const { return mStates[mCurrent]; }
    /// Runs the current state's operation; what it returns (null when it has none).
    void* Update(float elapsed, sAnimUpdateContext& context);
};

void InitStillPose(sAnimState& state, const cAnimClip* clip, float time, int32_t flags, eInterpolation mode);
void InitPlayOnce(sAnimState& state, const cAnimClip* clip, float start, float end, int32_t flags, float speed,
                  eInterpolation mode);
void InitLoop(sAnimState& state, const cAnimClip* clip, float start, float end, int32_t flags, float speed,
              eInterpolation mode);
void InitCrossFade(sAnimState& state, int32_t childA, int32_t childB, float duration, int32_t flags,
                   eInterpolation mode);
/// A weight of exactly 0 passes child A through, exactly 1 child B.
void InitFixedBlend(sAnimState& state, int32_t childA, int32_t childB, float weight, int32_t flags,
                    eInterpolation mode);
void InitMatrixCrossFade(sAnimState& state, int32_t childA, int32_t childB, float duration, bool firstOnly);
void InitPassThrough(sAnimState& state, int32_t child, int32_t flags, eInterpolation mode);

/// The update operations; each returns the node's running marker, or a finished handler's result.
void* UpdateStillPose(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdatePlayOnce(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateLoop(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateCrossFade(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateFixedBlend(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateMatrixCrossFade(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdatePassThrough(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateOverlay(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateAdd(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateScale(sAnimNode& node, float elapsed, sAnimUpdateContext& context);
void* UpdateMatrices(sAnimNode& node, float elapsed, sAnimUpdateContext& context);

} // namespace Vetrin
