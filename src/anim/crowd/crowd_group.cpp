#include "anim/crowd/crowd_group.h"

#include "anim/crowd/crowd_frame.h"
#include "render/bucket/view.h"

#include <cmath>

namespace Crowd
{

using SkinnedModel::gCrowdFrame;
using SkinnedModel::gCrowdSettings;

namespace
{
/// The visible list holds at most this many members.
constexpr int32_t kMaxVisibleList = 2048;

float DistanceTo(const Vector3& a, const Vector4& s)
{
    const float dx = s.x - a.x, dy = s.y - a.y, dz = s.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

bool cCrowdGroup::VisibleInAnyView() const
{
    for (bool v : mInView)
        if (v)
            return true;
    return false;
}

void cCrowdGroup::UpdateForCamera(cCameraView& camera, int32_t view, bool forceLowLod)
{
    if (view < 0 || view >= kViews)
        return;
    const float d = DistanceTo(camera.mPosition, mSphere);
    mViewDistance[size_t(view)] = d;
    mInView[size_t(view)] = d < gCrowdSettings.mGroupLodDistance && camera.mFrustum.IsSphereVisible(mSphere);
    if (!mInView[size_t(view)])
    {
        for (const auto& member : mMembers)
            if (member)
                member->SetVisible(false);
        return;
    }
    for (const auto& member : mMembers)
    {
        if (!member)
            continue;
        const Vector4 sphere = member->GetWorldSphere();
        const bool inside = camera.mFrustum.IsSphereVisible(sphere);
        if (inside)
            member->SetDistance(DistanceTo(camera.mPosition, sphere), forceLowLod);
        member->SetVisible(inside);
    }
}

void cCrowdGroup::CollectVisible(std::vector<SkinnedModel::cAnimatedCharacter*>& list)
{
    const int32_t start = gCrowdFrame.mVisibleCount;
    const bool admitted = start < 2 * gCrowdSettings.mMaxSkinned;
    if (!VisibleInAnyView())
        return;
    const size_t step = size_t(1 + std::max(gCrowdSettings.mInstanceSkip, 0));
    for (size_t i = 0; i < mMembers.size(); i += step)
    {
        SkinnedModel::cAnimatedCharacter* member = mMembers[i].get();
        if (!member)
            continue;
        if (!member->IsVisible())
        {
            ++gCrowdFrame.mCulledCount;
            member->Hide();
        }
        else if (admitted && gCrowdFrame.mVisibleCount < kMaxVisibleList)
        {
            list.push_back(member);
            ++gCrowdFrame.mVisibleCount;
        }
        else
        {
            // Past the list, the member is drawn as an imposter at once.
            member->ChooseRenderMode();
            member->SetTransform(0.0f);
            ++gCrowdFrame.mOverflowCount;
        }
    }
}

void cCrowdGroup::ChooseRenderModes()
{
    for (const auto& member : mMembers)
        if (member)
            member->ChooseRenderMode();
}

void cCrowdGroup::SetTransform(float dt)
{
    for (const auto& member : mMembers)
        if (member)
            member->SetTransform(dt);
}

void cImposterGroup::SetInstance(int32_t index, const Matrix43& frame, int32_t outfit, int32_t placement)
{
    if (index < 0 || index >= InstanceCount())
        return;
    mInstances[size_t(index)] = {frame, outfit, placement};
}

void cImposterGroup::UpdateForCamera(cCameraView& camera, int32_t view)
{
    if (view != 0)
        return;
    mDistance = DistanceTo(camera.mPosition, mSphere);
    mInView = mDistance < gCrowdSettings.mImposterCullDistance && camera.mFrustum.IsSphereVisible(mSphere);
}

void cImposterGroup::SetTransform(float)
{
    SkinnedModel::IImposterSink* sink = SkinnedModel::ImposterSink();
    if (!mInView || !sink)
        return;
    const size_t step = size_t(1 + std::max(gCrowdSettings.mImposterSkip, 0));
    for (size_t i = 0; i < mInstances.size(); i += step)
        sink->AddImposter(mInstances[i].mFrame, mInstances[i].mOutfit, 1.0f, true);
}

} // namespace Crowd
