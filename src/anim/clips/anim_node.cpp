#include "anim/clips/anim_node.h"

#include "anim/clips/anim_clip.h"
#include "anim/clips/pose.h"
#include "anim/clips/skeleton.h"

#include <algorithm>
#include <cmath>

namespace Vetrin
{

namespace
{

constexpr float kEventEpsilon = 1e-6f;
// Past this many whole cycles in one step, the remaining cycles are skipped without firing their events.
constexpr int32_t kMaxWrapsPerStep = 8;

bool Running(const sAnimState& state)
{
    return state.mUpdate != nullptr;
}

/// The node's output pose, taken from the free list the first time.
cPose* Output(sAnimNode& node, sAnimUpdateContext& context)
{
    if (node.mOutput == nullptr)
        node.mOutput = context.TakePose();
    return node.mOutput;
}

void Mirror(cPose& pose, const sAnimUpdateContext& context)
{
    if (context.mSkeleton == nullptr)
        return;
    MirrorPose(pose.Entries(), pose.Entries(), pose.Mask(), *context.mSkeleton);
    SwapMirroredBones(pose.Entries(), pose.BoneCount(), context.mSkeleton->Mirrors());
}

/// The mask of a clip state's output: the state's own, or all bones.
void ClipMask(sAnimState& state, cPose& pose)
{
    if (state.mFlags & kStateOwnMask)
        pose.SetMask(&state.mMask);
    else
    {
        pose.UseOwnMask();
        if (pose.Mask() != nullptr)
            pose.Mask()->SetAll();
    }
}

const cBoneMask* OwnOr(sAnimState& state, const cPose* child)
{
    if (state.mFlags & kStateOwnMask)
        return &state.mMask;
    return child ? child->Mask() : nullptr;
}

void FireForward(sAnimNode& node, sAnimState& state, float upTo)
{
    for (const sClipEvent* e = state.mClip->GetEvent(state.mNextEvent); e && e->mTime - kEventEpsilon < upTo;
         e = state.mClip->GetEvent(++state.mNextEvent))
        if (state.mEventHandler)
            state.mEventHandler->Event(node.mOwner, state, *e);
}

void FireBackward(sAnimNode& node, sAnimState& state, float downTo)
{
    for (const sClipEvent* e = state.mClip->GetEvent(state.mNextEvent); e && e->mTime + kEventEpsilon > downTo;
         e = state.mClip->GetEvent(--state.mNextEvent))
        if (state.mEventHandler)
            state.mEventHandler->Event(node.mOwner, state, *e);
}

/// Samples, mirrors and takes out root motion after a clip state moved its time.
void SampleClip(sAnimNode& node, sAnimState& state, sAnimUpdateContext& context)
{
    if (state.mFlags & kRootMotionMask)
        state.mClip->SampleRoot(state.mRoot, state.mTime, state.mMode);
    if (context.mSkip)
        return;
    cPose* pose = Output(node, context);
    if (pose == nullptr)
        return;
    ClipMask(state, *pose);
    state.mClip->Sample(*pose, state.mTime, state.mMode, pose->Mask());
    if (state.mFlags & kStateMirror)
        Mirror(*pose, context);
    if ((state.mFlags & kRootMotionMask) && pose->BoneCount() > 0)
    {
        sBoneTransform start;
        state.mClip->SampleRoot(start, 0.0f, state.mMode);
        CopyBoneComponents((*pose)[0], start, state.mFlags);
    }
}

void* Complete(sAnimNode& node, sAnimState& state)
{
    node.mRunning = nullptr;
    if (state.mFinishedHandler)
        return state.mFinishedHandler->Finished(node.mOwner, state);
    return node.mRunning;
}

void InitClipState(sAnimState& state, const cAnimClip* clip, float start, float end, int32_t flags, float speed,
                   eInterpolation mode, AnimUpdate update)
{
    state.mChildA = state.mChildB = -1;
    state.mClip = clip;
    state.mStart = start;
    state.mEnd = end;
    state.mFlags = flags;
    state.mSpeed = speed;
    state.mMode = mode;
    state.mEventHandler = nullptr;
    state.mUpdate = update;
    const bool backwards = (flags & kStateBackwards) != 0;
    state.mTime = backwards ? end : start;
    state.mNextEvent = -1;
    if ((flags & kStateFireEvents) && clip)
        state.mNextEvent = backwards ? clip->FindEventAtOrBefore(end) : clip->FindEventAtOrAfter(start);
    if ((flags & kRootMotionMask) && clip)
        clip->SampleRoot(state.mRoot, start, mode);
}

void InitPair(sAnimState& state, int32_t childA, int32_t childB, float duration, float time, int32_t flags,
              eInterpolation mode, AnimUpdate update)
{
    state.mChildA = childA;
    state.mChildB = childB;
    state.mClip = nullptr;
    state.mEnd = duration;
    state.mTime = time;
    state.mFlags = flags;
    state.mMode = mode;
    state.mUpdate = update;
}

/// Blends the two children's outputs into the node's by fraction.
void BlendChildren(sAnimNode& node, sAnimState& state, float fraction, sAnimUpdateContext& context)
{
    sAnimNode* a = node.mChildA;
    sAnimNode* b = node.mChildB;
    if (a == nullptr || b == nullptr)
        return;
    if (state.mFlags & kRootMotionMask)
    {
        state.mFlags = MergeComponentFlags(state.mFlags, a->State().mFlags, b->State().mFlags);
        BlendBoneTransform(state.mRoot, a->State().mRoot, b->State().mRoot, fraction, state.mMode);
    }
    if (context.mSkip || a->mOutput == nullptr || b->mOutput == nullptr)
        return;
    cPose* out = Output(node, context);
    if (out == nullptr)
        return;
    const cBoneMask* mask = OwnOr(state, b->mOutput);
    out->SetMask(const_cast<cBoneMask*>(mask));
    const int32_t bones = std::min({out->BoneCount(), a->mOutput->BoneCount(), b->mOutput->BoneCount()});
    BlendPoses(out->Entries(), a->mOutput->Entries(), b->mOutput->Entries(), bones, fraction, state.mMode, mask);
}

/// What an operation that combines its children's poses works on.
struct sCombined
{
    cPose* mOut = nullptr;
    const cPose* mA = nullptr;
    const cPose* mB = nullptr; ///< Null for one child
    int32_t mBones = 0;        ///< That all of them have
};

/// False, with nothing to combine, while poses are skipped or an input or the output is missing.
bool Combine(sAnimNode& node, sAnimUpdateContext& context, bool twoChildren, sCombined& in)
{
    sAnimNode* a = node.mChildA;
    sAnimNode* b = twoChildren ? node.mChildB : nullptr;
    if (context.mSkip || a == nullptr || a->mOutput == nullptr ||
        (twoChildren && (b == nullptr || b->mOutput == nullptr)))
        return false;
    in.mOut = Output(node, context);
    if (in.mOut == nullptr)
        return false;
    in.mA = a->mOutput;
    in.mB = b ? b->mOutput : nullptr;
    in.mBones = std::min(in.mOut->BoneCount(), in.mA->BoneCount());
    if (in.mB != nullptr)
        in.mBones = std::min(in.mBones, in.mB->BoneCount());
    return true;
}

} // namespace

cPose* sAnimUpdateContext::TakePose()
{
    cPose* pose = mFreePoses;
    if (pose != nullptr)
    {
        mFreePoses = pose->mNext;
        pose->mNext = nullptr;
    }
    return pose;
}

void sAnimUpdateContext::GivePose(cPose* pose)
{
    if (pose == nullptr)
        return;
    pose->mNext = mFreePoses;
    mFreePoses = pose;
}

void* sAnimNode::Update(float elapsed, sAnimUpdateContext& context)
{
    sAnimState& state = State();
    return Running(state) ? state.mUpdate(*this, elapsed, context) : nullptr;
}

void InitStillPose(sAnimState& state, const cAnimClip* clip, float time, int32_t flags, eInterpolation mode)
{
    InitClipState(state, clip, time, time, flags, 1.0f, mode, UpdateStillPose);
    state.mTime = time;
}

void InitPlayOnce(sAnimState& state, const cAnimClip* clip, float start, float end, int32_t flags, float speed,
                  eInterpolation mode)
{
    InitClipState(state, clip, start, end, flags, speed, mode, UpdatePlayOnce);
}

void InitLoop(sAnimState& state, const cAnimClip* clip, float start, float end, int32_t flags, float speed,
              eInterpolation mode)
{
    InitClipState(state, clip, start, end, flags, speed, mode, UpdateLoop);
}

void InitCrossFade(sAnimState& state, int32_t childA, int32_t childB, float duration, int32_t flags,
                   eInterpolation mode)
{
    InitPair(state, childA, childB, duration, 0.0f, flags, mode, UpdateCrossFade);
}

void InitFixedBlend(sAnimState& state, int32_t childA, int32_t childB, float weight, int32_t flags, eInterpolation mode)
{
    if (weight == 0.0f || weight == 1.0f)
    {
        InitPassThrough(state, weight == 0.0f ? childA : childB, flags, eInterpolation::Linear);
        return;
    }
    InitPair(state, childA, childB, 0.0f, weight, flags, mode, UpdateFixedBlend);
}

void InitMatrixCrossFade(sAnimState& state, int32_t childA, int32_t childB, float duration, bool firstOnly)
{
    InitPair(state, childA, childB, duration, 0.0f, firstOnly ? kStateFirstMatricesOnly : 0, eInterpolation::Linear,
             UpdateMatrixCrossFade);
}

void InitPassThrough(sAnimState& state, int32_t child, int32_t flags, eInterpolation mode)
{
    InitPair(state, child, -1, 0.0f, 0.0f, flags, mode, UpdatePassThrough);
}

void* UpdateStillPose(sAnimNode& node, float, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    if (state.mClip != nullptr)
        SampleClip(node, state, context);
    return Complete(node, state);
}

void* UpdatePlayOnce(sAnimNode& node, float elapsed, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    if (state.mClip == nullptr)
        return Complete(node, state);
    float step = elapsed * state.mSpeed;
    bool completes = false;
    if (state.mFlags & kStateBackwards)
    {
        if (state.mTime - step <= state.mStart)
        {
            step = state.mTime - state.mStart;
            completes = true;
        }
        state.mTime -= step;
        if (state.mFlags & kStateFireEvents)
            FireBackward(node, state, state.mTime);
    }
    else
    {
        if (state.mTime + step >= state.mEnd)
        {
            step = state.mEnd - state.mTime;
            completes = true;
        }
        state.mTime += step;
        if (state.mFlags & kStateFireEvents)
            FireForward(node, state, state.mTime);
    }
    SampleClip(node, state, context);
    return completes ? Complete(node, state) : node.mRunning;
}

void* UpdateLoop(sAnimNode& node, float elapsed, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    if (state.mClip == nullptr)
        return node.mRunning;
    const float range = state.mEnd - state.mStart;
    const bool events = (state.mFlags & kStateFireEvents) != 0;
    const float step = elapsed * state.mSpeed;
    if (state.mFlags & kStateBackwards)
    {
        float time = state.mTime - step;
        for (int32_t wraps = 0; time < state.mStart && range > 0.0f; ++wraps)
        {
            if (events && wraps < kMaxWrapsPerStep)
                FireBackward(node, state, state.mStart);
            time += wraps < kMaxWrapsPerStep ? range : range * std::ceil((state.mStart - time) / range);
            state.mNextEvent = state.mClip->FindEventAtOrBefore(state.mEnd);
        }
        state.mTime = range > 0.0f ? time : state.mStart;
        if (events)
            FireBackward(node, state, state.mTime);
    }
    else
    {
        float time = state.mTime + step;
        for (int32_t wraps = 0; time > state.mEnd && range > 0.0f; ++wraps)
        {
            if (events && wraps < kMaxWrapsPerStep)
                FireForward(node, state, state.mEnd);
            time -= wraps < kMaxWrapsPerStep ? range : range * std::ceil((time - state.mEnd) / range);
            state.mNextEvent = state.mClip->FindEventAtOrAfter(state.mStart);
        }
        state.mTime = range > 0.0f ? time : state.mStart;
        if (events)
            FireForward(node, state, state.mTime);
    }
    SampleClip(node, state, context);
    return node.mRunning;
}

void* UpdateCrossFade(sAnimNode& node, float elapsed, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    state.mTime += elapsed;
    const bool completes = state.mTime >= state.mEnd;
    if (completes)
        state.mTime = state.mEnd;
    BlendChildren(node, state, state.mEnd > 0.0f ? state.mTime / state.mEnd : 1.0f, context);
    return completes ? Complete(node, state) : node.mRunning;
}

void* UpdateFixedBlend(sAnimNode& node, float, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    BlendChildren(node, state, state.mTime, context);
    if ((state.mFlags & kStateMirror) && !context.mSkip && node.mOutput != nullptr)
        Mirror(*node.mOutput, context);
    return Complete(node, state);
}

void* UpdateMatrixCrossFade(sAnimNode& node, float elapsed, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    state.mTime += elapsed;
    const bool completes = state.mTime >= state.mEnd;
    if (completes)
        state.mTime = state.mEnd;
    sAnimNode* a = node.mChildA;
    sAnimNode* b = node.mChildB;
    if (!context.mSkip && a && b && node.mMatrices.mFirst && a->mMatrices.mFirst && b->mMatrices.mFirst)
    {
        const bool both = !(state.mFlags & kStateFirstMatricesOnly) && node.mMatrices.mSecond && a->mMatrices.mSecond &&
                          b->mMatrices.mSecond;
        BlendMatrixSets(node.mMatrices, a->mMatrices, b->mMatrices, int32_t(state.mMask.BitCount()),
                        state.mEnd > 0.0f ? state.mTime / state.mEnd : 1.0f, &state.mMask, both);
    }
    return completes ? Complete(node, state) : node.mRunning;
}

void* UpdatePassThrough(sAnimNode& node, float, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    sAnimNode* child = node.mChildA;
    if (child == nullptr || child->mOutput == nullptr || context.mSkip)
        return Complete(node, state);
    const bool mirror = (state.mFlags & kStateMirror) != 0;
    if ((child->State().mFlags & kStateCopyThrough) || mirror || (state.mFlags & kStateCopyThrough))
    {
        cPose* out = Output(node, context);
        if (out != nullptr && out != child->mOutput)
        {
            out->CopyFrom(*child->mOutput);
            out->SetMask(child->mOutput->Mask());
            if (mirror)
                Mirror(*out, context);
        }
        return Complete(node, state);
    }
    // Take the child's pose over instead of copying it.
    context.GivePose(node.mOutput);
    node.mOutput = child->mOutput;
    child->mOutput = nullptr;
    state.mRoot = child->State().mRoot;
    state.mFlags = (state.mFlags & ~kRootMotionMask) | (child->State().mFlags & kRootMotionMask);
    return Complete(node, state);
}

void* UpdateOverlay(sAnimNode& node, float, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    sCombined in;
    if (!Combine(node, context, true, in))
        return Complete(node, state);
    const cBoneMask* top = OwnOr(state, in.mB);
    in.mOut->UseOwnMask();
    cBoneMask* mask = in.mOut->Mask();
    if (mask != nullptr && in.mA->Mask() != nullptr)
    {
        mask->CopyFrom(*in.mA->Mask());
        if (top != nullptr)
            mask->OrWith(*top);
    }
    SelectPoses(in.mOut->Entries(), in.mA->Entries(), in.mB->Entries(), in.mBones, top, mask);
    return Complete(node, state);
}

void* UpdateAdd(sAnimNode& node, float, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    sCombined in;
    if (!Combine(node, context, true, in))
        return Complete(node, state);
    const cBoneMask* mask = OwnOr(state, in.mB);
    in.mOut->SetMask(const_cast<cBoneMask*>(mask));
    AddPoses(in.mOut->Entries(), in.mA->Entries(), in.mB->Entries(), in.mBones, mask);
    return Complete(node, state);
}

void* UpdateScale(sAnimNode& node, float, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    sCombined in;
    if (!Combine(node, context, false, in))
        return Complete(node, state);
    const cBoneMask* mask = OwnOr(state, in.mA);
    in.mOut->SetMask(const_cast<cBoneMask*>(mask));
    ScaleTranslations(in.mOut->Entries(), in.mA->Entries(), in.mBones, state.mSpeed, mask);
    return Complete(node, state);
}

void* UpdateMatrices(sAnimNode& node, float, sAnimUpdateContext& context)
{
    sAnimState& state = node.State();
    const cPose* pose = state.mSourcePose;
    if (!context.mSkip && pose && context.mSkeleton && node.mMatrices.mFirst && node.mMatrices.mSecond)
        BuildLocalAndModelMatrices(node.mMatrices.mFirst, node.mMatrices.mSecond, pose->Entries(),
                                   context.mSkeleton->Parents(), pose->BoneCount(), pose->Mask());
    return node.mRunning;
}

} // namespace Vetrin
