#include "physics/world.h"

#include "core/debug_output.h"
#include "core/heap/kv_heap_interface.h"
#include "physics/body.h"
#include "physics/body_contact.h"
#include "physics/coll_skin.h"
#include "physics/coll_skin_shapes.h"
#include "physics/narrow_phase.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "physics/wheel.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

struct sWorldTweaks
{
    FloatTweakVariable mTurboAmount{1.333f, "cheats/turbo_amount", -5.0f, 5.0f};
    BoolTweakVariable mPrintProfile{false, "physics/print_update_physics_profile"};
};
sWorldTweaks gWorldTweaks;

constexpr int32_t kBodyContactPoolSize = 1500;
constexpr int32_t kWheelContactPoolSize = 100;

template <int N>
struct sPhysList
{
    std::array<PhysObj*, N> mEntries{};
    int32_t mCount = 0;

    std::span<PhysObj* const> View() const { return {mEntries.data(), static_cast<size_t>(mCount)}; }
};

struct sWorld
{
    sPhysList<kDynamicListCapacity> mDynamic;
    sPhysList<kSpecialListCapacity> mSpecial;
    sPhysList<kStaticListCapacity> mStatic;
    std::array<PhysObj*, kDynamicListCapacity> mSorted{}; ///< Working array of detection
    std::array<std::array<PairTest, kSkinKindCount>, kSkinKindCount> mPairTests{};
    float mSubStep = 1.0f / 120.0f;
    float mNoiseTime = 0.0f;
    int32_t mLevelCount = 1;
    float mFrictionScale = 1.0f;
    float mDragScale = 1.0f;
    const int32_t* mRaceTickCounter = nullptr;
    const BoolTweakVariable* mTurbo = nullptr;
    const BoolTweakVariable* mNoCollisions = nullptr;
    std::array<void (*)(), 4> mResetHooks{};
    std::array<void (*)(), 4> mReleaseHooks{};
    int32_t mHookCount = 0;
    bool mHeapCallbacksLive = false; ///< Registered on the race's heap level, which has not gone yet
    bool mOwnTestsInstalled = false;
};
sWorld gWorld;

const Vector3 kGravity(0.0f, -25.0f, 0.0f);

template <int N>
bool Append(sPhysList<N>& list, PhysObj* entry, const char* name)
{
    if (list.mCount >= N)
    {
        DebugPrintf("physics: the %s list is full (%d entries); entry refused\n", name, N);
        return false;
    }
    list.mEntries[static_cast<size_t>(list.mCount++)] = entry;
    return true;
}

void OnHeapLevelPushed(Drom::cHeapArena*, size_t, void*)
{
    ++gWorld.mLevelCount;
}

void OnHeapLevelPopped(Drom::cHeapArena*, void*)
{
    const int32_t before = gWorld.mLevelCount--;
    if (before != 1)
        return;
    // The race's level goes, and the callbacks with it: the pools shrink to nothing.
    gWorld.mHeapCallbacksLive = false;
    ResetBodyCollInfoPool();
    SetBodyCollInfoPoolSize(0);
    ResetWheelCollInfoPool();
    SetWheelCollInfoPoolSize(0);
    RunPhysicsReleaseHooks();
}

const BoolTweakVariable* FindBool(const char* path)
{
    return dynamic_cast<const BoolTweakVariable*>(FindTweakVariable(path));
}

bool IsOn(const BoolTweakVariable* v)
{
    return v != nullptr && v->Value();
}

void InstallOwnPairTests()
{
    SetPairTest(eSkinKind::SphereSet, eSkinKind::SphereSet, CollideSphereSetsCell);
    SetPairTest(eSkinKind::SphereSet, eSkinKind::TrackTree, CollideSpheresTrackTreeCell);
    SetPairTest(eSkinKind::SphereSet, eSkinKind::QuadTree, CollideSpheresQuadTreeCell);
}

float BoxMaxX(const PhysObj* e)
{
    return e->mSkin->Box().mMax.x;
}

/// A stable insertion sort in place: it allocates nothing, and the order changes little from one sub-step
/// to the next, so it runs in about linear time.
void SortByBoxMaxX(PhysObj** entries, int32_t count)
{
    for (int32_t i = 1; i < count; ++i)
    {
        PhysObj* moving = entries[i];
        const float key = BoxMaxX(moving);
        int32_t j = i;
        for (; j > 0 && BoxMaxX(entries[j - 1]) > key; --j)
            entries[j] = entries[j - 1];
        entries[j] = moving;
    }
}

} // namespace

bool BodyPhysObj::IsAwake() const
{
    return mEnabled != 0 && !mBody->IsAsleep();
}

void BodyPhysObj::PreCollide()
{
    mBody->ClearContacts();
}

void BodyPhysObj::StepContacts(float h)
{
    mBody->PruneContacts(h);
}

void BodyPhysObj::StepForces(float h)
{
    mBody->ApplyGravity(h);
}

void BodyPhysObj::StepResolve(float h)
{
    mBody->ResolveContacts(h);
}

void BodyPhysObj::StepIntegrate(float h)
{
    mBody->Integrate(h);
}

