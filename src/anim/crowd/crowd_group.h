#pragma once
// A crowd group: the skinned people standing together (a few rows of one stand), culled as one by their
// sphere, then member by member; and an imposter group: far people drawn only as imposter quads.
#include "anim/crowd/animated_character.h"

#include "core/maths/matrix43.h"
#include "core/maths/vector4.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cCameraView;

namespace Crowd
{

/// A member as the placement file stores it.
struct sMemberRecord
{
    std::string mModelFile;
    std::string mModelBase;
    int32_t mOutfit = -1;
    int32_t mPlacement = -1;
};

class cCrowdGroup
{
public:
    static constexpr int32_t kViews = 4;

    virtual ~cCrowdGroup() = default;

    /// Null when the member cannot be made (the group then has a gap).
    virtual std::unique_ptr<SkinnedModel::cAnimatedCharacter> CreateMember(const sMemberRecord& record) = 0;
    virtual void CollectVisible(std::vector<SkinnedModel::cAnimatedCharacter*>& list);

    void SetMemberCount(int32_t count) { mMembers.reserve(size_t(std::max(count, 0))); }
    void AddMember(std::unique_ptr<SkinnedModel::cAnimatedCharacter> member) { mMembers.push_back(std::move(member)); }
    void SetBoundingSphere(const Vector4& sphere) { mSphere = sphere; }
    const Vector4& BoundingSphere() const { return mSphere; }

    /// Worker: the group's distance for the view and, when near enough and in view, each member's.
    void UpdateForCamera(cCameraView& camera, int32_t view, bool forceLowLod);
    void ChooseRenderModes();
    void SetTransform(float dt);

    float ViewDistance(int32_t view) const { return mViewDistance[size_t(view)]; }
    bool VisibleInAnyView() const;
    bool VisibleInView(int32_t view) const { return mInView[size_t(view)]; }
    int32_t MemberCount() const { return int32_t(mMembers.size()); }
    SkinnedModel::cAnimatedCharacter* Member(int32_t i) const { return mMembers[size_t(i)].get(); }

protected:
    std::vector<std::unique_ptr<SkinnedModel::cAnimatedCharacter>> mMembers;
    Vector4 mSphere{0, 0, 0, 0};
    std::array<float, kViews> mViewDistance{};
    std::array<bool, kViews> mInView{};
};

class cImposterGroup
{
public:
    struct sInstance
    {
        Matrix43 mFrame;
        int32_t mOutfit = -1;
        int32_t mPlacement = -1;
    };

    virtual ~cImposterGroup() = default;
    virtual void SetInstance(int32_t index, const Matrix43& frame, int32_t outfit, int32_t placement);

    void SetInstanceCount(int32_t count) { mInstances.assign(size_t(std::max(count, 0)), sInstance{}); }
    void SetBoundingSphere(const Vector4& sphere) { mSphere = sphere; }
    const Vector4& BoundingSphere() const { return mSphere; }
    int32_t InstanceCount() const { return int32_t(mInstances.size()); }
    const sInstance& Instance(int32_t i) const { return mInstances[size_t(i)]; }

    void UpdateForCamera(cCameraView& camera, int32_t view);
    /// Worker: every imposter of a group in view goes to the imposter sink.
    void SetTransform(float dt);
    float Distance() const { return mDistance; }

protected:
    std::vector<sInstance> mInstances;
    Vector4 mSphere{0, 0, 0, 0};
    float mDistance = 0.0f;
    bool mInView = false;
};

} // namespace Crowd