void BodyPhysObj::FollowBody(float)
{
    if (mSkin != nullptr && !mBody->IsAsleep())
        mSkin->Sweep(mBody->mPosition, mBody->mRotation);
}

bool RegisterPhysObj(PhysObj* entry, bool isStatic, bool special)
{
    if (special)
        return Append(gWorld.mSpecial, entry, "special");
    if (isStatic)
        return Append(gWorld.mStatic, entry, "static");
    return Append(gWorld.mDynamic, entry, "dynamic");
}

template <int N>
bool Remove(sPhysList<N>& list, PhysObj* entry)
{
    for (int32_t i = 0; i < list.mCount; ++i)
    {
        if (list.mEntries[static_cast<size_t>(i)] != entry)
            continue;
        // Shifting keeps the registration order, which detection follows.
        for (int32_t j = i + 1; j < list.mCount; ++j)
            list.mEntries[static_cast<size_t>(j - 1)] = list.mEntries[static_cast<size_t>(j)];
        list.mEntries[static_cast<size_t>(--list.mCount)] = nullptr;
        return true;
    }
    return false;
}

bool UnregisterPhysObj(PhysObj* entry)
{
    return Remove(gWorld.mDynamic, entry) || Remove(gWorld.mSpecial, entry) || Remove(gWorld.mStatic, entry);
}

std::span<PhysObj* const> PhysList(ePhysList list)
{
    switch (list)
    {
    case ePhysList::Dynamic: return gWorld.mDynamic.View();
    case ePhysList::Special: return gWorld.mSpecial.View();
    case ePhysList::Static: return gWorld.mStatic.View();
    }
    return {};
}

void SetPairTest(eSkinKind first, eSkinKind second, PairTest test)
{
    const int a = static_cast<int>(first), b = static_cast<int>(second);
    if (a < 0 || a >= kSkinKindCount || b < 0 || b >= kSkinKindCount)
        return;
    gWorld.mPairTests[static_cast<size_t>(a)][static_cast<size_t>(b)] = test;
}

int CollideSkins(cCollSkin* a, cCollSkin* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    const int ka = static_cast<int>(a->Kind()), kb = static_cast<int>(b->Kind());
    if (ka < 0 || ka >= kSkinKindCount || kb < 0 || kb >= kSkinKindCount)
        return 0;
    const PairTest test = gWorld.mPairTests[static_cast<size_t>(ka)][static_cast<size_t>(kb)];
    return test != nullptr ? test(a, b) : 0;
}

bool SegmentMissesBox(const Vector3& p0, const Vector3& p1, const Box3& box)
{
    return (p0.x < box.mMin.x && p1.x < box.mMin.x) || (p0.x > box.mMax.x && p1.x > box.mMax.x) ||
           (p0.y < box.mMin.y && p1.y < box.mMin.y) || (p0.y > box.mMax.y && p1.y > box.mMax.y) ||
           (p0.z < box.mMin.z && p1.z < box.mMin.z) || (p0.z > box.mMax.z && p1.z > box.mMax.z);
}

void DetectCollisions(std::span<PhysObj* const> list)
{
    // Entries without a skin never pair, so they stay out of the sort and the sweep; they still clear
    // their contacts. Equal keys keep their registration order, which replays rely on.
    PhysObj** sorted = gWorld.mSorted.data();
    int32_t count = 0;
    for (PhysObj* e : list)
    {
        if (e->mSkin == nullptr)
        {
            if (e->IsSimulated())
                e->PreCollide();
            continue;
        }
        sorted[count++] = e;
    }
    SortByBoxMaxX(sorted, count);

    const bool dynamicsCollide = !IsOn(gWorld.mNoCollisions);
    const std::span<PhysObj* const> statics = gWorld.mStatic.View();
    for (int32_t k = 0; k < count; ++k)
    {
        PhysObj* q = sorted[k];
        if (!q->IsSimulated())
            continue;
        q->PreCollide();
        if (!q->IsCollidable())
            continue;
        if (q->IsAwake())
        {
            for (PhysObj* s : statics)
            {
                if (s->IsSimulated() && s->IsCollidable())
                    CollideSkins(q->mSkin, s->mSkin);
            }
        }
        if (!dynamicsCollide || !q->CollidesWithDynamics())
            continue;
        const Box3& qBox = q->mSkin->Box();
        for (int32_t i = k - 1; i >= 0; --i)
        {
            PhysObj* s = sorted[i];
            if (s->mSkin->Box().mMax.x < qBox.mMin.x)
                break;
            if (s->IsSimulated() && s->CollidesWithDynamics() && BoxesOverlap(qBox, s->mSkin->Box()))
                CollideSkins(q->mSkin, s->mSkin);
        }
    }
}

namespace
{

template <class Step>
void ForEachSimulated(Step step)
{
    for (PhysObj* e : gWorld.mDynamic.View())
    {
        if (e->IsSimulated())
            step(e);
    }
    for (PhysObj* e : gWorld.mSpecial.View())
    {
        if (e->IsSimulated())
            step(e);
    }
}

} // namespace

void StepBodies()
{
    const float h = gWorld.mSubStep;
    ForEachSimulated([h](PhysObj* e) {
        e->StepContacts(h);
        e->StepForces(h);
        e->StepResolve(h);
    });
}

void IntegrateBodies()
{
    const float h = gWorld.mSubStep;
    ForEachSimulated([h](PhysObj* e) {
        e->StepIntegrate(h);
        e->FollowBody(h);
        e->PostIntegrate(h);
    });
}

void PhysicsDetectOnly()
{
    ResetWheelCollInfoPool();
    ResetBodyCollInfoPool();
    DetectCollisions(gWorld.mDynamic.View());
    DetectCollisions(gWorld.mSpecial.View());
}

void PhysicsTick(float dt)
{
    float h = dt * 0.5f;
    const int steps = static_cast<int>((dt + 0.00001f) / h);
    if (IsOn(gWorld.mTurbo))
        h *= gWorldTweaks.mTurboAmount.Value();
    gWorld.mSubStep = h;

    const int32_t tick = PhysicsRaceTick();
    gWorld.mNoiseTime = tick >= 0 ? std::fmod(static_cast<float>(tick) * 0.001f, 1.0f) : 0.0f;

    for (int i = 0; i < steps; ++i)
    {
        PhysicsDetectOnly();
        StepBodies();
        IntegrateBodies();
    }
}

void PhysicsTickOnly(std::span<PhysObj* const> entries, float dt)
{
    std::vector<std::pair<PhysObj*, uint8_t>> held;
    for (const ePhysList list : {ePhysList::Dynamic, ePhysList::Special})
        for (PhysObj* e : PhysList(list))
            if (e->mSimulated && std::find(entries.begin(), entries.end(), e) == entries.end())
            {
                held.emplace_back(e, e->mSimulated);
                e->mSimulated = 0;
            }
    PhysicsTick(dt);
    for (const auto& [e, simulated] : held)
        e->mSimulated = simulated;
}

void ResetPhysicsWorld()
{
    gWorld.mDynamic.mCount = 0;
    gWorld.mStatic.mCount = 0;
    gWorld.mSpecial.mCount = 0;
    if (!gWorld.mOwnTestsInstalled)
    {
        InstallOwnPairTests();
        gWorld.mOwnTestsInstalled = true;
    }
    // The game's settings that switch the turbo and the collisions between moving entries.
    gWorld.mTurbo = FindBool("cheats/render/turbo");
    gWorld.mNoCollisions = FindBool("game/no_collisions");

    SetBodyCollInfoPoolSize(kBodyContactPoolSize);
    SetWheelCollInfoPoolSize(kWheelContactPoolSize);
    FillSurfaceTables();
    gWorld.mFrictionScale = 1.0f;
    gWorld.mDragScale = 1.0f;
    gWorld.mLevelCount = 1;
    // The callbacks live on the race's heap level and go with it; a second set-up on the same level keeps
    // the pair it has, so that every push and pop is counted once.
    if (!gWorld.mHeapCallbacksLive)
        gWorld.mHeapCallbacksLive = GetGameHeap()->AddLevelCallbacks(OnHeapLevelPushed, OnHeapLevelPopped, nullptr);
    RunPhysicsResetHooks();
}

void AddPhysicsRaceHooks(void (*onReset)(), void (*onRelease)())
{
    if (gWorld.mHookCount >= static_cast<int32_t>(gWorld.mResetHooks.size()))
    {
        DebugPrintf("physics: no room for another pair of race hooks\n");
        return;
    }
    gWorld.mResetHooks[static_cast<size_t>(gWorld.mHookCount)] = onReset;
    gWorld.mReleaseHooks[static_cast<size_t>(gWorld.mHookCount)] = onRelease;
    ++gWorld.mHookCount;
}

void RunPhysicsResetHooks()
{
    for (int32_t i = 0; i < gWorld.mHookCount; ++i)
    {
        if (gWorld.mResetHooks[static_cast<size_t>(i)] != nullptr)
            gWorld.mResetHooks[static_cast<size_t>(i)]();
    }
}

void RunPhysicsReleaseHooks()
{
    for (int32_t i = 0; i < gWorld.mHookCount; ++i)
    {
        if (gWorld.mReleaseHooks[static_cast<size_t>(i)] != nullptr)
            gWorld.mReleaseHooks[static_cast<size_t>(i)]();
    }
}

void SetPhysicsRaceTickCounter(const int32_t* counter)
{
    gWorld.mRaceTickCounter = counter;
}

int32_t PhysicsRaceTick()
{
    return gWorld.mRaceTickCounter != nullptr ? *gWorld.mRaceTickCounter : 0;
}

float PhysicsSubStep()
{
    return gWorld.mSubStep;
}

float PhysicsNoiseTime()
{
    return gWorld.mNoiseTime;
}

const Vector3& PhysicsGravity()
{
    return kGravity;
}

float PhysicsFrictionScale()
{
    return gWorld.mFrictionScale;
}

float PhysicsDragScale()
{
    return gWorld.mDragScale;
}
